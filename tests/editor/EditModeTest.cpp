#include "Editor/EditMode.h"

#include "Editor/EditorControls.h"
#include "Editor/EditorSave.h"
#include "Editor/EditorViewer.h"
#include "app/App.h"
#include "app/AppInterface.h"
#include "app/GameState.h"
#include "app/Input.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/StructureSchema.h"
#include "data/WorldSchema.h"
#include "math/Quat.h"
#include "math/SphereTree.h"
#include "render/Camera.h"
#include "render/Flanim.h"
#include "render/Light.h"
#include "render/MarkerSet.h"
#include "render/Particle.h"
#include "render/Renderer.h"
#include "render/World.h"

#include "StructureFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/EditModeView.h"
#include "support/ImageFiles.h"
#include "support/ScriptedToolUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

Vec2 gMouse = {0, 0};
bool gMouseInside = true;

bool ScriptedMouse(Vec2* pOut)
{
    *pOut = gMouse;
    return gMouseInside;
}

// An edit-mode game over a world of box structures, laid out by a marker set whose source lives in
// the test's asset tree; the mouse is scripted, the camera looks down at the boxes from the south.
class EditModeTest : public StructureFixture
{
protected:
    void StartModules() override
    {
        gpGameData = &mGame;
        StructureFixture::StartModules();
        SphereTreeInitForApp();
        InputInitForApp();
        AssetUtilInitForApp();
        WorldInitForGame();
        MarkerSetInitForGame();
        LightInitForGame();
        FlanimInitForGame();
        ParticleInitForGame();
        CameraInitForGame();
        mAppData.mActive = true;
        gpAppData = &mAppData;
        AppSetInterface(&gAppInterfaceEditMode);
        EditModeSetMouseReader(ScriptedMouse);
        gMouse = Vec2{0, 0};
        gMouseInside = true;
        EditModeInitForApp();
        EditModeInitForGame();
        EditorControlsSetMode(EDITOR_CONTROLS_FLY);
        LookFrom(Vec3{0, 12, -24}, Vec3{0, 0, 0});
    }

    void StopModules() override
    {
        EditModeDisposeForGame();
        EditModeDisposeForApp();
        EditModeSetMouseReader(nullptr);
        WorldDeactivate();
        mGame.mCurrentWorld = 0;
        WorldDestroyAll();
        ParticleDisposeForGame();
        FlanimDisposeForGame();
        LightDisposeForGame();
        MarkerSetDisposeForGame();
        WorldDisposeForGame();
        AssetUtilDisposeForApp();
        InputDisposeForApp();
        SphereTreeDisposeForApp();
        gpAppData = nullptr;
        CameraDisposeForGame();
        StructureFixture::StopModules();
        gpGameData = nullptr;
    }

    void LookFrom(Vec3 eye, Vec3 target) { TestEditModeLookFrom(eye, target); }

    // A closed box from lo to hi.
    XAsset* Block(const char* path, Vec3 lo, Vec3 hi, float height)
    {
        TestStructureSpec spec;
        std::vector<Vec3> corners;
        for (int i = 0; i < 8; i++)
            corners.push_back(Vec3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        std::vector<uint16_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        TestSubMesh box;
        box.name = "box";
        box.positions = corners;
        box.indices = faces;
        spec.subMeshes.push_back(box);
        spec.height = height;
        spec.radius = Len(hi - lo) * 0.5f;
        return NewStructure(path, spec);
    }

    // 2 wide and deep and 2 high, standing on its place.
    XAsset* Box(const char* path) { return Block(path, Vec3{-1, 0, -1}, Vec3{1, 2, 1}, 2.0f); }

    static std::string Marker(const char* name, const char* position, const char* asset = "res/box.structure",
                              const char* rotation = "0 0 0")
    {
        return std::string("<pMarkers><markerName>") + name + "</markerName><markerType>Structure</markerType>"
               "<assetStructure>" + asset + "</assetStructure><position>" + position + "</position><rotation>" +
               rotation + "</rotation></pMarkers>";
    }

    // The marker set's source in the tree, placed by a world at a place, made current.
    void StartWorld(const std::string& markers, const char* placeExtra = "<position>0 0 0</position>")
    {
        Box("res/box.structure");
        // The move arrow: a thin bar 3 long from its place along +X.
        Block(kEditModeArrowStructure, Vec3{0, -0.2f, -0.2f}, Vec3{3, 0.2f, 0.2f}, 0.4f);
        WriteFile("res/yard.markerset.xml", "<MarkerSet>" + markers + "</MarkerSet>");
        std::string world = std::string("<World><pRegionPlaces><assetMarkerSet>res/yard.markerset</assetMarkerSet>") +
                            placeExtra + "</pRegionPlaces></World>";
        DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpWorldDefMap, world.c_str());
        ASSERT_NE(pTree, nullptr);
        DefHeader* pHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
        pHeader->pDefMap = gpWorldDefMap;
        pHeader->pParseTree = pTree;
        pHeader->pDefinition = DefinitionNewFromParseTree(pTree, gpWorldDefMap);
        WorldID id = WorldCreate(AssetCatalogNewAsset("res/yard.world", ASSET_TYPE_WORLD, pHeader));
        ASSERT_NE(id, 0u);
        mGame.mCurrentWorld = id;
        MarkerSet* pMarkerSet = nullptr;
        ASSERT_TRUE(IterateNext(MarkerSetGetDataArray(), &pMarkerSet));
        mMarkerSet = MarkerSetGetId(pMarkerSet);
        EditModeSetActiveMarkerSet(mMarkerSet);
    }

