/*
 * Pins the vertex format lookups by id: the byte size and schema name for ids 0 to 8, and the
 * assertion raised when VERTEX_FORMAT_COUNT is passed as an id.
 */
#include "render/VertexFormat.h"

#include "data/DefMap.h"
#include "support/AssertCapture.h"
#include "support/DataFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class VertexFormatTest : public DataFixture
{
};

TEST_F(VertexFormatTest, SizesAndSchemasById)
{
    struct Case
    {
        int mId;
        int mBytes;
        const char* mSchema;
    };
    const Case cases[] = {
        {0, 24, "DefVertexPosColTex"},         {1, 24, "DefVertexSprite"},
        {2, 32, "DefVertexMutlitextureSprite"}, {3, 16, "DefVertexCompressedSprite"},
        {4, 36, "DefVertexPosNormColTex"},     {5, 44, "DefVertexPosNormColTexBone"},
        {6, 16, "DefVertexPosCol"},            {7, 32, "DefVertexPosNormTex"},
        {8, 12, "DefVertexPos"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mSchema);
        EXPECT_EQ(VertexFormatGetSize(c.mId), c.mBytes);
        // Wrapping one side in std::string makes this compare the text; two char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(VertexFormatGetDefMap(c.mId)->name), c.mSchema);
    }
}

TEST_F(VertexFormatTest, AnUnknownIdIsAnAssertion)
{
    EXPECT_XASSERT(VertexFormatGetDefMap(VERTEX_FORMAT_COUNT), "");
}

} // namespace
