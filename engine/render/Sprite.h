// The sprite batcher.
#pragma once

void SpriteDrawBuffers();   // draws and empties the batch if it holds sprites