    XAsset* MarkerSetAsset() { return DataArrayGet(MarkerSetGetDataArray(), mMarkerSet)->assetMarkerSet; }

    StructureID Shown(const char* name) { return TestEditModeMarker(name); }

    Vec3 At(StructureID id) { return StructureGet(id)->place.position; }

    Vec2 ScreenOf(Vec3 point) { return TestEditModeScreenOf(point); }

    // The middle of the box's front face, toward the camera.
    Vec2 FaceOf(StructureID id) { return ScreenOf(At(id) + Vec3{0.0f, 1.0f, -1.0f}); }

    void Press(Vec2 at, int modifiers = 0)
    {
        gMouse = at;
        InputData event = {};
        event.mType = INPUT_LBUTTON_DOWN;
        event.mModifiers = modifiers;
        event.mPos = at;
        EditModeHandleInput(&event);
    }

    void Release()
    {
        InputData event = {};
        event.mType = INPUT_LBUTTON_UP;
        EditModeHandleInput(&event);
    }

    void MoveMouse(Vec2 to)
    {
        gMouse = to;
        EditModePreUpdate();
    }

    std::vector<StructureID> Selection()
    {
        std::vector<StructureID> out;
        XListNode<StructureID>* pNode = nullptr;
        while (gpEditModeData->selection.IterateNext(&pNode))
            out.push_back(pNode->mValue);
        return out;
    }

    std::string SourcePosition(const char* name) { return TestEditModeSourcePosition(MarkerSetAsset(), name); }

    // The words of the marker's position in its source, as written.
    std::vector<std::string> SourceWords(const char* name)
    {
        std::istringstream in(SourcePosition(name));
        return std::vector<std::string>(std::istream_iterator<std::string>(in), std::istream_iterator<std::string>());
    }

    int SourceMarkerCount()
    {
        DefMarkerSet* pDef = (DefMarkerSet*)((DefHeader*)MarkerSetAsset()->pAssetData)->pDefinition;
        return pDef->markerCount;
    }

    GameData mGame = {};
    AppData mAppData = {};
    MarkerSetID mMarkerSet = 0;
};

TEST_F(EditModeTest, APressOnASelectedMarkerKeepsTheSelectionAndTheDragMovesAllOfIt)
{
    StartWorld(Marker("a", "-3 0 0") + Marker("b", "3 0 0") + Marker("c", "0 0 6"));
    StructureID a = Shown("a"), b = Shown("b"), c = Shown("c");
    ASSERT_NE(a, 0u);
    Press(FaceOf(a));
    Release();
    Press(FaceOf(b), INPUT_MOD_CTRL);
    Release();
    EXPECT_EQ(Selection(), (std::vector<StructureID>{a, b}));

    Press(FaceOf(a));
    EXPECT_EQ(Selection(), (std::vector<StructureID>{a, b}));
    Vec3 aBefore = At(a), bBefore = At(b), cBefore = At(c);
    MoveMouse(ScreenOf(aBefore + Vec3{1.0f, 1.0f, -1.0f}));
    Release();
    Vec3 step = At(a) - aBefore;
    EXPECT_GT(std::fabs(step.x), 0.5f);
    EXPECT_TRUE(TestNear(At(b) - bBefore, step));
    EXPECT_TRUE(TestNear(At(c), cBefore));
    // The source holds the moved place of each.
    char expected[64];
    snprintf(expected, sizeof(expected), "%g %g %g", (double)At(b).x, (double)At(b).y, (double)At(b).z);
    EXPECT_EQ(SourcePosition("b"), expected);
}

TEST_F(EditModeTest, CtrlPressDeselectsAndAnEmptiedSelectionStartsNoDrag)
{
    StartWorld(Marker("a", "-3 0 0"));
    StructureID a = Shown("a");
    Press(FaceOf(a));
    Release();
    ASSERT_EQ(Selection(), std::vector<StructureID>{a});
    Press(FaceOf(a), INPUT_MOD_CTRL);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(gpEditModeData->dragState, EDIT_DRAG_NONE);
}

