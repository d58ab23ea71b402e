// Every test program starts here: a private save folder and no message boxes. A program of the
// display areas (TEST_OWN_DISPLAY) draws on a display of its own, so that such programs run side
// by side.
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Listing the tests draws nothing: it needs no server.
static bool sStartOwnDisplay()
{
    if (!TEST_OWN_DISPLAY || GTEST_FLAG_GET(list_tests))
        return true;
    std::string error;
    if (TestDisplayStart(&error))
        return true;
    fprintf(stderr, "%s\n", error.c_str());
    return false;
}

int main(int argc, char** argv)
{
    setenv("GORB_TEST", "1", 1);
    std::string dataHome = std::filesystem::temp_directory_path() / ("gorb-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

    testing::InitGoogleTest(&argc, argv);
    int result = sStartOwnDisplay() ? RUN_ALL_TESTS() : 1;
    TestDisplayStop();
    std::error_code ignored;
    std::filesystem::remove_all(dataHome, ignored);
    return result;
}
