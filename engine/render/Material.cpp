/*
 * Builds draw-ready material states from layered attribute maps. A build merges the maps into one
 * on the stack, binds each shader stage's constants to merged values or table defaults, then
 * converts the functional attributes through the graphics back end and derives the texture matrix
 * from the result. Constants and functional states are appended at the state's counters, so a
 * state must be zeroed or cleared before it is built. Other functions edit, check and free
 * finished states, and the asset operations registered at startup drop them on unload or supply a
 * replacement definition.
 */
#include "Material.h"

#include "Color.h"
#include "GraphicsInterface.h"
#include "Shader.h"
#include "Sprite.h"
#include "Structure.h"
#include "Texture.h"

#include "core/EnumTable.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefValueType.h"
#include "data/DefXML.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"

#include <cstring>
#include <vector>

// The module keeps no state of its own; the block marks its lifetime.
struct MaterialAppData
{
    uint8_t mUnused;
};

static MaterialAppData* gpMaterialAppData = nullptr;   // from MaterialInitForApp to MaterialDisposeForApp

// Exists for its initializer, which registers the operations during static initialization, before
// MaterialInitForApp can run. That makes the registration independent of the app's init calls.
static const bool sMaterialTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_MATERIAL,
                               AssetTypeOps{nullptr, MaterialUnload, nullptr, MaterialMakeDatalessFailureAsset});
    return true;
}();

// One pass of the sprite shader, blended by its alpha, with no depth test or culling.
static const char sMaterialFailureText[] =
    "<Material>\t<pPassArray>\t\t<Name>sprite-pass</Name>\t\t<pVariationArray>\t\t\t<variationType>Base</variationType>"
    "\t\t\t<RenderLayer>Sprite</RenderLayer>\t\t\t<VertexShader>sys\\Sprite.shader</VertexShader>\t\t\t<PixelShader>"
    "sys\\Sprite.shader</PixelShader>\t\t\t<AlphaBlendEnable>1</AlphaBlendEnable>\t\t\t<SrcBlend>SrcAlpha</SrcBlend>"
    "\t\t\t<DestBlend>InvSrcAlpha</DestBlend>\t\t\t<CullMode>None</CullMode>\t\t\t<ZEnable>0</ZEnable>\t\t\t"
    "<ZWriteEnable>0</ZWriteEnable>\t\t</pVariationArray>\t</pPassArray></Material>";

void MaterialInitForApp()
{
    XASSERT(gpMaterialAppData == nullptr);
    gpMaterialAppData = (MaterialAppData*)XAllocZero((int)sizeof(MaterialAppData));
}

void MaterialDisposeForApp()
{
    XAllocFree(gpMaterialAppData, (int)sizeof(MaterialAppData));
    gpMaterialAppData = nullptr;
}

// ---- Merging the maps ----

// The merged map lives on the stack; its values are shared with the source maps.
struct MaterialStackMap
{
    // Its tagValues points at the pairs of this same object, so the struct must not be copied: the
    // copy's map would still read and write the original's pairs.
    AttribMap map;
    AttribTagValuePair pairs[MAX_STACK_ATTRIBUTES];
};

static const char* sMaterialTagName(int tag)
{
    // Never null, so the messages can print it with %s even for a tag outside the table.
    const char* name = AttribTagGetName(&gMaterialAttribTable, tag);
    return name != nullptr ? name : "(unknown)";
}

// A material gives numbers, switches, assets and colours; matrices, vectors and the like are
// filled by the back end at draw time, and a tag outside the table may come from a damaged file.
static bool sMaterialTagTakesValue(int tag)
{
    const DefMap* pType = AttribTagGetDefMap(&gMaterialAttribTable, tag);
    if (pType == nullptr)
        return false;
    // sMaterialValueFromPair handles exactly these types, and its last branch takes anything that
    // is neither asset nor colour as a four-byte word. A type added here needs its conversion
    // there.
    static const int sValueTypes[] = {DT_INT, DT_FLOAT, DT_BOOL, DT_ASSET_PTR, DT_COLOR_RGBA, DT_COLOR_RGBAI};
    for (int defType : sValueTypes)
    {
        if (pType->defType == defType)
            return true;
    }
    return false;
}

