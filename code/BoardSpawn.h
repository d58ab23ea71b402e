// Room clutter and monster spawning, and the league adventure start.
#pragma once

int PickHerbClutterType();                          // 25 or 26, evenly

// Sets quest 0 up as the league quest and starts its adventure at the entrance.
void StartLeagueQuestAdventure();
