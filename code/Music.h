// Music: one track at a time with fades, cuts, a queued follow-up and pause with position.
#pragma once

struct XAsset;

constexpr int MUSIC_MODE_FADE = 0;
constexpr int MUSIC_MODE_CUT = 1;
constexpr int MUSIC_MODE_DEFERRED = 2;   // starts when the current track ends

void MusicInitForApp();
void MusicDisposeForApp();
void MusicPlay(XAsset* pTrack, bool loop, int mode);
void MusicStop(int mode);                // fade or cut
void MusicUpdate();                      // after every simulation step
void MusicPause();
void MusicResume();
