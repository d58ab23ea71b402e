// Each data test starts the data system on fresh allocators and fails when it leaves memory behind.
#pragma once

#include "data/DataSystem.h"
#include "data/Definition.h"
#include "support/MemoryFixture.h"

class DataFixture : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        DataSystemInitForApp();
    }

    void TearDown() override
    {
        DefinitionSetAssetResolver(nullptr);
        DataSystemDisposeForApp();
        MemoryFixture::TearDown();
    }
};
