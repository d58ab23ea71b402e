/*
 * Runs the structure pool against a recording back end and checks size, flags, buffers, draws,
 * load refusals, hard points, attachments and world teardown. A test builds an asset in memory
 * with NewStructure, places it with Create, then binds its materials, either directly with
 * StructurePrepareForRender or by drawing a frame. Results are read from the structure itself, the
 * captured log, or the buffers and draws that mGraphics records. Draw records pile up from frame
 * to frame, so the fixture's setup draws once, clears them and notes the buffers already there.
 * Tests that damage a definition call StructureLoad again by hand, so that the load checks see the
 * changed data.
 */
#include "StructureFixture.h"

#include "core/XCrc.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "core/XMemory.h"
#include "data/Definition.h"
#include "data/StructureSchema.h"
#include "render/Renderer.h"

#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

class StructureTest : public StructureFixture
{
protected:
    // Two sub-meshes: an indexed quad and three loose vertices.
    TestStructureSpec BoxSpec()
    {
        // Tests reach these sub-meshes by index, quad at 0 and loose at 1, so their order and
        // sizes are part of what is checked. Neither names a material or a skin.
        TestStructureSpec spec;
        spec.subMeshes.push_back(TestSubMesh{"quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}});
        spec.subMeshes.push_back(TestSubMesh{"loose", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {}});
        return spec;
    }

    // The default place is the origin of world 0, the world these tests expect a frame to draw.
    StructureID Create(XAsset* pAsset, WorldPlace place = WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}})
    {
        return StructureCreate(pAsset, place);
    }

    void SetUp() override
    {
        StructureFixture::SetUp();
        // The sprite batcher makes its buffers in the first frame.
        RendererDrawFrame();
        // Counted after the first frame, so that Buffers() is 0 until a structure makes its own.
        mSpriteBuffers = (int)mGraphics->mBuffers.size();
        // Emptied together: a draw finds its parameters through mSetupIndex into mSetupParams, and
        // tests expect their own first draw at index 0.
        mGraphics->mDraws.clear();
        mGraphics->mSetups.clear();
        mGraphics->mSetupParams.clear();
    }

    // Device buffers beyond the sprite batcher's.
    int Buffers() const { return (int)mGraphics->mBuffers.size() - mSpriteBuffers; }

    int mSpriteBuffers = 0;
};

TEST_F(StructureTest, CreationTakesItsSizeFromTheImportData)
{
    TestStructureSpec spec = BoxSpec();
    // The instance's size is the asset's times the scale: height 4 x 2 = 8, radius 2 x 2 = 4.
    spec.scale = 2.0f;
    Structure* pStructure = StructureGet(Create(NewStructure("res/props/box.structure", spec)));
    // The name is the asset path without its extension.
    EXPECT_STREQ(pStructure->name, "res/props/box");
    EXPECT_EQ(pStructure->scale, 2.0f);
    EXPECT_EQ(pStructure->height, 8.0f);
    EXPECT_EQ(pStructure->radius, 4.0f);
    EXPECT_EQ(pStructure->flags, 1u);
    EXPECT_EQ(pStructure->color.a, 1.0f);
    EXPECT_FALSE(pStructure->materialsBound);
    EXPECT_EQ(Buffers(), 0) << "buffers wait for the first render";

    XAsset* pEmpty = NewStructure("res/empty.structure", spec);
    // Deleted before the pointer is cleared, since the definition is the way to reach the block;
    // the null then stands for an asset that has no import data.
    DefinitionDelete(Def(pEmpty)->pStructureImportData, gpDefStructureImportDataDefMap);
    Def(pEmpty)->pStructureImportData = nullptr;
    DebugOutputCapture output;
    StructureLoad("res/empty.structure", Def(pEmpty));
    EXPECT_NE(output.Text().find("Missing import data on 'res/empty.structure'"), std::string::npos);
}

