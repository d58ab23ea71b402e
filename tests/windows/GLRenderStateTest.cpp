/*
 * Checks how material attributes are translated into the render state items the OpenGL back end
 * works with. Each case fills an attribute map, which the fixture then walks in tag order,
 * offering every tag present to the translator and collecting the items it keeps. Since the
 * translator sees the whole map, one attribute can change or absorb another, so a case lists all
 * its attributes together. The kept items and the logged text are both compared. The map is shared
 * by the cases and has to be emptied between them.
 */
#include "Windows/GLDupCheck.h"
#include "Windows/GLRenderState.h"
#include "data/AttribMap.h"
#include "data/DataSystem.h"
#include "data/MaterialSchema.h"
#include "render/Material.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

class GLRenderStateTranslation : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        DataSystemInitForApp();
    }

    void TearDown() override
    {
        // Frees what the last case left in the map, before the data system and then the memory
        // fixture shut down.
        AttribMapFree(&gMaterialAttribTable, &mMap);
        DataSystemDisposeForApp();
        MemoryFixture::TearDown();
    }

    // The items a material build keeps for the map, in tag order, and what was logged.
    std::vector<MaterialFunctionalRenderState> Build(std::vector<std::pair<int, int>> values, std::string* pLog)
    {
        for (auto [tag, value] : values)
            AttribMapSetValue(&gMaterialAttribTable, &mMap, tag, AttribValue{.i = value});
        // Starts after the map is filled, so the log holds only what the translation writes.
        DebugOutputCapture capture;
        std::vector<MaterialFunctionalRenderState> kept;
        for (int tag = 0; tag < MATERIAL_FUNCTIONAL_STATE_COUNT; tag++)
        {
            if (!AttribMapHasTag(&mMap, tag))
                continue;
            // The item goes in with the attribute's raw value and zeros; the translator rewrites
            // it in place.
            MaterialFunctionalRenderState item = {tag, (uint32_t)AttribMapFindTag(&mMap, tag)->value.i, 0, 0, 0};
            // False drops the item, either because it is invalid or because another tag's item
            // already carries its value.
            if (GLRenderStateSpecialValueFromConstant(tag, &mMap, &item))
                kept.push_back(item);
        }
        *pLog = capture.Text();
        return kept;
    }

    AttribMap mMap = {};
};

struct TranslationCase
{
    const char* mLabel;
    std::vector<std::pair<int, int>> mValues;
    std::vector<MaterialFunctionalRenderState> mKept;
    const char* mMessage;   // "" when nothing is logged
};

// Values as a material stores them, not GL's own: 5 has to come out as GL_SRC_ALPHA.
constexpr int kSrcAlpha = 5, kInvSrcAlpha = 6, kOne = 2, kZero = 1;

TEST_F(GLRenderStateTranslation, BlendFilterAndWriteMaskFollowTheTable)
{
    // Related attributes fold into one item. Source 5 and destination 6 give a single SRC_BLEND
    // item holding both factors; with separate alpha, all four factors move to the SRC_BLEND_ALPHA
    // item. A write mask of 15 becomes 1 and 0 stays 0, while 7 is refused with a message.
    const TranslationCase cases[] = {
        {"blend function", {{MATERIAL_ATTRIB_SRC_BLEND, kSrcAlpha}, {MATERIAL_ATTRIB_DEST_BLEND, kInvSrcAlpha}},
         {{MATERIAL_ATTRIB_SRC_BLEND, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0, 0}}, ""},
        {"separate blend",
         {{MATERIAL_ATTRIB_SRC_BLEND, kSrcAlpha}, {MATERIAL_ATTRIB_DEST_BLEND, kInvSrcAlpha},
          {MATERIAL_ATTRIB_SEPARATE_ALPHA_BLEND, 1}, {MATERIAL_ATTRIB_SRC_BLEND_ALPHA, kOne},
          {MATERIAL_ATTRIB_DEST_BLEND_ALPHA, kZero}},
         {{MATERIAL_ATTRIB_SRC_BLEND_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO}}, ""},
        {"dest blend alone", {{MATERIAL_ATTRIB_DEST_BLEND, kZero}}, {},
         "opengl material param issue: dest blend is ignored when src blend is missing"},
        {"anisotropic with linear mips",
         {{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 3}, {MATERIAL_ATTRIB_TEX0_MIP_FILTER, 2}},
         {{MATERIAL_ATTRIB_TEX0_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR, 1, 0, 0}}, ""},
        {"anisotropic with point mips",
         {{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 3}, {MATERIAL_ATTRIB_TEX0_MIP_FILTER, 1}}, {},
         "opengl material param issue: invalid min filter"},
        {"mip filter alone", {{MATERIAL_ATTRIB_TEX0_MIP_FILTER, 2}}, {},
         "opengl material param issue: mip filter is ignored when min filter is missing"},
        {"mag filter point", {{MATERIAL_ATTRIB_TEX0_MAG_FILTER, 1}}, {{MATERIAL_ATTRIB_TEX0_MAG_FILTER, GL_NEAREST, 0, 0, 0}}, ""},
        {"no colour written", {{MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, 0}}, {{MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, 0, 0, 0, 0}}, ""},
        {"all colour written", {{MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, 15}}, {{MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, 1, 0, 0, 0}}, ""},
        {"some channels", {{MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, 7}}, {},
         "opengl material param issue: unsuported write enable mask"},
        {"stencil operation", {{MATERIAL_ATTRIB_STENCIL_PASS, 3}}, {},
         "opengl material param issue: we don't support StencilPass in opengl"},
        {"wire frame", {{MATERIAL_ATTRIB_FILL_MODE, 2}}, {{MATERIAL_ATTRIB_FILL_MODE, GL_LINE, 0, 0, 0}}, ""},
        {"blend factor out of range", {{MATERIAL_ATTRIB_SRC_BLEND, 99}}, {},
         "opengl material param issue: invalid value 99 for SrcBlend"},
    };
    for (const TranslationCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Without this the attributes of the case before would still be in the map and be
        // translated again.
        AttribMapFree(&gMaterialAttribTable, &mMap);
        mMap = {};
        std::string log;
        std::vector<MaterialFunctionalRenderState> kept = Build(c.mValues, &log);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(kept.size(), c.mKept.size());
        for (size_t i = 0; i < kept.size(); i++)
        {
            EXPECT_EQ(kept[i].tag, c.mKept[i].tag);
            EXPECT_EQ(kept[i].value, c.mKept[i].value);
            EXPECT_EQ(kept[i].value2, c.mKept[i].value2);
            EXPECT_EQ(kept[i].value3, c.mKept[i].value3);
            EXPECT_EQ(kept[i].value4, c.mKept[i].value4);
        }
        // A case without a message demands an empty log; the others look for their text anywhere
        // in it.
        if (c.mMessage[0] == 0)
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(c.mMessage), std::string::npos) << log;
    }
}

} // namespace