TEST_F(EditModeTest, ShrinkingTheBoxTakesBackExactlyWhatThisDragAdded)
{
    StartWorld(Marker("a", "-3 0 0") + Marker("b", "3 0 0"));
    StructureID a = Shown("a"), b = Shown("b");
    Vec2 aCentre = ScreenOf(At(a) + Vec3{0, 1, 0}), bCentre = ScreenOf(At(b) + Vec3{0, 1, 0});
    // b first, then a Ctrl box from beside a over both, then shrunk back over a only. (The
    // view mirrors x: which one is on the left is left to the camera.)
    Press(FaceOf(b));
    Release();
    float away = aCentre.x > bCentre.x ? 60.0f : -60.0f;
    Vec2 corner = {aCentre.x + away, aCentre.y - 200.0f};
    Press(corner, INPUT_MOD_CTRL);
    ASSERT_EQ(gpEditModeData->dragState, EDIT_DRAG_BOX);
    MoveMouse(Vec2{bCentre.x - away, bCentre.y + 60.0f});
    // b was selected already: the box does not add it a second time.
    EXPECT_EQ(Selection(), (std::vector<StructureID>{b, a}));
    MoveMouse(Vec2{aCentre.x - away / 3.0f, aCentre.y + 60.0f});
    EXPECT_EQ(Selection(), (std::vector<StructureID>{b, a}));
    MoveMouse(Vec2{corner.x - away / 10.0f, corner.y + 5.0f});
    EXPECT_EQ(Selection(), std::vector<StructureID>{b});
    Release();
    EXPECT_TRUE(gpEditModeData->boxAdditions.IsEmpty());
}

TEST_F(EditModeTest, ACtrlBoxOverASelectedMarkerMovesItOnce)
{
    StartWorld(Marker("a", "-3 0 0"));
    StructureID a = Shown("a");
    Press(FaceOf(a));
    Release();
    Vec2 centre = ScreenOf(At(a) + Vec3{0, 1, 0});
    Press(Vec2{centre.x - 150.0f, centre.y - 150.0f}, INPUT_MOD_CTRL);
    MoveMouse(Vec2{centre.x + 150.0f, centre.y + 150.0f});
    Release();
    ASSERT_EQ(Selection(), std::vector<StructureID>{a});
    Vec3 before = At(a);
    Press(FaceOf(a));
    MoveMouse(ScreenOf(before + Vec3{1.0f, 1.0f, -1.0f}));
    // The grabbed point follows the mouse on the level of the drag: one step, not two.
    EXPECT_NEAR(At(a).x - before.x, 1.0f, 0.05f);
}

TEST_F(EditModeTest, AZeroStepOrAnAxisAlongTheRayMovesNothing)
{
    StartWorld(Marker("a", "0 0 0"));
    StructureID a = Shown("a");
    Press(FaceOf(a));
    Vec3 before = At(a);
    MoveMouse(gMouse);
    EXPECT_TRUE(TestNear(At(a), before));
    Release();

    // Looking straight along the X arrow, its axis is parallel to every ray near the centre.
    EditModeSetManipulatorMode(1);
    EditModePreUpdate();
    ASSERT_NE(gpEditModeData->arrows[0], 0u);
    gpEditModeData->dragState = EDIT_DRAG_MOVE;
    gpEditModeData->dragAxis = 1;
    gpEditModeData->grabOffset = Vec3{0, 0, 0};
    gpEditModeData->dragPosition = before;
    LookFrom(Vec3{-30, 0, 0}, Vec3{0, 0, 0});
    gpEditModeData->lastMouse = Vec2{0, 0};
    MoveMouse(ScreenOf(Vec3{0, 0, 0}));
    EXPECT_TRUE(TestNear(At(a), before));
}

TEST_F(EditModeTest, AFreeMoveOverEmptySpaceSlidesOnTheLevelOfTheDrag)
{
    StartWorld(Marker("a", "0 0 0"));
    StructureID a = Shown("a");
    Press(FaceOf(a));
    // Far off to the right and nearer: nothing under the mouse but the plane of the grabbed point.
    MoveMouse(ScreenOf(Vec3{6.0f, 1.0f, -4.0f}));
    EXPECT_NEAR(At(a).y, 0.0f, 0.001f);
    EXPECT_NEAR(At(a).x, 6.0f, 0.05f);
    EXPECT_NEAR(At(a).z, -3.0f, 0.05f);
}