TEST_F(StructureTest, AlphaSetsTheTransparentBitAndUnbinds)
{
    StructureID id = Create(NewStructure("res/box.structure", BoxSpec()));
    struct Case
    {
        float alpha;
        bool transparent;
        bool unbinds;
    };
    // The cases run in order on one structure, each starting from the alpha the last one left.
    // Going from 1 to 0.5 and back flips the transparent bit and unbinds. 0.999995 still counts as
    // opaque, so the bit stays and the materials stay bound, though the colour keeps the exact
    // value.
    const Case cases[] = {{0.5f, true, true}, {1.0f, false, true}, {0.999995f, false, false}, {0.25f, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alpha);
        // Binds first, so that each case starts from true and a false afterwards can come only
        // from StructureSetAlpha.
        StructurePrepareForRender(id);
        StructureSetAlpha(id, c.alpha);
        Structure* pStructure = StructureGet(id);
        EXPECT_EQ(pStructure->color.a, c.alpha);
        EXPECT_EQ(StructureTestFlag(pStructure, STRUCTURE_FLAG_TRANSPARENT), c.transparent);
        EXPECT_EQ(pStructure->materialsBound, !c.unbinds);
    }
}

TEST_F(StructureTest, AFrameMakesBuffersOnceAndDrawsEverySubMesh)
{
    XAsset* pAsset = NewStructure("res/box.structure", BoxSpec());
    StructureID id = Create(pAsset, WorldPlace{0, QUAT_IDENTITY, {1, 2, 3}});
    RendererDrawFrame();
    ASSERT_EQ(mGraphics->mDraws.size(), 2u);
    EXPECT_EQ(Buffers(), 3) << "two vertex buffers, one index buffer";
    // Draws come in sub-mesh order. The quad's 6 indices make 2 triangles; the loose sub-mesh has
    // no index buffer and its 3 vertices make 1.
    const TestGraphics::DrawRecord& quad = mGraphics->mDraws[0];
    EXPECT_NE(quad.mIndexBuffer, 0u);
    EXPECT_EQ(quad.mPrimitiveCount, 2);
    EXPECT_EQ(quad.mVertexFormat, 4);
    const TestGraphics::DrawRecord& loose = mGraphics->mDraws[1];
    EXPECT_EQ(loose.mIndexBuffer, 0u);
    EXPECT_EQ(loose.mPrimitiveCount, 1);
    const MaterialSetupParams& params = mGraphics->mSetupParams[quad.mSetupIndex];
    EXPECT_EQ(params.pStructure, StructureGet(id));
    // The fourth column of the world matrix holds the place: x 1 in m14, z 3 in m34.
    EXPECT_EQ(params.world.m14, 1.0f);
    EXPECT_EQ(params.world.m34, 3.0f);
    // No world: the light every world makes.
    EXPECT_NEAR(params.dirLightFacing.y, -0.8f / std::sqrt(0.09f + 0.64f + 0.36f), 0.0001f);
    EXPECT_EQ(params.dirLightColor.g, 1.0f);
    EXPECT_EQ(params.pMaterialState->vertexShader.shader, mpShader) << "the default structure material";

    RendererDrawFrame();
    // The records were not cleared between the frames, so 2 + 2 draws; the buffers of the first
    // frame are used again.
    EXPECT_EQ(mGraphics->mDraws.size(), 4u);
    EXPECT_EQ(Buffers(), 3);

    // Unloading the asset releases its buffers while an instance is still alive, so that instance
    // must lose its binding too and not keep pointing at them.
    StructureUnload(pAsset, Def(pAsset));
    EXPECT_EQ(Buffers(), 0);
    EXPECT_FALSE(StructureGet(id)->materialsBound);
}

TEST_F(StructureTest, HiddenInvisibleOrElsewhereIsNotSubmitted)
{
    XAsset* pAsset = NewStructure("res/box.structure", BoxSpec());
    // Each setup breaks just one condition for being drawn: alpha above zero, not hidden, in the
    // drawn world.
    std::function<void(StructureID)> setups[] = {
        [](StructureID id) { StructureSetAlpha(id, 0.0f); },
        [](StructureID id) { StructureGet(id)->hidden = 1; },
        [](StructureID id) { StructureGet(id)->place.idWorld = 7; },
    };
    for (auto& setup : setups)
    {
        StructureID id = Create(pAsset);
        setup(id);
        RendererDrawFrame();
        EXPECT_TRUE(mGraphics->mDraws.empty());
        // Not drawing is not enough: the structure must not be prepared either, so no buffers are
        // made and nothing is bound.
        EXPECT_EQ(Buffers(), 0);
        EXPECT_FALSE(StructureGet(id)->materialsBound);
        StructureDestroy(id);
    }
}

