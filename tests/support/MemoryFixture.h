// Each test starts with no small-block allocator and an empty heap trace, and fails when it ends
// with anything still allocated: the leak report of the allocators' dispose is the check.
#pragma once

#include <gtest/gtest.h>

#include <string>

class MemoryFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Disposes both allocators and returns what their leak reports printed.
std::string MemoryDisposeAll();
// The three lines a leak report prints for the named allocator.
std::string MemoryLeakBanner(const char* name);