// Across a ground slab whose top is the marker's level: the ray meets the slab with rounding, yet
// the height written is the slab's, exactly, as before the drag.
TEST_F(EditModeTest, ADragAcrossTheGroundKeepsItsHeightExactly)
{
    Block("res/ground.structure", Vec3{-40, 0, -40}, Vec3{40, 1, 40}, 1.0f);
    StartWorld(Marker("ground", "0 -1 0", "res/ground.structure") + Marker("a", "0 0 0"));
    // The boxes' group slides on what it meets.
    EditModeSetLayoutFilter(0, LAYOUT_SURFACE, true);
    StructureID a = Shown("a");
    LookFrom(Vec3{-4, 12, -24}, Vec3{1, 1, 0});
    Press(FaceOf(a));
    for (int i = 1; i <= 5; i++)
    {
        SCOPED_TRACE(i);
        MoveMouse(ScreenOf(Vec3{1.3f * i, 1.0f, -1.0f - 0.7f * i}));
        EXPECT_EQ(At(a).y, 0.0f);
        std::vector<std::string> words = SourceWords("a");
        ASSERT_EQ(words.size(), 3u);
        EXPECT_EQ(words[1], "0");
    }
    Release();
    EditModeSetLayoutFilter(0, LAYOUT_SURFACE, false);
    EXPECT_NEAR(At(a).x, 6.5f, 0.05f);

    // Saved, the file holds that height.
    ScriptedToolUi toolUi;
    ASSERT_TRUE(EditorSaveAsset(MarkerSetAsset()));
    std::string saved = mTree.Read("res/yard.markerset.xml");
    std::vector<std::string> words = SourceWords("a");
    EXPECT_NE(saved.find("<position>" + words[0] + " 0 " + words[2] + "</position>"), std::string::npos) << saved;
}

// A box of the "Large Prop" group, 4 on a side, with its side wall at x = -4; a box dragged at
// its front face towards it. Each step puts the grabbed point where it would be with the box's
// place at `to`, and says where the box is afterwards.
TEST_F(EditModeTest, ABoxDraggedOntoALargePropStandsOnItsTopNeverOnItsSide)
{
    XAsset* pLarge = Block("res/large.structure", Vec3{-2, 0, -2}, Vec3{2, 4, 2}, 4.0f);
    Def(pLarge)->filterGroup = 1;
    StartWorld(Marker("large", "-6 0 0", "res/large.structure") + Marker("a", "0 0 0"));
    StructureID a = Shown("a");
    // From the right of the front, so that the side wall shows.
    LookFrom(Vec3{4, 12, -24}, Vec3{-3, 1, 0});
    Press(FaceOf(a));
    const Vec3 start = At(a);
    const struct
    {
        const char* label;
        Vec3 to;
        Vec3 expected;
    } kSteps[] = {
        {"up against the side wall, low: no top there, it stays", {-4.0f, 1.9f, 0.0f}, start},
        {"against the front wall: it stays", {-6.0f, 1.0f, -2.0f}, start},
        {"over the top: on it, at its height", {-6.0f, 4.0f, 0.5f}, {-6.0f, 4.0f, 0.5f}},
        {"against the side wall from the top: it stays on the top", {-4.0f, 2.5f, 1.0f}, {-6.0f, 4.0f, 0.5f}},
        {"along the top", {-7.0f, 4.0f, 1.0f}, {-7.0f, 4.0f, 1.0f}},
    };
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(s.label);
        MoveMouse(ScreenOf(s.to + gpEditModeData->grabOffset));
        EXPECT_TRUE(TestNear(At(a), s.expected, 0.02f)) << At(a).x << " " << At(a).y << " " << At(a).z;
        EXPECT_EQ(At(a).y, s.expected.y);
    }
    Release();
    std::vector<std::string> words = SourceWords("a");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], "4");
}

// Over the top of a box turned and standing at an odd height, where the ray meets the top with
// rounding, the height is the top's exactly wherever on it the drag goes.
TEST_F(EditModeTest, ABoxDraggedOverATurnedLargePropsTopTakesItsHeightExactly)
{
    XAsset* pLarge = Block("res/large.structure", Vec3{-2, 0, -2}, Vec3{2, 4, 2}, 4.0f);
    Def(pLarge)->filterGroup = 1;
    StartWorld(Marker("large", "-6 0.37 0", "res/large.structure", "0.5 0 0") + Marker("a", "0 0 0"));
    StructureID a = Shown("a");
    const float top = At(Shown("large")).y + 4.0f;
    LookFrom(Vec3{4, 12, -24}, Vec3{-3, 1, 0});
    Press(FaceOf(a));
    for (float x : {-6.5f, -6.0f, -5.5f})
    {
        for (float z : {-0.5f, 0.0f, 0.5f})
        {
            SCOPED_TRACE(testing::Message() << x << " " << z);
            MoveMouse(ScreenOf(Vec3{x, top, z} + gpEditModeData->grabOffset));
            EXPECT_NEAR(At(a).x, x, 0.02f);
            EXPECT_EQ(At(a).y, top);
            EXPECT_NEAR(At(a).z, z, 0.02f);
        }
    }
    Release();
}

