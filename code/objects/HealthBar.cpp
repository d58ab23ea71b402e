/*
 * Turns health, armour and buffs into sprites over a fighter. GameObject::HealthBarDraw builds one
 * frame matrix that cancels the object's scale and passes it to the slots, the buff icons and the
 * attachments. Slot numbers run through the hearts and then the armour, and both the position and
 * the strip frame functions rely on that order.
 */
#include "HealthBar.h"

#include "Buffs.h"
#include "GameObject.h"
#include "GameObjectTypes.h"

#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/Mat4.h"
#include "math/Rect.h"
#include "render/Alignment.h"
#include "render/Attachment.h"
#include "render/Sprite.h"
#include "render/Texture.h"

constexpr Vec2 HEALTH_BAR_ANCHOR_DEFAULT = {0.0f, -128.0f};
constexpr Vec2 HEALTH_BAR_BACK_POS = {0.0f, -8.0f};
constexpr int HEART_ROW_HEIGHT = 12;
constexpr int HEART_SPACING_FEW = 11;          // up to 6 slots a row
constexpr int HEART_SPACING_WIDTH = 75;        // more share this width
constexpr int HEART_FEW_PER_ROW = 6;
constexpr int ARMOR_PER_HEART = 1;
constexpr float BUFF_ICON_SCALE = 0.8f;
constexpr Vec2 BUFF_ICON_POS = {45.0f, -11.0f};
constexpr float BUFF_ICON_STEP = 28.0f;

// The rows rule: up to 28 slots a row, then 2, 3 or 4 rows of equal length.
struct HeartRows
{
    int rows;
    int perRow;
};

static void sSplitRows(HeartRows* pLayout, int rows, int limit, int slotCount)
{
    // Callers go from the highest limit to the lowest, so the first split that applies leaves rows
    // too short for the later ones: 100 slots become 4 rows of 25, and 25 is under both 56 and 28.
    if (pLayout->perRow <= limit)
        return;
    pLayout->rows = rows;
    int even = pLayout->perRow / rows;
    // Rounds up when the slots don't divide evenly: 31 slots in 2 rows give 16 a row, and the last
    // row is shorter.
    pLayout->perRow = even + (rows * even < slotCount ? 1 : 0);
}

Vec2 HealthBarHeartPos(int slotCount, int index)
{
    // slotCount must be at least 1, because the index is divided by the row length below.
    HeartRows layout = {1, slotCount};
    sSplitRows(&layout, 4, 84, slotCount);
    sSplitRows(&layout, 3, 56, slotCount);
    sSplitRows(&layout, 2, 28, slotCount);
    // For example, 30 slots make 2 rows of 15, spaced 75 / 15 = 5 apart, with the origin at (-37,
    // -25), so the lower row ends just above the frame's zero line.
    int spacing = layout.perRow <= HEART_FEW_PER_ROW ? HEART_SPACING_FEW : HEART_SPACING_WIDTH / layout.perRow;
    Vec2 origin = {(float)(-(layout.perRow * spacing) / 2), (float)(-HEART_ROW_HEIGHT * layout.rows - 1)};
    return origin + Vec2{(float)(index % layout.perRow * spacing), (float)(index / layout.perRow * HEART_ROW_HEIGHT)};
}

Vec2 HealthBarGetHeartPos(const GameObject* pObject, int index)
{
    return HealthBarHeartPos(pObject->mHealthTotal / HEALTH_PER_HEART + pObject->mArmorTotal, index);
}

Mat3 GameObjectGetHealthBarMatrix(const GameObject* pObject)
{
    const auto anchorOf = GameObjectTypeGet(pObject->mObjectType).mHealthBarAnchor;
    Vec2 anchor = (anchorOf != nullptr ? anchorOf(pObject) : HEALTH_BAR_ANCHOR_DEFAULT) * HEALTH_BAR_SCALE;
    // Dividing by the object's scale keeps the bar's size constant; the anchor is not divided, so
    // its distance still follows the object's scale. mScale must not be zero.
    float scale = HEALTH_BAR_SCALE / pObject->mScale;
    Mat3 frame;
    pObject->GetObjectToScreenMatrix(&frame);
    Mat3 local;
    Mat3FromTranslationScale(&local, anchor.x, anchor.y, scale, scale);
    Mat3 bar;
    return *Mat3Multiply(&bar, frame, local);
}

