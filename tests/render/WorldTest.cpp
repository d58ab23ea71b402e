/*
 * Builds worlds from XML text held in memory and checks what creating, drawing and destroying them
 * does to the shared pools. Assets refer to one another by path: a world lists region places, a
 * region place names a marker set, and its markers name structures and lights. The tests therefore
 * register the assets first, call WorldCreate, and then look through the pools for entries
 * carrying the new world's id. The fixture starts and stops the pools around each test, and a
 * global callback collects the markers reported in edit mode.
 */
#include "StructureFixture.h"

#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/XCrc.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/LightSchema.h"
#include "data/StructureSchema.h"
#include "data/WorldSchema.h"
#include "math/SphereTree.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MarkerSet.h"
#include "render/Renderer.h"
#include "render/SkyBox.h"
#include "render/World.h"

#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Answers yes to the edit mode question, so a world created while this is the app interface takes
// the edit mode path through its markers.
class EditModeApp : public DrawingApp
{
public:
    bool UpcallIsEditMode() override { return true; }
};

// One call of the marker callback. The name is copied into a std::string because the callback gets
// it by reference, which need not stay valid after the call.
struct MarkerReport
{
    StructureID idStructure;
    MarkerSetID idMarkerSet;
    std::string name;
    uint32_t idCreated;
    int markerType;
    XAsset* asset;
};

// Global because the callback is a plain function with no context argument. It outlives a single
// test, so StartModules empties it.
std::vector<MarkerReport> gReports;

void RecordMarker(StructureID idStructure, MarkerSetID idMarkerSet, const XString& name, uint32_t idCreated,
                  int markerType, XAsset* asset)
{
    gReports.push_back(MarkerReport{idStructure, idMarkerSet, name.CStr(), idCreated, markerType, asset});
}

// Worlds over the structure fixture, with the game's world, marker-set and light pools.
class WorldTest : public StructureFixture
{
protected:
    // The structure fixture comes up first and the pools follow. The callback is hooked last,
    // after the old reports are gone, so a test sees its own reports alone.
    void StartModules() override
    {
        StructureFixture::StartModules();
        SphereTreeInitForApp();
        WorldInitForGame();
        MarkerSetInitForGame();
        LightInitForGame();
        gReports.clear();
        gMarkerCreatedCallback = RecordMarker;
    }

    // Undoes StartModules in reverse. The worlds go first, while the light, marker set and
    // structure pools they draw on still exist; disposing of a pool earlier would leave
    // WorldDestroyAll working on freed entries.
    void StopModules() override
    {
        gMarkerCreatedCallback = nullptr;
        WorldDeactivate();
        WorldDestroyAll();
        LightDisposeForGame();
        MarkerSetDisposeForGame();
        WorldDisposeForGame();
        SphereTreeDisposeForApp();
        StructureFixture::StopModules();
    }

    // Parses the text against the given schema, builds the definition from the parse tree, and
    // registers a header holding all three under the path. The header is zeroed first, so fields
    // not set here are 0. Other assets can then name this one by its path.
    XAsset* NewDef(const char* path, DefMap* pDefMap, int32_t assetType, const std::string& text)
    {
        DefParseTree* pTree = DefXMLReadParseTreeFromMemory(pDefMap, text.c_str());
        EXPECT_NE(pTree, nullptr) << text;
        DefHeader* pHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
        pHeader->pDefMap = pDefMap;
        pHeader->pParseTree = pTree;
        pHeader->pDefinition = DefinitionNewFromParseTree(pTree, pDefMap);
        return AssetCatalogNewAsset(path, assetType, pHeader);
    }

    // A 2 × 4 × 2 box standing on its place, of the given asset scale.
    XAsset* Box(const char* path, float scale = 1.0f)
    {
        // One triangle is enough, since its corners already span the bounds from (-1, 0, -1) to
        // (1, 4, 1). Height and radius are given unscaled; the asset scale is kept apart so tests
        // can see it multiplied in.
        TestStructureSpec spec;
        spec.subMeshes.push_back(TestSubMesh{"box", {{-1, 0, -1}, {1, 4, 1}, {1, 0, -1}}, {0, 1, 2}});
        spec.height = 4.0f;
        spec.radius = 1.5f;
        spec.scale = scale;
        return NewStructure(path, spec);
    }