// A coordinate the drag does not move keeps its text, in a set turned and shifted too, where the
// marker's place goes through the set's place and back.
TEST_F(EditModeTest, ACoordinateTheDragDoesNotMoveKeepsItsText)
{
    StartWorld(Marker("a", "2 0.1234567 0"), "<position>10 0.5 0</position><rotation>0.7 0 0</rotation>");
    StructureID a = Shown("a");
    float height = At(a).y;
    Press(FaceOf(a));
    for (int i = 1; i <= 6; i++)
    {
        SCOPED_TRACE(i);
        MoveMouse(ScreenOf(At(a) + Vec3{0.5f, 1.0f, -1.2f}));
        EXPECT_EQ(At(a).y, height);
        std::vector<std::string> words = SourceWords("a");
        ASSERT_EQ(words.size(), 3u);
        EXPECT_NE(words[0], "2");
        EXPECT_EQ(words[1], "0.1234567");
    }
    Release();
}

TEST_F(EditModeTest, AnAxisDragFollowsItsArrowOnly)
{
    StartWorld(Marker("a", "0 0 0"));
    StructureID a = Shown("a");
    EditModeSetManipulatorMode(1);
    Press(FaceOf(a));
    Release();
    EditModePreUpdate();
    StructureID arrowX = gpEditModeData->arrows[0];
    ASSERT_NE(arrowX, 0u);
    EXPECT_TRUE(TestNear(At(arrowX), At(a)));
    Vec3 before = At(a);
    // The X arrow picked near its tip, then the mouse put where the grabbed point would be with
    // the arrow 4.5 along X and off to the side: only X changes, by 4.5.
    Press(ScreenOf(Vec3{2.5f, 0.0f, 0.0f}));
    ASSERT_EQ(gpEditModeData->dragAxis, 1);
    EXPECT_EQ(Selection(), std::vector<StructureID>{a});
    MoveMouse(ScreenOf(Vec3{4.5f, 0.0f, 0.0f} + gpEditModeData->grabOffset));
    EXPECT_NEAR(At(a).x - before.x, 4.5f, 0.01f);
    EXPECT_FLOAT_EQ(At(a).y, before.y);
    EXPECT_FLOAT_EQ(At(a).z, before.z);
    EXPECT_TRUE(TestNear(At(arrowX), At(a)));
}

TEST_F(EditModeTest, ArrowsShowOnlyInManipulatorModeOneAndGoWithTheSelection)
{
    StartWorld(Marker("a", "0 0 0"));
    Press(FaceOf(Shown("a")));
    Release();
    for (int mode : {0, 2})
    {
        EditModeSetManipulatorMode(mode);
        EditModePreUpdate();
        for (StructureID arrow : gpEditModeData->arrows)
            EXPECT_EQ(arrow, 0u);
    }
    EditModeSetManipulatorMode(1);
    EditModePreUpdate();
    // Each arrow's model points along +X; placed, each points along its own axis.
    for (int i = 0; i < EDIT_MODE_ARROW_COUNT; i++)
    {
        const Structure* pArrow = StructureTryToGet(gpEditModeData->arrows[i]);
        ASSERT_NE(pArrow, nullptr);
        Vec3 pointing;
        QuatAxisX(&pointing, pArrow->place.rotation);
        EXPECT_TRUE(TestNear(pointing, Vec3{i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f}, 0.001f))
            << "arrow " << i;
    }
    StructureID arrowX = gpEditModeData->arrows[0];

    // The highlight sits on the arrow; emptying the selection takes the arrows down, and the
    // highlight's next change leaves the gone arrow alone.
    gMouse = ScreenOf(Vec3{2.5f, 0.0f, 0.0f});
    EditModeRender();
    EXPECT_EQ(gpEditModeData->idHighlighted, arrowX);
    Press(Vec2{5.0f, 5.0f});
    Release();
    EditModePreUpdate();
    EXPECT_EQ(StructureTryToGet(arrowX), nullptr);
    // A new structure may take the arrow's pool slot; its flag must stay as it was made.
    StructureID other = StructureCreate(AssetPtrFromPath("res/box.structure", ASSET_TYPE_STRUCTURE),
                                        WorldPlace{(int32_t)mGame.mCurrentWorld, QUAT_IDENTITY, Vec3{40, 0, 40}});
    StructureSetFlag(other, STRUCTURE_FLAG_HIGHLIGHT, true);
    gMouse = Vec2{5.0f, 5.0f};
    EditModeRender();
    EXPECT_EQ(gpEditModeData->idHighlighted, 0u);
    EXPECT_TRUE(StructureTestFlag(StructureGet(other), STRUCTURE_FLAG_HIGHLIGHT));
}

