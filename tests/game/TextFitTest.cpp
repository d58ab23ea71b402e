// Every text the game draws in a fixed place, measured in the font it ships with against the box
// the place gives it: a one-line text must not run wider than its box, a wrapped text must not
// need more lines than its box holds (the wrapper drops what does not fit). The texts come from
// the game's own tables, so a new kid, item or affix is measured as soon as it exists.
//
// To add a place: one row in Places() with the font (or style table), the box and the texts.
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/screens/InventoryActions.h"
#include "code/screens/InventoryDraw.h"
#include "code/screens/ItemCard.h"
#include "code/screens/KnightCard.h"
#include "core/XString.h"
#include "render/Font.h"
#include "render/TextWrap.h"
#include "render/Texture.h"
#include "support/GameFixture.h"
#include "support/PictureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A place on screen and what may be written there.
struct TextPlace
{
    TextPlace(std::string name, XAsset* pFont, const FancyStyle* pStyles, float width, float height = 0.0f,
              float scale = 1.0f, std::vector<std::string> texts = {})
        : mName(std::move(name)), mpFont(pFont), mpStyles(pStyles), mWidth(width), mHeight(height), mScale(scale),
          mTexts(std::move(texts))
    {
    }

    std::string mName;
    XAsset* mpFont = nullptr;               // plain text in one font
    const FancyStyle* mpStyles = nullptr;   // or marked-up text, in a style table
    float mWidth = 0.0f;
    float mHeight = 0.0f;                   // 0: one line, measured across
    float mScale = 1.0f;
    std::vector<std::string> mTexts;
    // A place that lays its text out its own way measures it so; empty: by the font or styles.
    std::function<float(const std::string&)> mMeasure;
};

// Deep enough for every affix.
constexpr int ITEM_LEVEL_MAX = 1000;
// The five kids' knight types.
const int kKnightTypes[] = {1, 2, 3, 4, 5};

// Knight card front: the name band of the card picture (x 25..272 of its 298).
constexpr float KNIGHT_NAME_WIDTH = 240.0f;
// Knight card back: its rows are 25 in from each side of the back's picture; their heights are
// the row offsets of the card's back, the last row reaching 20 above the picture's bottom.
constexpr float KNIGHT_BACK_SIDES = 50.0f;
constexpr float KNIGHT_BACK_STORY = 130.0f;
constexpr float KNIGHT_BACK_SPECIAL = 100.0f;
constexpr float KNIGHT_BACK_QUOTE_TOP = 500.0f;
constexpr float KNIGHT_BACK_QUOTE_BOTTOM = 20.0f;
// Item card front: the name band (x 26..280 of the 320 picture, less a margin), and the
// description box, whose lower part the BUY, EQUIP and SELL buttons cover (they start 57 below
// the card's centre, the box 35 above it); a long text shrinks, down to a least scale, to clear them.
constexpr float ITEM_NAME_WIDTH = 270.0f;
constexpr float ITEM_TEXT_WIDTH = 168.0f;
constexpr float ITEM_TEXT_HEIGHT = 35.0f + 57.0f;
// Item card back: the almanac text from 130 above the centre down to the price line 125 below,
// from 210 left of the centre; the price ends 225 right of it.
constexpr float ITEM_BACK_WIDTH = 430.0f;
constexpr float ITEM_BACK_HEIGHT = 130.0f + 125.0f;
constexpr float ITEM_BACK_LEFT = 210.0f;
constexpr float ITEM_BACK_RIGHT = 225.0f;
constexpr float ITEM_BACK_TOP = 130.0f;
constexpr float ITEM_BACK_PRICE = 125.0f;
// The candy and mana banks (152 x 56): the count is centred on the white field right of the icon.
constexpr float BANK_COUNT_WIDTH = 60.0f;
// A kid button's label: across its face (96 wide), clear of the shine along its left edge (16 in)
// and as far from the right edge.
constexpr float KID_LABEL_WIDTH = 96.0f - 2.0f * 16.0f;
// The chest's panel (430 wide) less its frame.
constexpr float CHEST_HEADING_WIDTH = 430.0f - 40.0f;

class TextFitTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The fonts and the pictures the style tables put inline.
        fs::path root = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
        for (const char* folder : {"res/font", "res/ui", "res/inventory", "res/gohome"})
            fs::copy(root / folder, mFolder.Path() / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // An item of the type with the affixes, as a slot holds it.
    static GorbItem Item(int type, std::vector<int> affixes = {})
    {
        GorbItem item = {};
        item.mGorbType = type;
        item.mQuality = affixes.empty() ? GORB_QUALITY_PLAIN : 3 + (int)affixes.size();
        item.mNumAffixes = (int)affixes.size();
        for (size_t i = 0; i < affixes.size() && i < (size_t)MAX_GORB_AFFIXES; i++)
            item.mAffixes[i] = affixes[i];
        return item;
    }

    // Every item a slot can hold that has a name, plain and, when the drops give it affixes,
    // with each affix and each pair it may carry.
    static std::vector<GorbItem> Items()
    {
        std::vector<GorbItem> items;
        for (int type = 0; type <= MAX_GORB_TYPE; type++)
        {
            GorbItem plain = Item(type);
            if (GorbGetName(&plain).IsEmpty())
                continue;
            items.push_back(plain);
            if (GorbRollQuality(type, ITEM_LEVEL_MAX) == GORB_QUALITY_PLAIN)
                continue;
            std::vector<int> ids;
            for (int id = 1; id < NUM_GORB_AFFIX_DEFS; id++)
            {
                if (GorbAffixDefGet(id)->mFlags == 0 && ItemCanHaveAffix(type, id))
                    ids.push_back(id);
            }
            EXPECT_EQ(GorbQualityNumAffixes(5), 2) << "the pairs below are the most an item carries";
            for (size_t a = 0; a < ids.size(); a++)
            {
                items.push_back(Item(type, {ids[a]}));
                for (size_t b = a + 1; b < ids.size(); b++)
                    items.push_back(Item(type, {ids[a], ids[b]}));
            }
        }
        return items;
    }

    std::vector<TextPlace> Places()
    {
        std::vector<TextPlace> places;
        const Vec2 back = TextureGetSize(gTex_inventory_character_flipped_back);
        const float backWidth = back.x - KNIGHT_BACK_SIDES;
        TextPlace knightName{"knight card name", gFnt_font_empireofdirt44nooutline, nullptr, KNIGHT_NAME_WIDTH};
        TextPlace backName{"knight card back: name", gFnt_font_empireofdirt44nooutline, nullptr, backWidth};
        TextPlace story{"knight card back: story", gFnt_font_manatee12nooutline, nullptr, backWidth,
                        KNIGHT_BACK_STORY};
        TextPlace gear{"knight card back: gear line", gFnt_font_manatee12nooutline, nullptr, backWidth};
        TextPlace special{"knight card back: special", nullptr, gInvTextStyles, backWidth,
                          KNIGHT_BACK_SPECIAL};
        // The quote stands above its attribution, one line of the name in the same row.
        TextPlace kidLabel{"kid button label", gFnt_font_manatee12nooutline, nullptr, KID_LABEL_WIDTH, 0.0f, 1.0f,
                           {"Swing", "Charge", "Pass"}};
        TextPlace quote{"knight card back: quote", gFnt_font_flavor, nullptr, backWidth,
                        back.y - KNIGHT_BACK_QUOTE_BOTTOM - KNIGHT_BACK_QUOTE_TOP -
                            FontGetHeight(gFnt_font_manatee12nooutline)};
        for (int knightType : kKnightTypes)
        {
            const KidDef* pKid = KidDefGet(knightType);
            knightName.mTexts.push_back(pKid->mFullName);
            backName.mTexts.push_back(pKid->mFullName);
            story.mTexts.push_back(pKid->mBiography);
            gear.mTexts.push_back(XStringFormat("%s uses %s", pKid->mShortName, ArmorTypeString(pKid->mArmorType)).CStr());
            gear.mTexts.push_back(
                XStringFormat("%s uses %s", pKid->mShortName, WeaponTypeString(pKid->mWeaponType)).CStr());
            special.mTexts.push_back(
                XStringFormat("{bonus_title}%s:{normal} %s", pKid->mSpecialName, pKid->mSpecialDescription).CStr());
            kidLabel.mTexts.push_back(pKid->mSpecialName);
            if (pKid->mQuote != nullptr)
                quote.mTexts.push_back(pKid->mQuote);
        }
        places.insert(places.end(), {knightName, backName, story, gear, special, kidLabel, quote});

        TextPlace itemName{"item card name", gFnt_font_empireofdirt36nooutline, nullptr, ITEM_NAME_WIDTH};
        TextPlace itemNameScaled = itemName;
        itemNameScaled.mName += " (scaled)";
        TextPlace front{"item card front", nullptr, gInvTextStyles, ITEM_TEXT_WIDTH, ITEM_TEXT_HEIGHT};
        front.mMeasure = [](const std::string& text) {
            return ItemCardFrontTextHeight(text.c_str(), ItemCardFrontTextScale(text.c_str()));
        };
        TextPlace itemBack{"item card back", nullptr, gInvTextStyles, ITEM_BACK_WIDTH, ITEM_BACK_HEIGHT};
        for (const GorbItem& item : Items())
        {
            float scale = ItemCardNameScale(item.mGorbType);
            TextPlace& name = scale == 1.0f ? itemName : itemNameScaled;
            name.mScale = scale;
            if (item.mNumAffixes == 0)
                name.mTexts.push_back(GorbGetName(&item).CStr());
            // The mana recipe's card shows its formula alone.
            if (item.mGorbType != GORB_RECIPE_MANA_POTION)
                front.mTexts.push_back(ItemCardFrontText(&item).CStr());
            itemBack.mTexts.push_back(ItemCardBackText(&item).CStr());
        }
        places.insert(places.end(), {itemName, itemNameScaled, front, itemBack});

        // The largest counts a player reaches: four digits of candy, two of mana.
        places.push_back({"candy and mana bank count", gFnt_font_manatee22nooutline, nullptr, BANK_COUNT_WIDTH, 0.0f,
                          1.0f, {"9999", "8888", "99"}});
        places.push_back({"chest heading", gFnt_font_manatee22, nullptr, CHEST_HEADING_WIDTH, 0.0f, 1.0f,
                          {"You made a new friend!"}});
        return places;
    }
};

