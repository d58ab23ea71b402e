// What objects draw, read back from the window: the health bar's slots over solid-colour strips
// (each slot's pixel is its cell's colour), and a combat scene drawn from the shipped content,
// kept as shots/combat_core.png.
#include "ObjectScene.h"

#include "code/Board.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/HealthBar.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/ObjectDraw.h"
#include "support/Shots.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

constexpr int CELL = 10;   // the strips' cells are 10 × 10 pixels
constexpr ColorRgbaI CLEAR = {0, 0, 0, 255};
constexpr ColorRgbaI BACK = {60, 60, 60, 255};
constexpr ColorRgbaI ICON = {255, 0, 255, 255};

std::vector<ColorRgbaI> Cells(int count, ColorRgbaI (*colorOf)(int))
{
    std::vector<ColorRgbaI> cells;
    for (int k = 0; k < count; k++)
        cells.push_back(colorOf(k));
    return cells;
}
ColorRgbaI HeartCell(int k) { return ColorRgbaI{(uint8_t)(30 + 25 * k), 200, (uint8_t)(220 - 25 * k), 255}; }
ColorRgbaI PoisonCell(int k) { return ColorRgbaI{200, (uint8_t)(30 + 25 * k), (uint8_t)(220 - 25 * k), 255}; }
ColorRgbaI ArmorCell(int k) { return ColorRgbaI{(uint8_t)(30 + 22 * k), (uint8_t)(220 - 22 * k), 40, 255}; }

std::string Describe(ColorRgbaI c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ObjectSceneBars : public ObjectScene
{
protected:
    void SetUp() override
    {
        ObjectScene::SetUp();
        if (IsSkipped())
            return;
        WriteStrip("health_bar_hearts2", CELL, CELL, Cells(HEART_STRIP_FRAMES, HeartCell));
        WriteStrip("health_bar_hearts_poisoned", CELL, CELL, Cells(HEART_STRIP_FRAMES, PoisonCell));
        WriteStrip("health_bar_armor", CELL, CELL, Cells(ARMOR_STRIP_FRAMES, ArmorCell));
        WriteStrip("ui/resource_bar_back", 80, 16, {BACK});
        WriteStrip("ui/buff_armor_decreased", 20, 20, {ICON});
        ASSERT_TRUE(Start());
    }

    // The middle of the part of slot i that the next slot leaves uncovered, on the screen.
    static Vec2 SlotPoint(const GameObject* pObject, int index)
    {
        int slots = pObject->mHealthTotal / HEALTH_PER_HEART + pObject->mArmorTotal;
        float spacing = HealthBarHeartPos(slots, 1).x - HealthBarHeartPos(slots, 0).x;
        float shown = spacing > 0.0f ? std::min(spacing, (float)CELL) : (float)CELL;
        Vec2 local = HealthBarGetHeartPos(pObject, index) + Vec2{shown * 0.5f, CELL * 0.5f};
        return Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pObject), local);
    }
};

struct BarCase
{
    const char* mName;
    int mType;
    int mHearts;
    int mHealth;
    int mArmorTotal;
    int mArmor;
    bool mPoisoned;
    std::vector<int> mCells;   // the cell each slot shows, health first; the rest show cell 0
};

TEST_F(ObjectSceneBars, EachSlotShowsItsCellsColour)
{
    const BarCase cases[] = {
        {"one slot at health 2: an eighth", GO_ORC, 1, 2, 0, 0, false, {1}},
        {"one slot at health 6", GO_ORC, 1, 6, 0, 0, false, {2}},
        {"thirty slots: two rows of fifteen, 5 apart", GO_ORC, 30, 29 * 24 + 12, 0, 0, false,
         std::vector<int>(29, 8)},
        {"128 slots: eight rows of 17, 4 apart", GO_SCARECROW, 128, 100 * 24 + 3, 0, 0, false,
         std::vector<int>(100, 8)},
        {"armour after the hearts", GO_ORC, 2, 30, 3, 2, false, {8, 2, 8, 8, 0}},
        {"poisoned hearts", GO_ORC, 3, 60, 0, 0, true, {8, 8, 4}},
    };
    for (const BarCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GameObject* pObject = Monster(c.mType, Cell(2, 1), c.mHearts);
        pObject->mHealth = c.mHealth;
        pObject->mArmorTotal = c.mArmorTotal;
        pObject->mArmor = c.mArmor;
        if (c.mPoisoned)
            BuffApply(pObject, BUFF_POISON, 2);
        std::vector<int> cells = c.mCells;
        if (c.mHearts == 30)
            cells.push_back(4);
        if (c.mHearts == 128)
            cells.push_back(1);
        cells.resize((size_t)(c.mHearts + c.mArmorTotal), 0);
        ScenePixels pixels = Frame(CLEAR, [&] { pObject->HealthBarDraw(); });
        for (int i = 0; i < (int)cells.size(); i++)
        {
            Vec2 point = SlotPoint(pObject, i);
            ASSERT_TRUE(pixels.Contains(point)) << "slot " << i << " off the screen";
            bool heart = i < c.mHearts;
            ColorRgbaI expected = !heart ? ArmorCell(cells[i]) : c.mPoisoned ? PoisonCell(cells[i]) : HeartCell(cells[i]);
            ColorRgbaI seen = pixels.At(point);
            EXPECT_TRUE(SceneColorNear(seen, expected))
                << "slot " << i << ": " << Describe(seen) << ", cell " << cells[i] << " is " << Describe(expected);
        }
        gBoard->ClearAllObjects();
    }
}

// The back shows around the slots; a weakened fighter's icon sits beside the bar, after the
// poison (which has none) in its buff list.
TEST_F(ObjectSceneBars, TheBackAndBuffIconsShowBesideTheSlots)
{
    GameObject* pOrc = Monster(GO_ORC, Cell(2, 1), 3);
    BuffApply(pOrc, BUFF_POISON, 2);
    BuffApply(pOrc, BUFF_WEAKEN, 2);
    ScenePixels pixels = Frame(CLEAR, [&] { pOrc->HealthBarDraw(); });
    Mat3 bar = GameObjectGetHealthBarMatrix(pOrc);
    Vec2 icon = Mat3TransformPoint2D(bar, HealthBarGetHeartPos(pOrc, 0) + Vec2{45.0f + 28.0f, -11.0f});
    ASSERT_TRUE(pixels.Contains(icon));
    EXPECT_TRUE(SceneColorNear(pixels.At(icon), ICON)) << Describe(pixels.At(icon));
    // Nothing is drawn where the first icon would go without the poison before it.
    Vec2 unused = Mat3TransformPoint2D(bar, HealthBarGetHeartPos(pOrc, 0) + Vec2{45.0f, -11.0f});
    EXPECT_FALSE(SceneColorNear(pixels.At(unused), ICON));
    // The back's middle row, past the slots: the back is 80 wide, centred on the bar's x.
    Vec2 back = Mat3TransformPoint2D(bar, Vec2{-35.0f, -16.0f + 2.0f});
    EXPECT_TRUE(SceneColorNear(pixels.At(back), BACK)) << Describe(pixels.At(back));
}

} // namespace