TEST_F(EditModeTest, DroppingANameTakenInAnyCaseCountsOnFromTwo)
{
    // The dropped asset's name is its path without the extension.
    StartWorld(Marker("RES/BOX", "0 0 6"));
    XAsset* pBox = AssetPtrFromPath("res/box.structure", ASSET_TYPE_STRUCTURE);
    gMouse = ScreenOf(Vec3{-4, 0, -2});
    EditModeDrop(pBox);
    gMouse = ScreenOf(Vec3{4, 0, -2});
    EditModeDrop(pBox);
    EXPECT_EQ(SourceMarkerCount(), 3);
    StructureID second = Shown("res/box-2"), third = Shown("res/box-3");
    ASSERT_NE(second, 0u);
    ASSERT_NE(third, 0u);
    EXPECT_NEAR(At(second).x, -4.0f, 0.05f);
    EXPECT_NEAR(At(third).x, 4.0f, 0.05f);
    EXPECT_EQ(SourcePosition("res/box-2"), "-4 0 -2");
}

TEST_F(EditModeTest, DeleteRemovesTheSelectedMarkersFromTheSourceAndTheirStructures)
{
    StartWorld(Marker("a", "-3 0 0") + Marker("b", "3 0 0"));
    StructureID a = Shown("a");
    InputData del = {};
    del.mType = INPUT_KEY_DOWN;
    del.mKey = EDIT_MODE_DELETE_KEY;
    // Nothing selected: nothing happens.
    EditModeHandleInput(&del);
    EXPECT_EQ(SourceMarkerCount(), 2);
    Press(FaceOf(a));
    Release();
    gpEditModeData->idHighlighted = a;
    EditModeHandleInput(&del);
    EXPECT_EQ(SourceMarkerCount(), 1);
    EXPECT_EQ(SourcePosition("a"), "");
    EXPECT_NE(SourcePosition("b"), "");
    EXPECT_EQ(StructureTryToGet(a), nullptr);
    EXPECT_EQ(gpEditModeData->idHighlighted, 0u);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(EditModeTest, AMoveInsideATurnedAndShiftedSetWritesTheMarkersOwnPlace)
{
    // The set stands at (10, 0, 0) turned a quarter about Y; the marker at (2, 0, 0) inside it.
    StartWorld(Marker("a", "2 0 0"), "<position>10 0 0</position><rotation>1.5707964 0 0</rotation>");
    StructureID a = Shown("a");
    Vec3 before = At(a);
    Press(FaceOf(a));
    MoveMouse(ScreenOf(before + Vec3{1.0f, 1.0f, -1.0f}));
    Release();
    Vec3 after = At(a);
    ASSERT_FALSE(TestNear(after, before));
    // Made again from its recompiled source, the marker stands where it was dragged.
    const WorldPlace place = DataArrayGet(MarkerSetGetDataArray(), mMarkerSet)->place;
    MarkerSetCreate(MarkerSetAsset(), place.idWorld, place);
    StructureID again = 0;
    Structure* pStructure = nullptr;
    while (IterateNext(StructureGetDataArray(), &pStructure))
    {
        const EditModeStructure* pEntry = gpEditModeData->markers.Find(StructureGetId(pStructure));
        if (pEntry != nullptr && pEntry->markerName == "a" && StructureGetId(pStructure) != a)
            again = StructureGetId(pStructure);
    }
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(TestNear(At(again), after, 0.001f));
}

TEST_F(EditModeTest, OnlyPickableStructuresArePickedAndTheNearestDecides)
{
    StartWorld(Marker("front", "0 0 0") + Marker("back", "0 0 4"));
    StructureID front = Shown("front"), back = Shown("back");
    Vec2 both = FaceOf(front);
    Press(both);
    Release();
    EXPECT_EQ(Selection(), std::vector<StructureID>{front});
    // The group of the front one cannot be picked: no pick at all, not the one behind.
    EditModeSetLayoutFilter(0, LAYOUT_SELECTABLE, false);
    Press(both);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(gpEditModeData->dragState, EDIT_DRAG_BOX);
    // Seen past the front one's right edge, the back one is picked.
    Release();
    EditModeSetLayoutFilter(0, LAYOUT_SELECTABLE, true);
    Press(ScreenOf(At(back) + Vec3{0.9f, 1.9f, -1.0f}));
    EXPECT_EQ(Selection(), std::vector<StructureID>{back});
}

} // namespace

namespace
{

using EditorControlsTest = EditModeTest;

const char* const kWalker = R"(<flanim><fps>20</fps><frcnt>4</frcnt>
<actLst><act><name>walk</name><start>0</start><end>1</end></act><act><name>run</name><start>2</start><end>3</end></act></actLst>
<l><n>body</n><v><f><p>10 20</p></f><f></f><f></f><f></f></v></l>
<l><n>eyelids closed</n><v><f><p>0 0</p></f></v></l>
<l><n>world locator</n><v><f><p>0 40</p></f></v></l>
</flanim>)";

