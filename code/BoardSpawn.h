// Room clutter and monster spawning, and the league adventure start.
#pragma once

// Sets quest 0 up as the league quest and starts its adventure at the entrance.
void StartLeagueQuestAdventure();
