#include "Sprite.h"

// The batch comes with the sprite batcher; until then it never holds sprites.
void SpriteDrawBuffers() {}
