#include "Music.h"

// Music is not built yet: no track plays.
void MusicInitForApp() {}
void MusicDisposeForApp() {}
void MusicPlay(XAsset*, bool, int) {}
void MusicStop(int) {}
void MusicUpdate() {}
void MusicPause() {}
void MusicResume() {}