TEST_F(EditorControlsTest, PitchStopsAtStraightUpOrDownAndYawWrapsIntoOneTurn)
{
    const struct
    {
        const char* label;
        float yaw, pitch;
        float expectedYaw, expectedPitch;
    } kCases[] = {
        {"within", 1.0f, 0.5f, 1.0f, 0.5f},
        {"past straight down", 0.0f, 3.0f, 0.0f, HALF_PI},
        {"past straight up", 0.0f, -3.0f, 0.0f, -HALF_PI},
        {"more than a turn", 7.0f, 0.0f, 7.0f - TWO_PI, 0.0f},
        {"below zero", -1.0f, 0.0f, TWO_PI - 1.0f, 0.0f},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.label);
        EditorControlsSetMode(EDITOR_CONTROLS_FLY);
        EditorControlsSetFlyCamera(Vec3{0, 0, 0}, test.yaw, test.pitch, 0.0f);
        EditorControlsUpdate(CameraGet());
        EXPECT_NEAR(EditorControlsGetState()->yaw, test.expectedYaw, 0.0001f);
        EXPECT_NEAR(EditorControlsGetState()->pitch, test.expectedPitch, 0.0001f);
    }
}

// A world opened in the program after a structure was viewed (and orbited) is laid out with the
// flying camera again: a drag moves its marker.
TEST_F(EditorControlsTest, AWorldOpenedAfterAViewedStructureIsEditedWithTheFlyingCamera)
{
    StartWorld(Marker("a", "0 0 0"));
    StructureID a = Shown("a");
    ASSERT_NE(a, 0u);
    EditorControlsInitOrbit();
    EditorControlsInitFly();
    EXPECT_EQ(EditorControlsGetMode(), EDITOR_CONTROLS_FLY);
    LookFrom(Vec3{0, 12, -24}, Vec3{0, 0, 0});
    Vec3 before = At(a);
    Press(FaceOf(a));
    MoveMouse(ScreenOf(before + Vec3{1.0f, 1.0f, -1.0f}));
    Release();
    EXPECT_GT(std::fabs(At(a).x - before.x), 0.5f) << "the drag moved nothing";
}

TEST_F(EditorControlsTest, TheWheelNeverBringsTheOrbitNearerThanOne)
{
    EditorControlsInitOrbit();
    EXPECT_EQ(EditorControlsGetMode(), EDITOR_CONTROLS_ORBIT);
    InputData wheel = {};
    wheel.mType = INPUT_WHEEL;
    wheel.mWheelDelta = 120;
    float last = Dist(EditorControlsGetState()->eye, EditorControlsGetState()->target);
    for (int notch = 0; notch < 40; notch++)
    {
        EditorControlsInputHandle(&wheel);
        float distance = Dist(EditorControlsGetState()->eye, EditorControlsGetState()->target);
        EXPECT_LE(distance, last + 0.0001f);
        EXPECT_GE(distance, 1.0f - 0.0001f);
        last = distance;
    }
    EXPECT_NEAR(last, 1.0f, 0.0001f);
    wheel.mWheelDelta = -120;
    EditorControlsInputHandle(&wheel);
    EXPECT_GT(Dist(EditorControlsGetState()->eye, EditorControlsGetState()->target), 1.0f);
}

TEST_F(EditorControlsTest, ActionKeysWrapBothWaysAndSpaceClearsThePreview)
{
    WriteFile("res/fx/walker.anim.xml", kWalker);
    XAsset* pWalker = AssetPtrFromPath("res/fx/walker.flanim", ASSET_TYPE_FLANIM);
    InputData key = {};
    key.mType = INPUT_CHAR;
    // Without a preview flanim the action keys do nothing.
    EditorControlsInitPreview2D(pWalker);
    key.mKey = 'a';
    EditorControlsInputHandle(&key);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 0);

    EditorPreviewStart();
    FlanimInstance* pFlanim = FlanimTryToGet(EditorControlsGetState()->idPreviewFlanim);
    ASSERT_NE(pFlanim, nullptr);
    EXPECT_TRUE(FlanimIsPlayingAction(pFlanim, "walk"));
    EXPECT_EQ(pFlanim->mpLayerStates[1].mDrawGroup, 1);   // the eyelids are drawn apart
    const struct
    {
        int character;
        const char* expected;
    } kSteps[] = {{'a', "run"}, {'a', "walk"}, {'A', "run"}, {'A', "walk"}};
    for (const auto& step : kSteps)
    {
        key.mKey = step.character;
        EditorControlsInputHandle(&key);
        EXPECT_TRUE(FlanimIsPlayingAction(pFlanim, step.expected)) << (char)step.character << " " << step.expected;
    }
    float stepBefore = pFlanim->mStep;
    key.mKey = '+';
    EditorControlsInputHandle(&key);
    EXPECT_FLOAT_EQ(pFlanim->mStep, stepBefore * 1.25f);

    InputData click = {};
    click.mType = INPUT_LBUTTON_DOWN;
    click.mPos = Vec2{300, 200};
    EditorControlsInputHandle(&click);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 2);
    key.mKey = ' ';
    EditorControlsInputHandle(&key);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 0);
    EXPECT_EQ(ParticleGetDataArray()->mUsedCount, 0);
}