    XAsset* MarkerSetOf(const char* path, const std::string& markers)
    {
        return NewDef(path, gpMarkerSetDefMap, ASSET_TYPE_MARKERSET, "<MarkerSet>" + markers + "</MarkerSet>");
    }

    // Each string becomes one pRegionPlaces element, in list order. An empty list gives a world
    // with no places.
    XAsset* WorldOf(const char* path, const std::vector<std::string>& regionPlaces)
    {
        std::string text = "<World>";
        for (const std::string& place : regionPlaces)
            text += "<pRegionPlaces>" + place + "</pRegionPlaces>";
        return NewDef(path, gpWorldDefMap, ASSET_TYPE_WORLD, text + "</World>");
    }

    // Position is text of the form "x y z". The extra XML goes inside the marker element, which is
    // how tests add a scale or a marker name.
    static std::string StructureMarker(const char* asset, const char* position, const char* extra = "")
    {
        return std::string("<pMarkers><markerType>Structure</markerType><assetStructure>") + asset +
               "</assetStructure><position>" + position + "</position>" + extra + "</pMarkers>";
    }

    static std::string LightMarker(const char* asset, const char* position)
    {
        return std::string("<pMarkers><markerType>Light</markerType><assetLight>") + asset + "</assetLight><position>" +
               position + "</position></pMarkers>";
    }

    // Returns bare fields with no enclosing element, because WorldOf adds the pRegionPlaces tags
    // around them.
    static std::string RegionPlace(const char* markerSet, const char* position, const char* extra = "")
    {
        return std::string("<assetMarkerSet>") + markerSet + "</assetMarkerSet><position>" + position + "</position>" +
               extra;
    }

    // Collects the entries that pass the filter, in pool iteration order; tests index into the
    // result and so depend on that order. A null cursor starts the walk. The pointers refer to the
    // live entries, so they must not be used after those are destroyed.
    template <typename T, typename F>
    static std::vector<T*> Live(DataArray<T>* pArray, F keep)
    {
        std::vector<T*> out;
        T* pCursor = nullptr;
        while (IterateNext(pArray, &pCursor))
        {
            if (keep(pCursor))
                out.push_back(pCursor);
        }
        return out;
    }

    // The place stores its world as a signed number, hence the casts from WorldID at the callers.
    std::vector<Structure*> StructuresIn(int32_t idWorld)
    {
        return Live(StructureGetDataArray(), [idWorld](Structure* p) { return p->place.idWorld == idWorld; });
    }

    std::vector<Light*> LightsIn(int32_t idWorld)
    {
        return Live(LightGetDataArray(), [idWorld](Light* p) { return p->place.idWorld == idWorld; });
    }
};

TEST_F(WorldTest, AWorldWithoutPlacesHasOnlyItsDirectionalLight)
{
    EXPECT_EQ(WorldGetDefaultLight(), 0u);
    WorldID id = WorldCreate(WorldOf("res/empty.world", {}));
    ASSERT_NE(id, 0u);
    // Creating a world also makes it the current one, with no separate call.
    EXPECT_EQ(WorldGetCurrent(), WorldGet(id));
    EXPECT_TRUE(StructuresIn((int32_t)id).empty());
    std::vector<Light*> lights = LightsIn((int32_t)id);
    ASSERT_EQ(lights.size(), 1u);
    const Light* pLight = lights[0];
    EXPECT_EQ(LightGetId(pLight), WorldGetDefaultLight());
    EXPECT_EQ(pLight->assetLight, nullptr);
    EXPECT_EQ(LightGetType(pLight), LIGHT_TYPE_DIRECTIONAL);
    // The expected facing is a unit vector along (-3, -8, -6): that has length sqrt(109), about
    // 10.44, and -3 / 10.44 = -0.2873.
    Vec3 facing = LightGetFacing(pLight);
    EXPECT_NEAR(facing.x, -0.2873f, 1e-4f);
    EXPECT_NEAR(facing.y, -0.7663f, 1e-4f);
    EXPECT_NEAR(facing.z, -0.5747f, 1e-4f);
    ColorRgba color = LightGetColor(pLight);
    // With channels that go no higher than 1, a sum of 4 means opaque white.
    EXPECT_EQ(color.r + color.g + color.b + color.a, 4.0f);
    // The renderer hands no directional light to the structures.
    LightID ids[4];
    EXPECT_EQ(LightGetNonDirectional(ids, 4), 0);
}

