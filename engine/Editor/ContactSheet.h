// Contact sheets: the shipped assets of one content group (its `make` rows in res/manifest.txt),
// each loaded through the catalog and drawn as the game draws it, labelled, on pages of the
// screen's size read back from the graphics back end and stacked into one PNG. Textures at their
// own size (shrunk to fit a box), each flanim action at four frames, particles at three moments,
// fonts with a sample line, sounds as their waveform with length and peak, any other type as a
// card saying it loaded.
#pragma once

// With the window attached and no game running. Prints "failed: <path>" for each row that is
// refused or loads as its failure copy (which is drawn in its place), then
// "<group>: <n> drawn, <f> failed", having said "<group>: drawing <n> rows" once they were loaded.
// False when any row failed, the manifest names no such group, or the sheet could not be drawn or
// written (the reason on standard error). A group without a shipped row writes no file. A sheet
// taller than twenty screens goes on in "<name>-2.png" and on, each named on standard error; the
// parts are one set with the removal of those an older, longer sheet left after them: all are
// written, or every file stays as it was. A stop signal (PlatformStopSignal) ends it between two
// rows or two screens drawn, or before a part is written, false and without the summary line: no
// part but one drawn whole is written.
bool ContactSheetRun(const char* group, const char* outputFile);
