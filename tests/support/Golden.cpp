/*
 * Compares a text with a stored file, overwriting that file first when the environment variable
 * exists, whatever its value.
 */
#include "Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

void ExpectGoldenText(const std::string& text, const std::string& path)
{
    if (getenv("GORB_WRITE_GOLDEN") != nullptr)
        std::ofstream(path) << text;
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << path;
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(text, golden.str()) << path;
}