TEST_F(WorldTest, MarkersLandAtTheirComposedPlaces)
{
    Box("res/box.structure");
    NewDef("res/lamp.light", gpLightDefMap, ASSET_TYPE_LIGHT, "<Light><lightParams><paramMap><Type>Point</Type></paramMap></lightParams></Light>");
    MarkerSetOf("res/yard.markerset",
                StructureMarker("res/box.structure", "1 2 3") + LightMarker("res/lamp.light", "0 1 0"));
    // 90 degrees of yaw turns the second set's local x into -z.
    WorldID id = WorldCreate(WorldOf("res/yard.world", {RegionPlace("res/yard.markerset", "5 0 0"),
                                                         RegionPlace("res/yard.markerset", "10 0 0",
                                                                     "<rotation>1.5707963 0 0</rotation>")}));
    // The first place only shifts the marker: (5, 0, 0) + (1, 2, 3) = (6, 2, 3). In the second,
    // the yaw turns (1, 2, 3) into (3, 2, -1), and adding (10, 0, 0) gives (13, 2, -1). The looser
    // tolerance there allows for the rounded angle.
    std::vector<Structure*> structures = StructuresIn((int32_t)id);
    ASSERT_EQ(structures.size(), 2u);
    EXPECT_TRUE(TestNear(structures[0]->place.position, Vec3{6, 2, 3}));
    EXPECT_FLOAT_EQ(structures[0]->place.rotation.w, 1.0f);
    EXPECT_TRUE(TestNear(structures[1]->place.position, Vec3{13, 2, -1}, 1e-4f));
    std::vector<Light*> lights = LightsIn((int32_t)id);
    // The world's own directional light comes first, then one lamp per region place. Index 1 is
    // thus the lamp of the first place, at (5, 0, 0) + (0, 1, 0).
    ASSERT_EQ(lights.size(), 3u);
    const Light* pLamp = lights[1];
    EXPECT_TRUE(TestNear(LightGetPosition(pLamp), Vec3{5, 1, 0}));
    // Only the type was given: the rest are the table's defaults, and the colour white.
    EXPECT_EQ(LightGetType(pLamp), LIGHT_TYPE_POINT);
    Vec4 attenuation = LightGetAttenuation(pLamp);
    EXPECT_EQ(attenuation.x, 1.0f);
    EXPECT_EQ(attenuation.y, 0.2f);
    EXPECT_EQ(attenuation.z, 0.0f);
    EXPECT_TRUE(TestNear(LightGetFacing(pLamp), Vec3{0, 0, 1}));
    EXPECT_EQ(AttribMapGetFloat(&gLightAttribTable, &pLamp->lightParams.paramMap, LIGHT_ATTRIB_RANGE), 1.0f);
    EXPECT_EQ(LightGetColor(pLamp).g, 1.0f);
    LightID ids[4];
    // Both lamps count and the directional light is left out, so 2 of the 3 lights come back.
    ASSERT_EQ(LightGetNonDirectional(ids, 4), 2);
    EXPECT_EQ(ids[0], LightGetId(pLamp));
    // No edit mode: nothing reported.
    EXPECT_TRUE(gReports.empty());
}

