// Mends a profile record read from a file before anything in the game reads it: every count,
// index, item, minimap, mission and quest the game would trust is checked, and each bad entry is
// cleared or clamped (an empty item, a quest back to none, a new mission, the default kids for an
// empty team). A record that passes needs no change.
#pragma once

struct Player;

// The number of entries changed, each reported through PlayerFileError with the path; the first
// reason (constant text) goes to *ppFirstReason when there was one. Uses gRandom for new missions.
int PlayerRepair(Player* pPlayer, const char* path, const char** ppFirstReason);