// A flanim of one quad of res/fx/dot.texture, corners given per frame, beside a layer without an
// image far off, with its locator at (0, 40).
std::string QuadFlanim(const std::vector<RectF>& frames)
{
    std::string vertices;
    for (int corner = 0; corner < 4; corner++)
    {
        vertices += "<v>";
        for (const RectF& r : frames)
            vertices += "<f><p>" + std::to_string((corner & 1) ? r.x1 : r.x0) + " " +
                        std::to_string((corner & 2) ? r.y1 : r.y0) + "</p><i>res/fx/dot.texture</i></f>";
        vertices += "</v>";
    }
    return "<flanim><fps>20</fps><frcnt>" + std::to_string(frames.size()) +
           "</frcnt><actLst><act><name>idle</name><start>0</start><end>" + std::to_string(frames.size() - 1) +
           "</end></act></actLst><l><n>body</n><q>0 1 2 3</q>" + vertices +
           "</l><l><n>marker</n><v><f><p>-5000 -5000</p></f></v></l>"
           "<l><n>world locator</n><v><f><p>0 40</p></f></v></l></flanim>";
}

// The viewer frames the first flanim: every frame of its first action lies inside the picture
// and below the text, however far it reaches from its locator; one that fits keeps its size.
TEST_F(EditorControlsTest, APreviewedFlanimStartsFramedInThePictureBelowTheText)
{
    gAppInterfaceEditMode.mWidth = 1024;
    gAppInterfaceEditMode.mHeight = 768;
    std::filesystem::create_directories(TreePath("res/fx"));
    TestWriteBytes(TreePath("res/fx/dot.png"), TestPngFile(TEST_PNG_RGB, 4, 4).bytes);
    const struct
    {
        const char* label;
        std::vector<RectF> frames;
        bool scaled;
    } kCases[] = {
        {"standing above its feet", {{-60, -180, 60, 40}, {-60, -200, 70, 40}}, false},
        {"taller than the picture", {{-50, -900, 50, 40}, {-50, -1000, 50, 40}}, true},
        {"wider than the picture", {{-1500, -10, 1500, 10}, {-1500, -10, 1500, 10}}, true},
        {"far from its locator", {{2000, 3000, 2100, 3100}, {2000, 3000, 2100, 3100}}, false},
    };
    int n = 0;
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.label);
        std::string path = "res/fx/framed" + std::to_string(n++);
        WriteFile(path + ".anim.xml", QuadFlanim(test.frames));
        EditorControlsInitPreview2D(AssetPtrFromPath((path + ".flanim").c_str(), ASSET_TYPE_FLANIM));
        EditorPreviewStart();
        FlanimInstance* pFlanim = FlanimTryToGet(EditorControlsGetState()->idPreviewFlanim);
        ASSERT_NE(pFlanim, nullptr);
        const Mat4& m = pFlanim->mMatrix;
        EXPECT_EQ(m.m11 < 1.0f, test.scaled) << m.m11;
        EXPECT_FLOAT_EQ(m.m11, m.m22);
        RectF frame = EditorPreviewFrame();
        EXPECT_GE(frame.x0, 0.0f);
        EXPECT_GE(frame.y0, EDITOR_OVERLAY_SECOND_LINE_Y);
        EXPECT_LE(frame.x1, 1024.0f);
        EXPECT_LE(frame.y1, 768.0f);
        bool touches[4] = {};
        for (const RectF& r : test.frames)
        {
            RectF drawn = {m.m14 + m.m11 * r.x0, m.m24 + m.m22 * (r.y0 - 40.0f), m.m14 + m.m11 * r.x1,
                           m.m24 + m.m22 * (r.y1 - 40.0f)};
            EXPECT_GE(drawn.x0, frame.x0 - 0.01f);
            EXPECT_GE(drawn.y0, frame.y0 - 0.01f);
            EXPECT_LE(drawn.x1, frame.x1 + 0.01f);
            EXPECT_LE(drawn.y1, frame.y1 + 0.01f);
            touches[0] |= std::fabs(drawn.x0 - frame.x0) < 0.01f;
            touches[1] |= std::fabs(drawn.y0 - frame.y0) < 0.01f;
            touches[2] |= std::fabs(drawn.x1 - frame.x1) < 0.01f;
            touches[3] |= std::fabs(drawn.y1 - frame.y1) < 0.01f;
        }
        // Scaled down, it fills the frame one way; it is never made smaller than that.
        if (test.scaled)
        {
            EXPECT_TRUE((touches[0] && touches[2]) || (touches[1] && touches[3]));
        }
        EditorPreviewClear();
    }
}

} // namespace