// Packs and compiled files are read as they are: what would read outside the data, draw wrong
// bones or never end is refused at load, logged, and drawn like a structure without import data.
TEST_F(StructureTest, ImportDataThatDoesNotFitIsRefused)
{
    struct Case
    {
        const char* label;
        std::function<void(DefStructure*)> breakIt;
    };
    // Each case breaks one value of an otherwise good asset, by the smallest step where it can:
    // the quad has vertices 0..3, so index 4 is the first one outside. Byte 44 + 37 is in the
    // second 44-byte skinned vertex, among its four bone bytes at 36..39; with two bones, 2 is the
    // first bad number, refused even though that influence has weight 0. The 257 bones are only a
    // count, the array still holds two.
    const Case cases[] = {
        {"vertex bytes not count x stride", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[0].vertexByteCount -= 1; }},
        {"index past the vertices", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[0].pIndexArray[4] = 4; }},
        {"index beyond 32,767", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[0].pIndexArray[0] = -1; }},
        {"indices not whole triangles", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[0].indexCount = 5; }},
        {"states not one per sub-mesh", [](DefStructure* p) { p->subMeshStateCount = 1; }},
        {"unknown vertex format", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[1].vertexFormat = 3; }},
        {"parent after its child", [](DefStructure* p) { p->pStructureImportData->pBoneArray[0].parentBoneIndex = 1; }},
        {"bone byte past the bones", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[2].pVertexArray[44 + 37] = 2; }},
        {"more than 256 bones", [](DefStructure* p) { p->pStructureImportData->boneCount = 257; }},
        {"negative vertex count", [](DefStructure* p) { p->pStructureImportData->pSubMeshArray[1].vertexCount = -3; }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestStructureSpec spec = BoxSpec();
        spec.bones = {{"Root", -1, {0, 0, 0}}, {"Tip", 0, {0, 2, 0}}};
        // The skinned sub-mesh lands at index 2 and, with the two bones, gives the bone cases
        // something to break.
        spec.subMeshes.push_back(TestSubMesh{"skin", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {}, {{{0, 0, 0, 0, 255, 0, 0, 0}}, {{1, 0, 0, 0, 255, 0, 0, 0}}, {{1, 0, 0, 0, 255, 0, 0, 0}}}});
        std::string path = "res/broken" + std::to_string(n++) + ".structure";
        XAsset* pAsset = NewStructure(path.c_str(), spec);
        DefStructure* pDef = Def(pAsset);
        // Saved because a case may change these counts, and they are put back at the end of the
        // loop.
        int boneCount = pDef->pStructureImportData->boneCount;
        int stateCount = pDef->subMeshStateCount;
        c.breakIt(pDef);
        DebugOutputCapture output;
        StructureLoad(path.c_str(), pDef);
        EXPECT_NE(output.Text().find("Structure refused"), std::string::npos) << output.Text();
        EXPECT_NE(output.Text().find(path), std::string::npos);
        // The definition still points at its data, as the restoring lines below rely on;
        // StructureGetImportData is what hides refused data from its callers.
        EXPECT_EQ(StructureGetImportData(pAsset, pDef), nullptr);
        StructureID id = Create(pAsset);
        // The height falls back to 1 instead of the 4 in the spec, which shows that creation
        // ignores the refused data as well.
        EXPECT_EQ(StructureGet(id)->height, 1.0f);
        RendererDrawFrame();
        EXPECT_TRUE(mGraphics->mDraws.empty());
        EXPECT_EQ(Buffers(), 0);
        StructureDestroy(id);
        // Back as it was, so the asset frees what it holds.
        pDef->pStructureImportData->boneCount = boneCount;
        pDef->subMeshStateCount = stateCount;
        // Needs no saved copy: the quad of BoxSpec has six indices in every case.
        pDef->pStructureImportData->pSubMeshArray[0].indexCount = 6;
    }
    // The same spec unbroken loads without a word in the log, so the refusals above come from the
    // broken values.
    TestStructureSpec good = BoxSpec();
    XAsset* pGood = NewStructure("res/good.structure", good);
    DebugOutputCapture output;
    StructureLoad("res/good.structure", Def(pGood));
    EXPECT_EQ(output.Text(), "");
    EXPECT_NE(StructureGetImportData(pGood, Def(pGood)), nullptr);
}

