/*
 * Checks how asset references turn from text into assets and back. Reading resolves a name against
 * the current reference folder, settles its extension and checks the result against the field's
 * type. Writing shortens paths inside that folder. The last test sends a whole record through XML
 * twice to show that the two directions agree.
 */
#include "data/DefAssetRef.h"

#include "TextDefFixture.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/Definition.h"
#include "core/XMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class DefAssetRefTest : public TextDefFixture
{
protected:
    void SetUp() override
    {
        TextDefFixture::SetUp();
        // The reference folder is shared state, and one test below clears it, so it is set again
        // before each test.
        AssetSourceSetRelativeDir("res/ui/");
    }
};

TEST_F(DefAssetRefTest, ReferencesNameAssetsOfTheFieldsType)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;
        // Zero means an untyped field, where the extension alone decides the type. So "panel" in a
        // texture field gains ".texture", while "garbage" in an untyped field has nothing to go by
        // and fails.
        int32_t mType;
        bool mRead;
        // The expected asset path, compared only when the read succeeds. For example
        // "res/ui/Panel.PNG" is lowercased and its source extension swapped, giving
        // "res/ui/panel.texture".
        const char* mPath;
    } cases[] = {
        {"asset path", "res/other/x.texture", ASSET_TYPE_TEXTURE, true, "res/other/x.texture"},
        {"bare name", "panel.texture", ASSET_TYPE_TEXTURE, true, "res/ui/panel.texture"},
        {"dot-slash name", "./panel.texture", ASSET_TYPE_TEXTURE, true, "res/ui/panel.texture"},
        {"name without extension", "res/ui/panel", ASSET_TYPE_TEXTURE, true, "res/ui/panel.texture"},
        {"bare name without extension", "panel", ASSET_TYPE_TEXTURE, true, "res/ui/panel.texture"},
        {"source file", "res/ui/Panel.PNG", ASSET_TYPE_TEXTURE, true, "res/ui/panel.texture"},
        {"relative source file", "panel.png", ASSET_TYPE_TEXTURE, true, "res/ui/panel.texture"},
        {"untyped field takes the extension's type", "res/a/beep.sound", 0, true, "res/a/beep.sound"},
        {"untyped field and a source file", "res/a/beep.wav", 0, true, "res/a/beep.sound"},
        {"empty text is no asset", "", ASSET_TYPE_TEXTURE, true, ""},
        {"outside the asset folders", "../x.png", ASSET_TYPE_TEXTURE, false, ""},
        {"dot-dot path", "res/../x.texture", ASSET_TYPE_TEXTURE, false, ""},
        {"another type", "res/a/beep.sound", ASSET_TYPE_TEXTURE, false, ""},
        {"untyped name of nothing", "garbage", 0, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Starting from a known asset tells two outcomes apart: empty text succeeds and clears the
        // value, while a failed read leaves the sentinel in place.
        XAsset* pAsset = TextAsset("res/sentinel.texture");
        EXPECT_EQ(DefAssetRefRead(c.mText, c.mType, &pAsset), c.mRead);
        if (c.mRead)
            EXPECT_EQ(TextAssetPath(pAsset), c.mPath);
        else
            EXPECT_EQ(TextAssetPath(pAsset), "res/sentinel.texture") << "a failed read keeps the value";
    }
}

TEST_F(DefAssetRefTest, WrittenRelativeToTheReferenceFolder)
{
    EXPECT_EQ(DefAssetRefWrite(TextAsset("res/ui/panel.texture")), "panel.texture");
    // A file directly in the folder is written as a bare name. One in a subfolder gets a leading
    // "./", which marks it as relative, unlike a full path such as "res/other/x.texture".
    EXPECT_EQ(DefAssetRefWrite(TextAsset("res/ui/sys/hit.sound")), "./sys/hit.sound");
    EXPECT_EQ(DefAssetRefWrite(TextAsset("res/other/x.texture")), "res/other/x.texture");
    // No asset is written as empty text, which reads back as no asset.
    EXPECT_EQ(DefAssetRefWrite(nullptr), "");
    // With no reference folder there is nothing to shorten against, so the full path is written.
    AssetSourceSetRelativeDir("");
    EXPECT_EQ(DefAssetRefWrite(TextAsset("res/ui/panel.texture")), "res/ui/panel.texture");
}

// A definition whose references lie in subfolders of its own folder saves, loads and saves again
// to the same bytes, and loads the same assets.
TEST_F(DefAssetRefTest, SubfolderReferencesSurviveASaveAndLoad)
{
    TextRecord* pRecord = (TextRecord*)DefinitionNew(gpTextRecordDefMap);
    // The record covers three forms: a single field in a subfolder, written
    // "./sparks/spark.texture", then list entries written "./sys/hit.sound" and "beep.sound".
    pRecord->mAsset = TextAsset("res/ui/sparks/spark.texture");
    pRecord->mAssetCount = 2;
    // The record takes over this array, so it comes from XMalloc and is not freed by the test. The
    // count set above must match the number of entries filled in.
    pRecord->pAssets = (XAsset**)XMalloc(2 * (int)sizeof(XAsset*));
    pRecord->pAssets[0] = TextAsset("res/ui/sys/hit.sound");
    pRecord->pAssets[1] = TextAsset("res/ui/beep.sound");
    std::string first = ScratchPath("first.xml");
    std::string second = ScratchPath("second.xml");
    ASSERT_TRUE(DefinitionSaveToXMLFile(pRecord, gpTextRecordDefMap, first.c_str()));
    // The source record is gone before the load, so what follows can come only from the file.
    DefinitionDelete(pRecord, gpTextRecordDefMap);

    TextRecord* pLoaded = (TextRecord*)DefinitionLoadFromXMLFile(gpTextRecordDefMap, first.c_str());
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(TextAssetPath(pLoaded->mAsset), "res/ui/sparks/spark.texture");
    ASSERT_EQ(pLoaded->mAssetCount, 2);
    EXPECT_EQ(TextAssetPath(pLoaded->pAssets[0]), "res/ui/sys/hit.sound");
    EXPECT_EQ(TextAssetPath(pLoaded->pAssets[1]), "res/ui/beep.sound");
    ASSERT_TRUE(DefinitionSaveToXMLFile(pLoaded, gpTextRecordDefMap, second.c_str()));
    DefinitionDelete(pLoaded, gpTextRecordDefMap);
    // Comparing bytes also catches a reference that still loads correctly but is spelled
    // differently on the second save.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

} // namespace
