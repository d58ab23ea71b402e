// What the contact sheet's two files share: the cell one asset is shown in, made from the loaded
// asset, placed by the layout and drawn on its page.
#pragma once

#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

struct XAsset;

constexpr float CONTACT_MARGIN = 8.0f;            // around a page and between cells
constexpr float CONTACT_LINE_HEIGHT = 12.0f;      // a label line in the debug font
constexpr float CONTACT_LABEL_GAP = 3.0f;         // between a cell's boxes and its label

enum ContactCellKind
{
    CONTACT_CELL_TEXTURE = 0,
    CONTACT_CELL_FLANIM = 1,       // one action, a box per frame
    CONTACT_CELL_PARTICLE = 2,     // a box per moment
    CONTACT_CELL_FONT = 3,
    CONTACT_CELL_SOUND = 4,
    CONTACT_CELL_CARD = 5,         // a type the game does not draw by itself, or a refused path
    CONTACT_CELL_KIND_COUNT = 6
};

struct ContactCell
{
    ContactCellKind mKind;
    XAsset* mAsset;                 // null for a refused path
    bool mFailed;                   // its failure copy is drawn in its place
    Vec2 mBoxSize;                  // each box the asset is drawn in
    int mBoxCount;
    Vec2 mSize;                     // boxes and label
    Vec2 mPos;                      // top left on the sheet, set by the layout
    std::string mAction;            // a flanim's action; empty for the whole animation
    std::vector<int> mMoments;      // a flanim frame or particle steps per box
    RectF mBounds;                  // a flanim's layers over all its boxes' frames
    std::string mText;              // a font's sample line
    std::vector<float> mWave;       // a sound's lowest and highest sample per column, -1..1
    std::vector<std::string> mLabels;
};

// The cells showing the row's loaded asset (pAsset null: its path was refused), labelled in the
// font to fit their width, appended in order. Particles are tried out: the game's pools must be
// present.
void ContactSheetAddCells(const char* path, XAsset* pAsset, bool failed, float pageWidth, XAsset* pLabelFont,
                          std::vector<ContactCell>* pCells);
// Inside a span of the sprite batch, with the game's pools present. The cell's number seeds its
// particles, so each drawing of a cell is the same.
void ContactSheetDrawCell(const ContactCell& cell, uint32_t number, XAsset* pLabelFont);