// How far the text reaches: across for one line, down for wrapped text.
float Measure(const TextPlace& place, const std::string& text)
{
    if (place.mMeasure)
        return place.mMeasure(text);
    if (place.mpStyles != nullptr)
        return MeasureFancyHeight(text.c_str(), place.mWidth, place.mpStyles);
    if (place.mHeight > 0.0f)
        return MeasureStringWrappedHeight(text.c_str(), place.mWidth, place.mpFont, place.mScale);
    return FontGetStringWidth(place.mpFont, text.c_str()) * place.mScale;
}

TEST_F(TextFitTest, EveryTextFitsItsPlaceInItsShippedFont)
{
    std::vector<TextPlace> places = Places();
    for (const TextPlace& place : places)
    {
        SCOPED_TRACE(place.mName);
        ASSERT_FALSE(place.mTexts.empty()) << "a place with nothing to measure";
        if (place.mpFont != nullptr)
        {
            ASSERT_GT(FontGetHeight(place.mpFont), 0) << "the font is missing";
        }
        float limit = place.mHeight > 0.0f ? place.mHeight : place.mWidth;
        for (const std::string& text : place.mTexts)
            EXPECT_LE(Measure(place, text), limit) << (place.mHeight > 0.0f ? "too tall: " : "too wide: ") << text;
    }
}

// The places of an item card's back lie on its face, inside its frame: the face is read from the
// shipped picture, from its middle out to each side until the colour changes, and must reach a
// pixel past the text's box, and below the price line with its coin.
TEST_F(TextFitTest, AnItemCardBacksTextAndPriceLieInsideItsFrame)
{
    PictureFile back((mFolder.Path() / "res/inventory/item_card_flipped.png").string());
    ASSERT_TRUE(back.Read());
    const int cx = back.Width() / 2, cy = back.Height() / 2;
    const ColorRgbaI face = back.At(cx, cy);
    auto reach = [&](int dx, int dy) {
        int n = 0;
        for (int x = cx, y = cy; x >= 0 && y >= 0 && x < back.Width() && y < back.Height(); x += dx, y += dy, n++)
        {
            ColorRgbaI c = back.At(x, y);
            if (c.r != face.r || c.g != face.g || c.b != face.b || c.a != face.a)
                break;
        }
        return (float)n;
    };
    GorbItem bat = Item(GORB_BAT);
    XString price = ItemCardPriceText(&bat);
    ASSERT_FALSE(price.IsEmpty());
    float priceHeight = MeasureFancyHeight(price.CStr(), ITEM_BACK_WIDTH, gInvTextStyles);
    EXPECT_GT(priceHeight, 0.0f);
    EXPECT_GT(reach(-1, 0), ITEM_BACK_LEFT + 1.0f) << "left";
    EXPECT_GT(reach(1, 0), ITEM_BACK_RIGHT + 1.0f) << "right";
    EXPECT_GT(reach(0, -1), ITEM_BACK_TOP + 1.0f) << "top";
    EXPECT_GT(reach(0, 1), ITEM_BACK_PRICE + priceHeight + 1.0f) << "bottom";
}

}  // namespace