TEST_F(WorldTest, GameMarkersScaleTheirStructureAndItsSizes)
{
    Box("res/tall.structure", 1.5f);
    MarkerSetOf("res/tall.markerset", StructureMarker("res/tall.structure", "0 0 0", "<scale>2</scale>"));
    WorldID id = WorldCreate(WorldOf("res/tall.world", {RegionPlace("res/tall.markerset", "0 0 0")}));
    Structure* pStructure = StructuresIn((int32_t)id).at(0);
    // The asset's 1.5 times the marker's 2 gives 3. The sizes follow: height 4 * 3 = 12 and radius
    // 1.5 * 3 = 4.5.
    EXPECT_FLOAT_EQ(pStructure->scale, 3.0f);
    EXPECT_FLOAT_EQ(pStructure->height, 12.0f);
    EXPECT_FLOAT_EQ(pStructure->radius, 4.5f);
    // The hard point is found by the CRC of its name and must move with the scale, ending at the
    // scaled height of 12 rather than at 4.
    WorldPlace top;
    StructureGetHardPointPlace(StructureGetId(pStructure), strcrc32("top"), &top);
    EXPECT_FLOAT_EQ(top.position.y, 12.0f);
}

TEST_F(WorldTest, TheEditModeShowsMarkersUnscaledAndReportsStructures)
{
    EditModeApp editApp;
    AppSetInterface(&editApp);
    // Registered before the other structure on purpose: the placeholder check near the end expects
    // the first structure.
    Box("res/first.structure");
    Box("res/tall.structure", 1.5f);
    NewDef("res/lamp.light", gpLightDefMap, ASSET_TYPE_LIGHT, "<Light></Light>");
    XAsset* pSet = MarkerSetOf("res/tall.markerset",
                               LightMarker("res/lamp.light", "0 0 0") +
                                   StructureMarker("res/tall.structure", "0 0 0",
                                                   "<scale>2</scale><markerName>pillar</markerName>"));
    WorldID id = WorldCreate(WorldOf("res/tall.world", {RegionPlace("res/tall.markerset", "0 0 0")}));
    // Edit mode is needed only while the world is created. The usual app must be back before
    // editApp goes out of scope, or the interface pointer would dangle during teardown.
    AppSetInterface(&mApp);
    std::vector<Structure*> structures = StructuresIn((int32_t)id);
    ASSERT_EQ(structures.size(), 1u);
    // The asset's own scale alone; the marker's 2 is not applied, where game mode would give 3.
    EXPECT_FLOAT_EQ(structures[0]->scale, 1.5f);
    EXPECT_EQ(LightsIn((int32_t)id).size(), 2u);
    // Two markers were placed but one report arrives: the light marker makes its light without
    // calling the callback. For a structure marker, both ids in the report are the same structure.
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0].idStructure, StructureGetId(structures[0]));
    EXPECT_EQ(gReports[0].idCreated, StructureGetId(structures[0]));
    EXPECT_EQ(gReports[0].name, "pillar");
    EXPECT_EQ(gReports[0].markerType, MARKER_TYPE_STRUCTURE);
    EXPECT_EQ(AssetGetPath(gReports[0].asset), "res/tall.structure");
    EXPECT_NE(gReports[0].idMarkerSet, 0u);
    // A light shows as the first structure.
    EXPECT_EQ(AssetGetPath(MarkerGetPlaceHolderStructure(MARKER_TYPE_LIGHT, nullptr)), "res/first.structure");
    const DefMarkerSet* pDef = (const DefMarkerSet*)AssetGetPtr(pSet);
    // The lamp marker comes first in the set, so the pillar is at index 1. The lookup is
    // case-sensitive and gives null when no name matches.
    EXPECT_EQ(MarkerSetFindMarker(pDef, "pillar"), &pDef->pMarkers[1]);
    EXPECT_EQ(MarkerSetFindMarker(pDef, "Pillar"), nullptr);
}