static bool sMaterialIsColorTag(int tag)
{
    // The tag must be in the table, as its type is read without a null test; sMaterialPairIsUsable
    // makes sure of that by asking sMaterialTagTakesValue first.
    int defType = AttribTagGetDefMap(&gMaterialAttribTable, tag)->defType;
    return defType == DT_COLOR_RGBA || defType == DT_COLOR_RGBAI;
}

// Values a material may not give are left out with a message instead of stopping the program:
// material files are outside input.
static bool sMaterialPairIsUsable(const AttribTagValuePair& pair, const char* pName)
{
    if (!sMaterialTagTakesValue(pair.tag))
    {
        XDebugPrintf("Material %s: attribute %d '%s' takes no value from a material; it is left out", pName, pair.tag,
                     sMaterialTagName(pair.tag));
        return false;
    }
    // Colours are held by pointer and sMaterialPackColor reads through it, so a null one must stop
    // here. A null asset passes, since it is only stored.
    if (sMaterialIsColorTag(pair.tag) && pair.value.pBlock == nullptr)
    {
        XDebugPrintf("Material %s: '%s' has no colour; it is left out", pName, sMaterialTagName(pair.tag));
        return false;
    }
    return true;
}

static void sMaterialCopyMap(MaterialStackMap* pMerged, const AttribMap& source, const char* pName)
{
    for (int i = 0; i < source.tagValueCount; i++)
    {
        const AttribTagValuePair& pair = source.tagValues[i];
        if (!sMaterialPairIsUsable(pair, pName))
            continue;
        // Points into the merged pairs, so the assignment at the end of the loop replaces the
        // value in place. A tag given twice in one map therefore keeps its last value.
        AttribTagValuePair* pTarget = AttribMapFindTag(&pMerged->map, pair.tag);
        // The limit counts distinct tags. With 32 already held, a 33rd is left out, but a pair
        // whose tag is present still overwrites it. As the later maps are copied first, the tags
        // lost are new ones from the earlier maps.
        if (pTarget == nullptr && pMerged->map.tagValueCount == MAX_STACK_ATTRIBUTES)
        {
            XDebugPrintf("Material %s: more than %d attributes; '%s' is left out", pName, MAX_STACK_ATTRIBUTES,
                         sMaterialTagName(pair.tag));
            continue;
        }
        if (pTarget == nullptr)
            pTarget = &pMerged->pairs[pMerged->map.tagValueCount++];
        *pTarget = pair;
    }
}

// The last map is copied first, so a tag of an earlier map overwrites it.
static void sMaterialMerge(MaterialStackMap* pMerged, const MaterialParams* const* ppParams, int count,
                           const char* pName)
{
    // The struct comes uninitialized from the stack; both members must be set before the first
    // lookup.
    pMerged->map.tagValueCount = 0;
    pMerged->map.tagValues = pMerged->pairs;
    // If map 0 gives tag 5 the value 1, and map 1 gives tag 5 the value 2 and tag 7 the value 3,
    // map 1 goes in first and map 0 then changes tag 5, leaving 5 = 1 and 7 = 3. A count of 0
    // gives an empty map.
    for (int i = count - 1; i >= 0; i--)
        sMaterialCopyMap(pMerged, ppParams[i]->paramMap, pName);
}

// ---- Values ----

template <typename T>
static uint32_t sMaterialWord(const T& value)
{
    // Takes only the first four bytes, where an int, a float or a bool sits in the wider value
    // types. The bits are kept, not converted: the float 1.0 becomes 0x3F800000.
    uint32_t word;
    memcpy(&word, &value, sizeof(word));
    return word;
}