TEST_F(StructureTest, HardPointsPlaceOnTheStructure)
{
    TestStructureSpec spec = BoxSpec();
    XAsset* pAsset = NewStructure("res/box.structure", spec);
    DefStructureImportData* pData = Def(pAsset)->pStructureImportData;
    pData->hardPointCount = 1;
    pData->pHardPointArray = (DefHardPoint*)XMallocZero((int)sizeof(DefHardPoint));
    DefinitionFillBlockWithDefaults(pData->pHardPointArray, gpDefHardPointDefMap);
    DefinitionSetHashedName(&pData->pHardPointArray[0].hardpointName, &pData->pHardPointArray[0].hardpointNameHash,
                            "handle");
    pData->pHardPointArray[0].hardpointTransform = TestBoneAt({1, 0, 0});
    // Tied to no bone, so the transform is relative to the structure itself.
    pData->pHardPointArray[0].hardpointBoneIndex = -1;
    // A quarter turn about z, 10 along x.
    Quat turn = {0, 0, std::sin(0.7853982f), std::cos(0.7853982f)};
    StructureID id = Create(pAsset, WorldPlace{0, turn, {10, 0, 0}});
    struct Case
    {
        const char* name;
        Vec3 position;
    };
    // Bottom, center and top are 0, half and all of the height 4 straight up in the world: the
    // quarter turn does not tip them, or top would be at (6, 0, 0). The handle does turn: (1, 0,
    // 0) becomes (0, 1, 0), then moves to (10, 1, 0). An unknown name gives the structure's own
    // position.
    const Case cases[] = {
        {"bottom", {10, 0, 0}}, {"center", {10, 2, 0}}, {"top", {10, 4, 0}}, {"handle", {10, 1, 0}}, {"nothing", {10, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WorldPlace place;
        StructureGetHardPointPlace(id, strcrc32(c.name), &place);
        EXPECT_TRUE(TestNear(place.position, c.position));
    }
}

TEST_F(StructureTest, AttachmentsFollowTheirParentAndStaleOnesAreDropped)
{
    XAsset* pChild = NewStructure("res/child.structure", BoxSpec());
    XAsset* pParentAsset = NewStructure("res/parent.structure", BoxSpec());
    DefStructure* pDef = Def(pParentAsset);
    pDef->attachmentCount = 3;
    pDef->pAttachments = (DefStructureAttachment*)XMallocZero(3 * (int)sizeof(DefStructureAttachment));
    const char* points[] = {"top", "center", "top"};
    // One entry of each kind: a structure, nothing, and an asset that cannot be attached.
    XAsset* assets[] = {pChild, nullptr, AssetPtrFromPath("res/x.texture", ASSET_TYPE_TEXTURE)};
    for (int i = 0; i < 3; i++)
    {
        // Defaults go in first, as they would overwrite the name and asset set below.
        DefinitionFillBlockWithDefaults(&pDef->pAttachments[i], gpDefStructureAttachmentDefMap);
        DefinitionSetHashedName(&pDef->pAttachments[i].hardpointName, &pDef->pAttachments[i].hardpointNameHash,
                                points[i]);
        pDef->pAttachments[i].attachObject.assetAttachment = assets[i];
    }
    // The capture opens before Create, because attachments are made, and complained about, during
    // creation.
    DebugOutputCapture output;
    StructureID idParent = Create(pParentAsset, WorldPlace{0, QUAT_IDENTITY, {5, 0, 0}});
    EXPECT_NE(output.Text().find("Unknown attachment type"), std::string::npos);
    Structure* pParent = StructureGet(idParent);
    ASSERT_EQ(pParent->attachments.GetCount(), 2) << "the entry without an asset is skipped";
    StructureID idChild = pParent->attachments.GetHead().idStructure;
    // The texture is logged but keeps an entry with a null id; only the entry with no asset at all
    // is left out.
    EXPECT_EQ(pParent->attachments.GetTail().idStructure, STRUCTUREID_NULL);
    EXPECT_EQ(StructureGet(idChild)->idParent, idParent);
    EXPECT_TRUE(TestNear(StructureGet(idChild)->place.position, Vec3{5, 4, 0}));

    StructureSetPlace(idParent, WorldPlace{0, QUAT_IDENTITY, {7, 1, 0}});
    // The child is expected at its new place after an update: parent (7, 1, 0) plus the height 4
    // gives (7, 5, 0).
    StructureUpdateAll(10);
    EXPECT_TRUE(TestNear(StructureGet(idChild)->place.position, Vec3{7, 5, 0}));

    StructureDestroy(idChild);
    StructureUpdateAll(10);
    // Two entries less the destroyed child leave one, the null entry of the texture, which the
    // update does not drop.
    EXPECT_EQ(StructureGet(idParent)->attachments.GetCount(), 1) << "the destroyed child's entry goes";

    XAsset* pSecond = NewStructure("res/second.structure", BoxSpec());
    DefStructureAttachment entry = {};
    entry.attachObject.assetAttachment = pSecond;
    entry.hardpointNameHash = strcrc32("top");
    StructureID idSecond = StructureAttach(idParent, entry);
    StructureDestroy(idParent);
    ASSERT_NE(StructureTryToGet(idSecond), nullptr) << "children outlive their parent";
    StructureUpdateAll(10);
    // With its parent gone the child stays where it was attached, and the update must cope with an
    // idParent that no longer resolves.
    EXPECT_TRUE(TestNear(StructureGet(idSecond)->place.position, Vec3{7, 5, 0}));
}

TEST_F(StructureTest, UnloadingAMaterialUnbindsEveryStructure)
{
    XAsset* pOne = NewStructure("res/one.structure", BoxSpec());
    XAsset* pTwo = NewStructure("res/two.structure", BoxSpec());
    // Two instances share one asset and the third has another, so the unbinding is seen to reach
    // across both.
    StructureID ids[] = {Create(pOne), Create(pTwo), Create(pOne)};
    // Bound first, otherwise the check below would pass without StructureMaterialUnloaded doing
    // anything.
    for (StructureID id : ids)
        StructurePrepareForRender(id);
    StructureMaterialUnloaded();
    for (StructureID id : ids)
        EXPECT_FALSE(StructureGet(id)->materialsBound);
}

// A structure's flags choose the material's variations: made transparent, its pass takes the
// Transparent variation's layer; the sub-mesh's override wins over both.
TEST_F(StructureTest, FlagsChooseVariationsAndOverridesWin)
{
    XAsset* pMaterial = NewMaterial(
        "res/two-ways.material",
        MaterialTextOfPasses({{"<variationType>Base</variationType><RenderLayer>Opaque</RenderLayer><VertexShader>"
                               "res/test.shader</VertexShader><PixelShader>res/test.shader</PixelShader>",
                               "<variationType>Transparent</variationType><RenderLayer>Transparent</RenderLayer>"}}));
    TestStructureSpec spec = BoxSpec();
    spec.subMeshes[0].pMaterial = pMaterial;
    spec.subMeshes[1].pMaterial = pMaterial;
    XAsset* pAsset = NewStructure("res/box.structure", spec);
    // The override sits in the asset's state for sub-mesh 1 only, so sub-mesh 0 shows the plain
    // choice of variation beside it.
    AttribMapSetInt(&gMaterialAttribTable, &Def(pAsset)->pSubMeshStateArray[1].overrideMaterialParams.paramMap,
                    MATERIAL_ATTRIB_RENDER_LAYER, RENDER_LAYER_TOOL);
    StructureID id = Create(pAsset);
    StructurePrepareForRender(id);
    EXPECT_EQ(StructureGet(id)->pSubmeshDataArray[0].pStates[0].renderLayer, RENDER_LAYER_OPAQUE);
    StructureSetAlpha(id, 0.5f);
    // Prepared again because the alpha change unbound the materials; the pass states are chosen
    // while binding, so the new layer shows only after this.
    StructurePrepareForRender(id);
    EXPECT_EQ(StructureGet(id)->pSubmeshDataArray[0].pStates[0].renderLayer, RENDER_LAYER_TRANSPARENT);
    EXPECT_EQ(StructureGet(id)->pSubmeshDataArray[1].pStates[0].renderLayer, RENDER_LAYER_TOOL);
}

TEST_F(StructureTest, DestroyingAWorldTakesOnlyItsStructures)
{
    XAsset* pAsset = NewStructure("res/box.structure", BoxSpec());
    // Both share one asset, so only the world id can tell them apart.
    StructureID inWorld = Create(pAsset, WorldPlace{3, QUAT_IDENTITY, {0, 0, 0}});
    StructureID elsewhere = Create(pAsset, WorldPlace{4, QUAT_IDENTITY, {0, 0, 0}});
    StructureDestroyAllInWorld(3);
    // StructureTryToGet answers null for an id whose structure is gone, so it is the call to use
    // on ids that may be stale.
    EXPECT_EQ(StructureTryToGet(inWorld), nullptr);
    EXPECT_NE(StructureTryToGet(elsewhere), nullptr);
    StructureDestroy(inWorld);   // stale: nothing happens
}

} // namespace