TEST_F(WorldTest, DestroyingAWorldTakesExactlyItsLightsAndStructures)
{
    Box("res/box.structure");
    NewDef("res/lamp.light", gpLightDefMap, ASSET_TYPE_LIGHT, "<Light></Light>");
    MarkerSetOf("res/yard.markerset", StructureMarker("res/box.structure", "0 0 0") + LightMarker("res/lamp.light", "0 0 0"));
    XAsset* pWorld = WorldOf("res/yard.world", {RegionPlace("res/yard.markerset", "0 0 0")});
    WorldID first = WorldCreate(pWorld);
    WorldID second = WorldCreate(pWorld);
    // World id 0 belongs to neither created world, so these two must survive when the first world
    // is destroyed.
    StructureID loose = StructureCreate(AssetPtrFromPath("res/box.structure", ASSET_TYPE_STRUCTURE),
                                        WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}});
    LightID looseLight = LightCreate(nullptr, WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}});
    WorldDestroy(first);
    EXPECT_TRUE(StructuresIn((int32_t)first).empty());
    EXPECT_TRUE(LightsIn((int32_t)first).empty());
    EXPECT_EQ(StructuresIn((int32_t)second).size(), 1u);
    // The second world's directional light and its lamp.
    EXPECT_EQ(LightsIn((int32_t)second).size(), 2u);
    EXPECT_NE(StructureTryToGet(loose), nullptr);
    EXPECT_NE(LightTryToGet(looseLight), nullptr);
    // The current world is now the second, and so is the light the renderer takes.
    EXPECT_EQ(WorldGetDefaultLight(), WorldGet(second)->idDefaultLight);
    // Marker sets stay until the game ends.
    EXPECT_EQ(MarkerSetGetDataArray()->mUsedCount, 2);
}

TEST_F(WorldTest, ContentThePoolsCannotTakeIsSkippedWithAMessage)
{
    Box("res/box.structure");
    // In the first case the odd marker is followed by a good one, which must still yield its
    // structure; the count of 1 shows that one bad marker does not stop the rest. In both cases
    // the message has to name the marker set.
    const struct
    {
        const char* label;
        std::string markers;
        size_t structuresMade;
    } cases[] = {
        {"a number for the marker type: a structure without one",
         "<pMarkers><markerType>7</markerType></pMarkers>" + StructureMarker("res/box.structure", "0 0 0"), 1},
        {"structure marker without a structure", "<pMarkers><markerType>Structure</markerType></pMarkers>", 0},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The counter moves on here, so the first case pairs odd0.markerset with odd1.world. Paths
        // stay distinct between cases either way.
        std::string path = "res/odd" + std::to_string(n++) + ".markerset";
        MarkerSetOf(path.c_str(), c.markers);
        // Has to exist before WorldCreate, because the messages are written during creation.
        DebugOutputCapture capture;
        WorldID id = WorldCreate(WorldOf(("res/odd" + std::to_string(n) + ".world").c_str(), {RegionPlace(path.c_str(), "0 0 0")}));
        EXPECT_EQ(StructuresIn((int32_t)id).size(), c.structuresMade);
        EXPECT_NE(capture.Text().find(path), std::string::npos) << capture.Text();
        WorldDestroy(id);
    }
}

TEST_F(WorldTest, FullPoolsKeepWhatFits)
{
    Box("res/box.structure");
    std::string markers;
    // Three more markers than the structure pool can hold.
    for (int i = 0; i < STRUCTURE_POOL_SIZE + 3; i++)
        markers += StructureMarker("res/box.structure", "0 0 0");
    MarkerSetOf("res/crowd.markerset", markers);
    MarkerSetOf("res/none.markerset", "");
    {
        DebugOutputCapture capture;
        WorldID id = WorldCreate(WorldOf("res/crowd.world", {RegionPlace("res/crowd.markerset", "0 0 0")}));
        EXPECT_EQ(StructuresIn((int32_t)id).size(), (size_t)STRUCTURE_POOL_SIZE);
        EXPECT_NE(capture.Text().find("res/crowd.markerset"), std::string::npos);
        EXPECT_NE(capture.Text().find("structure pool is full"), std::string::npos);
    }
    // The crowd world is still alive and holds one marker set, so a full pool's worth of places is
    // one too many. The pool fills up and the message names the world, whose place found no slot.
    std::vector<std::string> places(MARKER_SET_POOL_SIZE, RegionPlace("res/none.markerset", "0 0 0"));
    DebugOutputCapture capture;
    WorldCreate(WorldOf("res/many.world", places));
    EXPECT_EQ(MarkerSetGetDataArray()->mUsedCount, MARKER_SET_POOL_SIZE);
    EXPECT_NE(capture.Text().find("res/many.world"), std::string::npos) << capture.Text();
}