static uint32_t sMaterialPackColor(int defType, const void* pColor)
{
    // Both colour types end as the same A8R8G8B8 word, so opaque red is 0xFFFF0000 whichever type
    // the attribute has. pColor must not be null; the callers have checked it.
    if (defType == DT_COLOR_RGBAI)
        return ColorRgbaIToArgb8888(*(const ColorRgbaI*)pColor);
    const ColorRgba& color = *(const ColorRgba*)pColor;
    return ColorArgb8888FromRgba(color.r, color.g, color.b, color.a);
}

// The merge let only values of the material's own types through.
static MaterialRenderValue sMaterialValueFromPair(int defType, AttribValue value)
{
    MaterialRenderValue result = {};
    if (defType == DT_ASSET_PTR)
        result.pAsset = value.pAsset;
    else if (defType == DT_COLOR_RGBA || defType == DT_COLOR_RGBAI)
        result.bits = sMaterialPackColor(defType, value.pBlock);
    else
        result.bits = sMaterialWord(value);
    return result;
}

// Draw-time constants and colours without a default block get no value.
static MaterialRenderValue sMaterialValueFromDefault(int defType, int tag)
{
    MaterialRenderValue result = {};
    DefValue value = AttribTagGetDefault(&gMaterialAttribTable, tag);
    if (defType == DT_INT || defType == DT_FLOAT || defType == DT_BOOL)
        result.bits = sMaterialWord(value);
    else if ((defType == DT_COLOR_RGBA || defType == DT_COLOR_RGBAI) && value.pBlock != nullptr)
        result.bits = sMaterialPackColor(defType, value.pBlock);
    return result;
}

static MaterialRenderValue sMaterialValue(const AttribMap& merged, int tag, int defType)
{
    // A value found in the merged map wins even if it is zero; the table's default is used only
    // when no map gave the tag.
    const AttribTagValuePair* pPair = AttribMapFindTag(&merged, tag);
    return pPair != nullptr ? sMaterialValueFromPair(defType, pPair->value) : sMaterialValueFromDefault(defType, tag);
}

// ---- Building a state ----

static void sMaterialBindConstant(MaterialRenderState* pEntry, const DefShaderConstant& constant, DefMap* pType,
                                  const AttribMap& merged)
{
    pEntry->tag = constant.materialTag;
    pEntry->registerIndex = constant.registerIndex;
    pEntry->registerCount = constant.registerCount;
    pEntry->renderStateType = pType;
    pEntry->value = sMaterialValue(merged, constant.materialTag, pType->defType);
    // Retyped only after the value has been looked up by the table's own type. A full Mat4 fills
    // four registers, one more than such a constant owns; with registerCount 4 the type stays
    // Mat4.
    if (pType->defType == DT_MAT4 && constant.registerCount == 3)
        pEntry->renderStateType = gpMat43DefMap;
}

// The table comes from a compiled shader file: its tags are checked, and a stage keeps at most
// MATERIAL_MAX_SHADER_CONSTANTS of them.
static void sMaterialBindShader(XAsset* pShader, MaterialShaderBinding* pBinding, const AttribMap& merged, int stage,
                                const char* pName)
{
    pBinding->shader = pShader;
    Shader* pDefinition = nullptr;
    DefAutoLock lock(pShader, ASSET_TYPE_SHADER, (void**)&pDefinition);
    // Called for its effect, as the returned buffer is not used: the binding keeps the shader
    // asset, not the buffer.
    ShaderGetShaderBuffer(pShader, stage);
    const DefShaderConstantTable& table = pDefinition->shaders[stage].constantTable;
    for (int i = 0; i < table.constantCount; i++)
    {
        const DefShaderConstant& constant = table.pConstants[i];
        DefMap* pType = AttribTagGetDefMap(&gMaterialAttribTable, constant.materialTag);
        // Tested before the limit, so an unknown tag takes no slot: of 26 constants with one
        // unknown, the other 25 all fit.
        if (pType == nullptr)
        {
            XDebugPrintf("Material %s: shader constant tag %d is no material attribute; it is left out", pName,
                         constant.materialTag);
            continue;
        }
        // Of 27 known constants the first 25 are bound, and the message names the 26th. Returning
        // is enough, since everything after it would meet the same limit.
        if (pBinding->constantCount == MATERIAL_MAX_SHADER_CONSTANTS)
        {
            XDebugPrintf("Material %s: stage %d of its shader has %d constants; '%s' and those after it are left out",
                         pName, stage, table.constantCount, sMaterialTagName(constant.materialTag));
            return;
        }
        sMaterialBindConstant(&pBinding->constants[pBinding->constantCount++], constant, pType, merged);
    }
}

