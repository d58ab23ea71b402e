// The sound front end.
#pragma once

#include "core/DataArray.h"

struct XAsset;

void SoundInitForApp();
void SoundDisposeForApp();
void SoundUpdate();
void SoundDisposeForGame();   // stops and frees every sound instance
DataId SoundPlay(XAsset* pSound);   // the instance, DATAID_NULL when nothing plays