TEST_F(WorldTest, TheSkyBoxFollowsTheCameraWhileItsWorldIsActive)
{
    // Updating with no active world must be harmless and must not create a sky box.
    SkyBoxUpdate();
    EXPECT_EQ(SkyBoxGetStructure(), 0u);
    WorldID id = WorldCreate(WorldOf("res/empty.world", {}));
    // Without the asset there is no sky box, and no error.
    WorldActivate(id);
    EXPECT_EQ(SkyBoxGetStructure(), 0u);
    // The asset exists from here on, and activating the same world again is enough to pick it up.
    Box(SKYBOX_STRUCTURE_PATH);
    WorldActivate(id);
    StructureID sky = SkyBoxGetStructure();
    ASSERT_NE(sky, 0u);
    EXPECT_EQ(StructureGet(sky)->place.idWorld, (int32_t)id);
    // Moving the camera is not enough by itself; the sky box takes the new position in
    // SkyBoxUpdate.
    CameraGet()->transform.translation = Vec3{3, 15, -30};
    SkyBoxUpdate();
    EXPECT_TRUE(TestNear(StructureGet(sky)->place.position, Vec3{3, 15, -30}));
    WorldDeactivate();
    EXPECT_EQ(StructureTryToGet(sky), nullptr);
    // A second call with nothing active must do no harm; the fixture's teardown relies on this
    // too.
    WorldDeactivate();
    EXPECT_EQ(SkyBoxGetStructure(), 0u);
}

TEST_F(WorldTest, TheRendererLightsStructuresWithTheWorldsLights)
{
    XAsset* pBox = Box("res/box.structure");
    WorldID id = WorldCreate(WorldOf("res/empty.world", {}));
    // Red, green and blue all differ, so the 0.25 expected below can only be the green channel.
    const ColorRgba dusk = {0.5f, 0.25f, 1.0f, 1.0f};
    AttribMapSetDef(&gLightAttribTable, &LightGet(WorldGetDefaultLight())->lightParams.paramMap, LIGHT_ATTRIB_COLOR,
                    &dusk);
    NewDef("res/lamp.light", gpLightDefMap, ASSET_TYPE_LIGHT, "<Light><lightParams><paramMap><Type>Point</Type></paramMap></lightParams></Light>");
    // Placed straight into the world by its id, without a marker set.
    LightID lamp = LightCreate(AssetPtrFromPath("res/lamp.light", ASSET_TYPE_LIGHT), WorldPlace{(int32_t)id, QUAT_IDENTITY, {0, 3, 0}});
    // The game data lives on the stack, so the global pointer is cleared right after the frame,
    // before the object goes away.
    GameData game = {};
    game.mCurrentWorld = id;
    gpGameData = &game;
    StructureCreate(pBox, WorldPlace{(int32_t)id, QUAT_IDENTITY, {0, 0, 0}});
    // Drops earlier records, so the last entry read below comes from this frame. The emptiness
    // check must come first, since back() on an empty vector is undefined.
    mGraphics->mSetupParams.clear();
    RendererDrawFrame();
    gpGameData = nullptr;
    ASSERT_FALSE(mGraphics->mSetupParams.empty());
    const MaterialSetupParams& params = mGraphics->mSetupParams.back();
    EXPECT_EQ(params.dirLightColor.g, 0.25f);
    EXPECT_NEAR(params.dirLightFacing.y, -0.7663f, 1e-4f);
    // The lamp is the one light that is not directional.
    EXPECT_EQ(params.lightCount, 1);
    LightID chosen[4];
    ASSERT_EQ(LightGetNonDirectional(chosen, 4), 1);
    EXPECT_EQ(chosen[0], lamp);
}

} // namespace