// A material value of a functional tag in the back end's own form; false when the back end
// drops it.
static bool sMaterialFunctionalEntry(int tag, uint32_t value, const AttribMap& merged,
                                     MaterialFunctionalRenderState* pEntry)
{
    *pEntry = MaterialFunctionalRenderState{tag, value, 0, 0, 0};
    // The entry has already been filled when the back end is asked, so it is overwritten even if
    // the answer is false. Callers must pass a slot that does not count yet or a local. The merged
    // map goes along so that the back end can take the pass's other attributes into account.
    return gGraphicsInterface->RenderStateSpecialValueFromConstant(tag, &merged, pEntry);
}

static void sMaterialAddRenderState(MaterialState* pState, const AttribMap& merged, int tag)
{
    // The type lookup cannot give null here, because a tag reaches the merged map only after its
    // type was checked.
    uint32_t value = sMaterialValue(merged, tag, AttribTagGetDefMap(&gMaterialAttribTable, tag)->defType).bits;
    // Written into the slot just past the counted ones, which is counted only if the back end
    // keeps it; a dropped state's slot is reused by the next tag. The build tries each of the 43
    // tags once, so the 43 slots suffice.
    if (sMaterialFunctionalEntry(tag, value, merged, &pState->renderStates[pState->renderStateCount]))
        pState->renderStateCount++;
}

bool MaterialStateSetFunctional(MaterialState* pState, int tag, uint32_t value)
{
    static const AttribMap kNoOtherAttributes = {0, nullptr};
    for (int i = 0; i < pState->renderStateCount; i++)
    {
        // A build adds at most one entry for a tag, so the first match is the only one. Entries
        // are replaced, never added: a tag the material did not set when the state was built
        // cannot be switched on here.
        if (pState->renderStates[i].tag != tag)
            continue;
        // Converted in a local first, so that a value the back end drops leaves the existing entry
        // as it was.
        MaterialFunctionalRenderState entry;
        if (!sMaterialFunctionalEntry(tag, value, kNoOtherAttributes, &entry))
            return false;
        pState->renderStates[i] = entry;
        return true;
    }
    return false;
}

