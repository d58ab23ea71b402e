// Screen tests: the game fixture with the input queue, the user settings, a sound back end that
// records every play, a Board on demand, and shipped content copied into the private folder.
#pragma once

#include "app/Input.h"
#include "sound/Sound.h"
#include "sound/SoundInterface.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

struct XAsset;

// Plays everything and records it; a one-shot ends at the next update, a paused sound reports
// mPosition.
class RecordingSoundInterface : public SoundInterface
{
public:
    struct Play
    {
        XAsset* mSound;
        bool mLoop;
        int mStartPosition;
    };

    bool SoundInterfacePlay(SoundInstance& instance, float pitch, float pan, float volume, bool loop,
                            int startPosition) override;
    bool SoundInterfaceIsBufferDone(SoundInstance& instance) override { return !instance.mLoop; }
    int SoundInterfaceGetCurrentPosition(SoundInstance&) override { return mPosition; }

    std::vector<Play> mPlays;
    int mPosition = 0;
};

class ScreenFixture : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A Board as the Board scene mode makes it, with a profile manager for the screens that save
    // the player (the hub saves when it opens); the doubles emptied after.
    Board* MakeQuietBoard();
    void MakePlayerManager();
    // The engine's side of one 10 ms step: the game clocks move and the sounds update.
    void Tick();
    void Post(const InputData& event);
    void PostClick(Vec2 point);                  // the left button's press and release
    // Two frames of input go by: what opened has been seen, and its buttons take presses.
    void SeeTheScreen();
    void PostText(const char* text);             // one character event each
    int PlaysOf(XAsset* pSound) const;
    // A file of the repository's res/ or sys/ copied to the same place in the private folder.
    void CopyContent(const char* path);
    // Calls of the doubles with one of the names, as "Name(arguments)", in call order.
    std::vector<std::string> CallsOf(const std::vector<std::string>& names) const;

    RecordingSoundInterface* mpSound = nullptr;

private:
    bool mMadePlayerManager = false;
};

InputData TestLeftDown(Vec2 point);
InputData TestRightDown(Vec2 point);
