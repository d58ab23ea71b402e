// Bitmap fonts.
#pragma once

void FontInitForApp();
void FontDisposeForApp();