static float sMaterialFloat(uint32_t bits)
{
    // The reverse of sMaterialWord: 0x3F800000 becomes 1.0 again.
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// Only texture 0 has a matrix: its scales from the kept states.
static void sMaterialTextureMatrix(MaterialState* pState)
{
    pState->textureMatrix = MAT3_IDENTITY;
    for (int i = 0; i < pState->renderStateCount; i++)
    {
        const MaterialFunctionalRenderState& entry = pState->renderStates[i];
        // Relies on the back end leaving a scale's value as float bits. A U scale of 2 and a V
        // scale of 0.5 give a diagonal of 2, 0.5, 1; a scale without an entry leaves its 1 in
        // place.
        if (entry.tag == MATERIAL_ATTRIB_TEX0_U_SCALE)
            pState->textureMatrix.m11 *= sMaterialFloat(entry.value);
        else if (entry.tag == MATERIAL_ATTRIB_TEX0_V_SCALE)
            pState->textureMatrix.m22 *= sMaterialFloat(entry.value);
    }
}

void MaterialStateBuild(MaterialState* pState, const MaterialParams* const* ppParams, int count, const char* pName)
{
    // Needed only during the build: the state copies words and asset pointers out of it and keeps
    // no pointer into this stack memory.
    MaterialStackMap merged;
    sMaterialMerge(&merged, ppParams, count, pName);
    const AttribMap& map = merged.map;
    // Decided before anything is bound. A disabled pass returns with its counters untouched, so in
    // a cleared state they stay at zero.
    pState->enabled = AttribMapGetBool(&gMaterialAttribTable, &map, MATERIAL_ATTRIB_ENABLE);
    if (!pState->enabled)
        return;
    sMaterialBindShader(AttribMapGetAssetPtr(&gMaterialAttribTable, &map, MATERIAL_ATTRIB_VERTEX_SHADER),
                        &pState->vertexShader, map, GRAPHICS_STAGE_VERTEX, pName);
    sMaterialBindShader(AttribMapGetAssetPtr(&gMaterialAttribTable, &map, MATERIAL_ATTRIB_PIXEL_SHADER),
                        &pState->pixelShader, map, GRAPHICS_STAGE_PIXEL, pName);
    pState->renderLayer = AttribMapGetInt(&gMaterialAttribTable, &map, MATERIAL_ATTRIB_RENDER_LAYER);
    // Going upward through the tags gives the entries their tag order. Only tags that some map set
    // become states; unlike a shader constant, a functional tag left unset does not get an entry
    // from its default.
    for (int tag = 0; tag < MATERIAL_FUNCTIONAL_STATE_COUNT; tag++)
    {
        if (AttribMapHasTag(&map, tag))
            sMaterialAddRenderState(pState, map, tag);
    }
    // Has to follow the loop, because it reads the scales from the entries made there.
    sMaterialTextureMatrix(pState);
}

// A sprite material has one pass of one variation; other materials draw their first.
static const MaterialParams* sMaterialSimpleParams(const Material* pDefinition, const char* pName)
{
    // The pass count is tested first, so pass 0 is read only if there is one.
    if (pDefinition->passCount < 1 || pDefinition->pPassArray[0].variationCount < 1)
    {
        XDebugPrintf("Material %s has no pass to draw", pName);
        return nullptr;
    }
    const DefMaterialPass& pass = pDefinition->pPassArray[0];
    if (pDefinition->passCount != 1 || pass.variationCount != 1)
        XDebugPrintf("Material %s has %d passes and %d variations; pass 0, variation 0 is drawn", pName,
                     pDefinition->passCount, pass.variationCount);
    return &pass.pVariationArray[0].materialParams;
}

void MaterialSimpleStateBind(MaterialState* pState, XAsset* pMaterial)
{
    if (pMaterial == nullptr)
        pMaterial = AssetGetNullAsset(ASSET_TYPE_MATERIAL);
    Material* pDefinition = nullptr;
    // Must outlive the build, since pParams points into the locked definition.
    DefAutoLock lock(pMaterial, ASSET_TYPE_MATERIAL, (void**)&pDefinition);
    XString path = AssetGetPath(pMaterial);
    const MaterialParams* pParams = sMaterialSimpleParams(pDefinition, path);
    // A material with no pass is still built, with a count of 0: the merged map is then empty and
    // pParams, which is null, is not read.
    MaterialStateBuild(pState, &pParams, pParams != nullptr ? 1 : 0, path);
}

const DefMaterialVariation* MaterialPassFindVariation(const DefMaterialPass* pPass, int variationType)
{
    for (int i = 0; i < pPass->variationCount; i++)
    {
        if (pPass->pVariationArray[i].variationType == variationType)
            return &pPass->pVariationArray[i];
    }
    return nullptr;
}

void MaterialParamsGetTextures(const MaterialParams* pParams, std::vector<XAsset*>* pTextures)
{
    // Appends without looking for duplicates, so a texture named by two variations is listed
    // twice. Tags outside the table and null assets are passed over. No lock is taken here; the
    // caller keeps the map loaded.
    for (int i = 0; i < pParams->paramMap.tagValueCount; i++)
    {
        const AttribTagValuePair& pair = pParams->paramMap.tagValues[i];
        const DefMap* pType = AttribTagGetDefMap(&gMaterialAttribTable, pair.tag);
        if (pType != nullptr && pType->defType == DT_ASSET_PTR && pair.value.pAsset != nullptr &&
            pair.value.pAsset->assetType == ASSET_TYPE_TEXTURE)
            pTextures->push_back(pair.value.pAsset);
    }
}

void MaterialGetTextures(XAsset* pMaterial, std::vector<XAsset*>* pTextures)
{
    Material* pDefinition = nullptr;
    DefAutoLock lock(pMaterial, ASSET_TYPE_MATERIAL, (void**)&pDefinition);
    for (int pass = 0; pass < pDefinition->passCount; pass++)
    {
        const DefMaterialPass& materialPass = pDefinition->pPassArray[pass];
        for (int i = 0; i < materialPass.variationCount; i++)
            MaterialParamsGetTextures(&materialPass.pVariationArray[i].materialParams, pTextures);
    }
}

void MaterialStateReplaceTexture(MaterialState* pState, int tag, XAsset* pTexture)
{
    // Only the pixel stage is searched; a vertex-stage constant with the same tag keeps its
    // texture.
    MaterialShaderBinding& binding = pState->pixelShader;
    for (int i = 0; i < binding.constantCount; i++)
    {
        MaterialRenderState& renderState = binding.constants[i];
        if (renderState.tag != tag)
            continue;
        // The value is a union, so a pointer written to a constant of another type would replace
        // its number or colour bits.
        XASSERT(renderState.renderStateType->defType == DT_ASSET_PTR);
        renderState.value.pAsset = pTexture;
        return;
    }
}

static bool sBindingTexturesAreMade(const MaterialShaderBinding& binding)
{
    for (int i = 0; i < binding.constantCount; i++)
    {
        const MaterialRenderState& renderState = binding.constants[i];
        // An asset constant left null does not count as missing; only a named texture whose buffer
        // is 0 makes the answer false.
        if (renderState.renderStateType != nullptr && renderState.renderStateType->defType == DT_ASSET_PTR &&
            renderState.value.pAsset != nullptr && TextureGetTextureBuffer(renderState.value.pAsset) == 0)
            return false;
    }
    return true;
}

bool MaterialStateTexturesAreMade(const MaterialState* pState)
{
    return sBindingTexturesAreMade(pState->vertexShader) && sBindingTexturesAreMade(pState->pixelShader);
}

void MaterialStateClear(MaterialState* pState)
{
    // Entries past a zero count are not read, so the arrays need no wiping. The enabled flag,
    // render layer and texture matrix keep their old values until the next build.
    pState->renderStateCount = 0;
    pState->vertexShader.constantCount = 0;
    pState->pixelShader.constantCount = 0;
    pState->vertexShader.shader = nullptr;
    pState->pixelShader.shader = nullptr;
}

// ---- Arrays of states ----

MaterialState* MaterialStateAllocate(int count)
{
    // Zeroed memory is already the unbound state, so the new states can be built without a
    // MaterialStateClear.
    return (MaterialState*)XMallocZero(count * (int)sizeof(MaterialState));
}

void MaterialStateFree(MaterialState* pStates, int)
{
    XFree(pStates);
}

MaterialState* MaterialStateReallocate(MaterialState* pStates, int oldPassCount, int newPassCount)
{
    XASSERT(oldPassCount >= 0);
    XASSERT(newPassCount >= 0);
    // The kept array still has its old contents, so its states need clearing before they are built
    // again. With any other count nothing is carried over: going from 2 passes to 3 gives three
    // empty states.
    if (oldPassCount == newPassCount)
        return pStates;
    MaterialStateFree(pStates, oldPassCount);
    return newPassCount > 0 ? MaterialStateAllocate(newPassCount) : nullptr;
}

void MaterialEffectReallocate(MaterialEffect* pMaterialEffect, int newPassCount)
{
    XASSERT(pMaterialEffect->passCount >= 0);
    XASSERT(newPassCount >= 0);
    // With an equal count the states stay bound as they are. Otherwise they are all cleared and
    // freed before the new array is made, and a count of 0 leaves the effect with a null array.
    if (pMaterialEffect->passCount == newPassCount)
        return;
    MaterialEffectUnbindAndFree(pMaterialEffect);
    pMaterialEffect->pStates = newPassCount > 0 ? MaterialStateAllocate(newPassCount) : nullptr;
    pMaterialEffect->passCount = newPassCount;
}

void MaterialEffectUnbindAndFree(MaterialEffect* pMaterialEffect)
{
    XASSERT(pMaterialEffect->passCount >= 0);
    for (int i = 0; i < pMaterialEffect->passCount; i++)
        MaterialStateClear(&pMaterialEffect->pStates[i]);
    if (pMaterialEffect->passCount > 0)
        MaterialStateFree(pMaterialEffect->pStates, pMaterialEffect->passCount);
    // Left as an empty effect, so a second call finds no passes and does nothing.
    pMaterialEffect->pStates = nullptr;
    pMaterialEffect->passCount = 0;
}

// ---- The asset type ----

// States are built again from the reloaded definitions on next use.
void MaterialUnload(XAsset*, void*)
{
    // Neither callee is told which material goes, so the material passed in plays no part in what
    // they drop.
    StructureMaterialUnloaded();
    SpriteOnMaterialDetach();
}

void MaterialMakeDatalessFailureAsset(DefHeader* pDefHeader)
{
    // The old tree and definition are released before their pointers are replaced below; the tree
    // may be absent, as when the file gave no data. The header's pDefMap stays, and both
    // replacements are made for it.
    if (pDefHeader->pParseTree != nullptr)
        DefParseTreeFree(pDefHeader->pParseTree);
    DefinitionDelete(pDefHeader->pDefinition, pDefHeader->pDefMap);
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(pDefHeader->pDefMap, sMaterialFailureText);
    // The text is built into the program, so a failed parse is a programming error and not a bad
    // file.
    XASSERT(pParseTree);
    pDefHeader->pParseTree = pParseTree;
    pDefHeader->pDefinition = DefinitionNewFromParseTree(pParseTree, pDefHeader->pDefMap);
}

// ---- Listing ----

static void sMaterialLogAttribute(const AttribTagValuePair& pair)
{
    // The maps are listed as they were loaded, so a tag outside the table can turn up here and is
    // printed by number.
    const AttribField* pField = AttribTagGetField(&gMaterialAttribTable, pair.tag);
    if (pField == nullptr)
    {
        XDebugPrintf("    %d = <something>", pair.tag);
        return;
    }
    const char* name = pField->fieldName;
    switch (pField->pDefMap->defType)
    {
    case DT_INT:
        // itemInfo is read as an enum table only when the flag says the field has one; other ints
        // are printed as numbers.
        if (pField->flags & DEF_FLAG_SYMBOL_TABLE)
            XDebugPrintf("    %s = %s", name, EnumTableGetName(pField->itemInfo.pEnumTable, pair.value.i));
        else
            XDebugPrintf("    %s = %d", name, pair.value.i);
        break;
    case DT_FLOAT: XDebugPrintf("    %s = %g", name, (double)pair.value.f); break;
    case DT_STRING: XDebugPrintf("    %s = %s", name, pair.value.pText); break;
    case DT_BOOL: XDebugPrintf("    %s = %d", name, pair.value.i); break;
    case DT_ASSET_PTR:
        XDebugPrintf("    %s = %s", name, pair.value.pAsset != nullptr ? AssetGetPath(pair.value.pAsset).CStr() : "");
        break;
    default: XDebugPrintf("    %s = <something>", name); break;
    }
}

void MaterialLogBind(const char* pName, const MaterialParams* const* ppParams, int count)
{
    XDebugPrintf("---------------Material Bind: %s -------------", pName);
    // Lists the source maps before any merging, so a tag set in two maps appears twice, and the
    // one under the lower number is the one a build uses. Attributes that a build would leave out
    // are listed too.
    for (int i = 0; i < count; i++)
    {
        XDebugPrintf("  Material Params %d", i);
        const AttribMap& map = ppParams[i]->paramMap;
        for (int pair = 0; pair < map.tagValueCount; pair++)
            sMaterialLogAttribute(map.tagValues[pair]);
    }
}
