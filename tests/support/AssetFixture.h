// Asset tests: the data system and the asset sources started in compiling mode inside a small
// temporary asset tree (res/ and sys/), which is the current folder while the test runs.
#pragma once

#include "support/DataFixture.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <string>

class ChildBeside;

class AssetFixture : public DataFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the tree, making its folders ("res/ui/button.png").
    void WriteFile(const std::string& relativePath, const std::string& text);
    std::string TreePath(const std::string& relativePath) const;
    // Starts the asset sources from a folder of the tree ("" for its root).
    void StartSources(const std::string& startFolder = "");
    void StopSources();
    // The asset utilities too (dirty assets and their saves), as the program starts them; stopped
    // at the end of the test.
    void StartUtilities();

    ScratchFolder mTree{"assets"};

private:
    std::filesystem::path mPreviousFolder;
    bool mSourcesStarted = false;
    bool mUtilitiesStarted = false;
};

// A world's text definition with the given world type.
std::string WorldText(const char* worldType);

// The body of a child of the test (ChildBeside) that holds the tree of the sources started before it
// was forked, as a run under way there does; it tells once it holds it, and holds it until killed.
[[noreturn]] void HoldTreeUntilKilled(ChildBeside& self);
