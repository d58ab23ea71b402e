// Small Board services that game objects and screens rely on; the Board's own are its members.
#pragma once

int GameGetTicks();   // 10-ms steps of game time
