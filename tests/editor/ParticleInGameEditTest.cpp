#include "Editor/ParticleDialog.h"

#include "Editor/EditorViewer.h"
#include "ParticleFixture.h"
#include "support/ScriptedToolUi.h"

#include <gtest/gtest.h>

namespace
{

// The dialog on an effect the running game plays: no edit-mode application is current.
class ParticleInGameEditTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        // A launcher keeping two particles of the nested emitter alive.
        std::string launcher = ParticleTrack("SpawnMin", 2.0f) + ParticleTrack("ParticleDuration", 1000.0f);
        std::string particle = ParticleValue("Indent", "1") + ParticleTrack("ParticleDuration", 1000.0f);
        mpEdited = NewParticle("edited", {launcher, particle});
        mpOther = NewParticle("other", {launcher, particle});
        mpEditedSystem = Create(mpEdited);
        mpOtherSystem = Create(mpOther);
        Step(mpEditedSystem, 3);
        Step(mpOtherSystem, 3);
        EditModeSetViewedAsset(mpEdited);
        EditorParticleDialogOpen();
        ASSERT_TRUE(EditorParticleDialogIsOpen());
    }

    void TearDown() override
    {
        EditorParticleDialogClose();
        EditorParticleDialogGetState()->mModified = false;
        EditModeClearViewedAsset();
        ParticleFixture::TearDown();
    }

    XAsset* mpEdited = nullptr;
    XAsset* mpOther = nullptr;
    ParticleSystem* mpEditedSystem = nullptr;
    ParticleSystem* mpOtherSystem = nullptr;
    ScriptedToolUi mUi;
};

TEST_F(ParticleInGameEditTest, EmitterCommandsRestartOnlyTheEditedEffectsSystems)
{
    DataId editedId = ParticleGetId(mpEditedSystem);
    DataId otherId = ParticleGetId(mpOtherSystem);
    int otherLive = mpOtherSystem->mLiveCount;
    ASSERT_EQ(otherLive, 3);

    // The nested emitter goes: the system must keep no particle of it.
    EditorParticleSelect(1, -1);
    EditorRemoveEmitter();
    ASSERT_EQ(ParticleTryToGet(editedId), mpEditedSystem);
    ASSERT_EQ(mpEditedSystem->mEmitterList.GetCount(), 1);
    EXPECT_EQ(mpEditedSystem->mEmitterList.GetHead().mEmitterIndex, 0);
    EXPECT_EQ(mpEditedSystem->mLiveCount, 1);
    Step(mpEditedSystem, 2);
    EXPECT_EQ(mpEditedSystem->mLiveCount, 1);

    // An emitter added after the launcher reallocates the list; the system plays both.
    mUi.mFiles.push_back(TreePath("res/fx/dot.png"));
    EditorAddEmitter();
    EXPECT_EQ(mpEditedSystem->mEmitterList.GetCount(), 2);
    Step(mpEditedSystem, 1);

    // The game's other effect ran on untouched.
    ASSERT_EQ(ParticleTryToGet(otherId), mpOtherSystem);
    EXPECT_EQ(mpOtherSystem->mLiveCount, otherLive);
}

} // namespace
