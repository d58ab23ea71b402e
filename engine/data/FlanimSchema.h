// Flanim assets (layered 2-D animation) and the flanim source file they are built from.
#pragma once

#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct DefMap;
struct XAsset;

constexpr int MAX_IMAGES_IN_FLANIM = 200;

struct DefFlanimAction
{
    const char* mActionName;
    int32_t mStartFrame;
    int32_t mEndFrame;
    float mActionFPS;
};

struct DefFlanimEvent
{
    const char* mEventName;
    int32_t mEventFrame;
    int32_t mEventTrack;
};

struct DefFlanimLayer
{
    const char* mLayerName;
    Vec4I mQuad;
};

struct DefFlanimCompressedData
{
    uint8_t* mCompressedData;
    int32_t mCompressedDataCount;
    int32_t mCompressionType;
};

struct DefFlanimVertexList
{
    DefFlanimCompressedData mCompressedData[8];
};

struct DefFlanimVertex
{
    Vec2 mPoint;
    Vec2 mUV;
};

// The per-frame record of one layer; no schema field refers to it.
struct DefFlanimTransform
{
    DefFlanimVertex mVertex[4];
    SpriteColor mSpriteColor;
    XAsset* mImage;
    int32_t mFlags;
};

struct Flanim
{
    DefFlanimAction* mActions;
    int32_t mActionCount;
    DefFlanimEvent* mEvents;
    int32_t mEventCount;
    DefFlanimLayer* mLayers;
    int32_t mLayerCount;
    DefFlanimVertexList* mVertices;
    int32_t mVertexCount;
    XAsset** mImages;                        // at most MAX_IMAGES_IN_FLANIM
    int32_t mImageCount;
    float mFlanimFPS;
    int32_t mFrameCount;
    bool mToonBoom;
    bool mTransformFromCenter;
};

// ---- The flanim source file (root element "flanim") ----

struct DefMayaFlanimAction
{
    const char* name;
    int32_t start;
    int32_t end;
};

struct DefMayaFlanimActionList
{
    DefMayaFlanimAction* act;
    int32_t actCount;
};

// Laid out like DefFlanimEvent: the conversion moves the array over unchanged.
struct DefMayaFlanimEvent
{
    const char* name;
    int32_t frame;
    int32_t track;
};

// Defaults mark the values a frame does not give; the conversion carries the previous frame's forward.
struct DefMayaFlanimFrame
{
    Vec2 p;
    Vec2 u;
    Vec2 s;
    Vec2 k;
    ColorRgbaI c;
    ColorRgbaI add;
    XAsset* i;
    int32_t f;
};

struct DefMayaFlanimVertex
{
    DefMayaFlanimFrame* f;
    int32_t fCount;
};

struct DefMayaFlanimLayer
{
    const char* n;
    Vec4I* q;
    int32_t qCount;
    DefMayaFlanimVertex* v;
    int32_t vCount;
};

struct DefMayaFlanim
{
    const char* character;                   // "char" in the text form
    float fps;
    int32_t frcnt;
    DefMayaFlanimActionList actLst;
    DefMayaFlanimEvent* event;
    int32_t eventCount;
    DefMayaFlanimLayer* l;
    int32_t mLayerCount;
    bool toonboom;
    bool centertransform;
};

extern DefMap* gpDefFlanimActionDefMap;
extern DefMap* gpDefFlanimEventDefMap;
extern DefMap* gpDefFlanimVertexDefMap;
extern DefMap* gpDefFlanimTransformDefMap;
extern DefMap* gpDefFlanimCompressedDataDefMap;
extern DefMap* gpDefFlanimLayerDefMap;
extern DefMap* gpDefFlanimVertexListDefMap;
extern DefMap* gpFlanimDefMap;
extern DefMap* gpDefMayaFlanimFrameDefMap;
extern DefMap* gpDefMayaFlanimVertexDefMap;
extern DefMap* gpDefMayaFlanimLayerDefMap;
extern DefMap* gpDefMayaFlanimActionDefMap;
extern DefMap* gpDefMayaFlanimEventDefMap;
extern DefMap* gpDefMayaFlanimActionListDefMap;
// Named "flanim", which type strings never find (they match "Flanim" first, ignoring case).
extern DefMap* gpDefMayaFlanimDefMap;