// Health slots show whole hearts, then the eighths of the last one (at least one while any
// health is left); armour slots are full or empty.
int HealthBarHeartFrame(const GameObject* pObject, int index)
{
    int hearts = pObject->mHealthTotal / HEALTH_PER_HEART;
    if (index >= hearts)
        return index < hearts + pObject->mArmor ? HEART_FRAME_FULL : 0;
    int full = pObject->mHealth / HEALTH_PER_HEART;
    if (index < full)
        return HEART_FRAME_FULL;
    if (index > full)
        return 0;
    // Integer division rounds down, so half a heart gives frame 4. The minimum of one eighth
    // applies to the first heart alone.
    int eighths = (pObject->mHealth - full * HEALTH_PER_HEART) * HEART_FRAME_FULL / HEALTH_PER_HEART;
    return (eighths == 0 && full == 0 && pObject->mHealth > 0) ? 1 : eighths;
}

static void sDrawSlot(const GameObject* pObject, const Mat3& frame, int index, int hearts)
{
    bool isHeart = index < hearts;
    XAsset* pStrip = !isHeart ? gTex_health_bar_armor
                     : BuffHas(pObject, BUFF_POISON) ? gTex_health_bar_hearts_poisoned
                                                    : gTex_health_bar_hearts2;
    int frames = isHeart ? HEART_STRIP_FRAMES : ARMOR_STRIP_FRAMES;
    RectF source;
    TextureSourceRectFromStrip(&source, pStrip, HealthBarHeartFrame(pObject, index), 0, frames, 1);
    Vec2 at = HealthBarGetHeartPos(pObject, index);
    SpriteDrawParentedSubRect(pStrip, frame, at.x, at.y, source, gSpriteColorDefault);
}

static void sDrawBuffIcons(const GameObject* pObject, const Mat3& frame)
{
    Vec2 first = HealthBarGetHeartPos(pObject, 0) + BUFF_ICON_POS;
    for (int j = 0; j < pObject->mNumBuffs; j++)
    {
        XAsset* pIcon = BuffGetImage(pObject->mBuffs[j].mType);
        if (pIcon == nullptr)
            continue;
        // The place follows the buff's index, so a buff without an icon leaves a gap.
        Vec2 centre = first + Vec2{BUFF_ICON_STEP * (float)j, 0.0f};
        Vec2 topLeft = centre - TextureGetSize(pIcon) * 0.5f;
        SpriteDrawParentedScaledCentered(pIcon, frame, topLeft.x, topLeft.y, BUFF_ICON_SCALE, BUFF_ICON_SCALE,
                                         gSpriteColorDefault);
    }
}

void GameObject::HealthBarDraw()
{
    if (mState == GOSTATE_DEATH || mState == GOSTATE_SUMMONED)
        return;
    Mat3 frame = GameObjectGetHealthBarMatrix(this);
    XASSERT((mHealthTotal % HEALTH_PER_HEART) == 0);
    XASSERT_CHECK((mArmorTotal % ARMOR_PER_HEART) == 0, "(mArmorTotal % armorPerHeart) == 0", "");
    Vec2 back = HEALTH_BAR_BACK_POS;
    // A rectangle of no size makes the centre alignment put the sprite's middle on that point.
    SpriteDrawParentedAligned(gTex_ui_resource_bar_back, frame, RectF{back.x, back.y, back.x, back.y}, TA_CENTER);
    int hearts = mHealthTotal / HEALTH_PER_HEART;
    for (int i = 0; i < hearts + mArmorTotal; i++)
        sDrawSlot(this, frame, i, hearts);
    sDrawBuffIcons(this, frame);
    Mat4 barFrame;
    AttachmentDrawAll(&mAttachments[2], *Mat4FromMat3(&barFrame, frame));
}
