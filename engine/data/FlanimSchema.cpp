/*
 * Describes two families of structs to the definition system: the finished Flanim asset, and the
 * DefMayaFlanim source tree it is converted from. Each struct goes through the same three steps: a
 * table of fields with their defaults, a DefMap that binds the table to a name and a size, and a
 * global pointer whose initialiser registers that map before main. Arrays give their element type
 * as a string, so structs are joined by registered names and not by pointers. Since names are
 * matched without regard to case, the Flanim map has to be registered before the source root
 * "flanim".
 */
#include "FlanimSchema.h"

#include "AssetType.h"
#include "DefMap.h"

#include <cstddef>

// A struct member without a row here is unknown to the schema, so a new member needs both. The
// default mActionFPS is 0, not the 30 of Flanim::mFlanimFPS, so an action that gives no rate can
// be told from one that asks for 30.
static DefField sDefFlanimActionFields[] = {
    DEF_STRING(DefFlanimAction, mActionName, ""),
    DEF_INT(DefFlanimAction, mStartFrame, 0),
    DEF_INT(DefFlanimAction, mEndFrame, 0),
    DEF_FLOAT(DefFlanimAction, mActionFPS, 0.0f),
};
static DefMap sDefFlanimActionDefMap = DefMapMake("DefFlanimAction", sizeof(DefFlanimAction), sDefFlanimActionFields);
// The pointer's initialiser is what performs the registration. Initialisers within one file run
// from top to bottom, but C++ fixes no order between files, so other static initialisers must not
// count on this map being registered.
DefMap* gpDefFlanimActionDefMap = RegisterDefMapBeforeMain(&sDefFlanimActionDefMap);

static DefField sDefFlanimEventFields[] = {
    DEF_STRING(DefFlanimEvent, mEventName, ""),
    DEF_INT(DefFlanimEvent, mEventFrame, 0),
    DEF_INT(DefFlanimEvent, mEventTrack, 0),
};
static DefMap sDefFlanimEventDefMap = DefMapMake("DefFlanimEvent", sizeof(DefFlanimEvent), sDefFlanimEventFields);
DefMap* gpDefFlanimEventDefMap = RegisterDefMapBeforeMain(&sDefFlanimEventDefMap);

static DefField sDefFlanimVertexFields[] = {
    DEF_STRUCT(DefFlanimVertex, mPoint, Vec2, nullptr),
    DEF_STRUCT(DefFlanimVertex, mUV, Vec2, nullptr),
};
static DefMap sDefFlanimVertexDefMap = DefMapMake("DefFlanimVertex", sizeof(DefFlanimVertex), sDefFlanimVertexFields);
DefMap* gpDefFlanimVertexDefMap = RegisterDefMapBeforeMain(&sDefFlanimVertexDefMap);

// DEF_FIXED_ARRAY is given no count member: the four vertices lie inside the record itself, and
// their number comes from the declaration in the header.
static DefField sDefFlanimTransformFields[] = {
    DEF_FIXED_ARRAY(DefFlanimTransform, mVertex, "DefFlanimVertex"),
    DEF_STRUCT(DefFlanimTransform, mSpriteColor, SpriteColor, &gSpriteColorDefault),
    DEF_ASSET(DefFlanimTransform, mImage, ASSET_TYPE_TEXTURE, ""),
    DEF_INT(DefFlanimTransform, mFlags, 0),
};
static DefMap sDefFlanimTransformDefMap = DefMapMake("DefFlanimTransform", sizeof(DefFlanimTransform),
                                                     sDefFlanimTransformFields);
DefMap* gpDefFlanimTransformDefMap = RegisterDefMapBeforeMain(&sDefFlanimTransformDefMap);

// The payload is a plain run of bytes, so the schema knows nothing of its inner form;
// mCompressionType has to travel with it to tell a reader how to unpack it.
static DefField sDefFlanimCompressedDataFields[] = {
    DEF_ARRAY(DefFlanimCompressedData, mCompressedData, mCompressedDataCount, "uint8"),
    DEF_INT(DefFlanimCompressedData, mCompressionType, 0),
};
static DefMap sDefFlanimCompressedDataDefMap = DefMapMake("DefFlanimCompressedData", sizeof(DefFlanimCompressedData),
                                                          sDefFlanimCompressedDataFields);
DefMap* gpDefFlanimCompressedDataDefMap = RegisterDefMapBeforeMain(&sDefFlanimCompressedDataDefMap);

static DefField sDefFlanimLayerFields[] = {
    DEF_STRING(DefFlanimLayer, mLayerName, ""),
    DEF_STRUCT(DefFlanimLayer, mQuad, Vec4I, nullptr),
};
static DefMap sDefFlanimLayerDefMap = DefMapMake("DefFlanimLayer", sizeof(DefFlanimLayer), sDefFlanimLayerFields);
DefMap* gpDefFlanimLayerDefMap = RegisterDefMapBeforeMain(&sDefFlanimLayerDefMap);

// Every list holds all eight records, used or not: ten lists make 80 DefFlanimCompressedData
// records. One with no data keeps a null pointer and count 0.
static DefField sDefFlanimVertexListFields[] = {
    DEF_FIXED_ARRAY(DefFlanimVertexList, mCompressedData, "DefFlanimCompressedData"),
};
static DefMap sDefFlanimVertexListDefMap = DefMapMake("DefFlanimVertexList", sizeof(DefFlanimVertexList),
                                                      sDefFlanimVertexListFields);
DefMap* gpDefFlanimVertexListDefMap = RegisterDefMapBeforeMain(&sDefFlanimVertexListDefMap);

// DEF_ARRAY names the pointer and its count together, and the two must agree. It takes no upper
// bound, so the limit MAX_IMAGES_IN_FLANIM on mImages is not part of the schema and must be kept
// by the code that fills the array.
static DefField sFlanimFields[] = {
    DEF_ARRAY(Flanim, mActions, mActionCount, "DefFlanimAction"),
    DEF_ARRAY(Flanim, mEvents, mEventCount, "DefFlanimEvent"),
    DEF_ARRAY(Flanim, mLayers, mLayerCount, "DefFlanimLayer"),
    DEF_ARRAY(Flanim, mVertices, mVertexCount, "DefFlanimVertexList"),
    DEF_ARRAY(Flanim, mImages, mImageCount, "AssetPtr"),
    DEF_FLOAT(Flanim, mFlanimFPS, 30.0f),
    DEF_INT(Flanim, mFrameCount, 0),
    DEF_BOOL(Flanim, mToonBoom, false),
    DEF_BOOL(Flanim, mTransformFromCenter, false),
};
// The only map in this file with a version (2) and an asset type; the others describe parts of a
// flanim or its source file and are not assets themselves.
static DefMap sFlanimDefMap = DefMapMake("Flanim", sizeof(Flanim), sFlanimFields, 2, ASSET_TYPE_FLANIM);
DefMap* gpFlanimDefMap = RegisterDefMapBeforeMain(&sFlanimDefMap);

// ---- The flanim source file ----

static const Vec2 sMayaFrameUnsetVec2 = {12345.0f, 12345.0f};
// Transparent black stands for "no colour given". The frame record has no flag for a missing
// value, so the marker itself is reserved. Passing nullptr instead would give ColorRgbaI's own
// default, white, which is an ordinary colour.
static const ColorRgbaI sMayaFrameColorDefault = {0, 0, 0, 0};
// Differs from the marker for c in its alpha: an add that is not given reads 0, 0, 0, 255.
static const ColorRgbaI sMayaFrameAddDefault = {0, 0, 0, 255};

// For example, if one frame gives p as (10, 20) and the next leaves it out, the second loads as
// (12345, 12345) and the conversion puts (10, 20) there. Zero could not serve as the marker, being
// an ordinary coordinate; likewise f uses -1, which leaves 0 free. These defaults and the
// conversion's tests must change together.
static DefField sDefMayaFlanimFrameFields[] = {
    DEF_STRUCT(DefMayaFlanimFrame, p, Vec2, &sMayaFrameUnsetVec2),
    DEF_STRUCT(DefMayaFlanimFrame, u, Vec2, &sMayaFrameUnsetVec2),
    DEF_STRUCT(DefMayaFlanimFrame, s, Vec2, &sMayaFrameUnsetVec2),
    DEF_STRUCT(DefMayaFlanimFrame, k, Vec2, &sMayaFrameUnsetVec2),
    DEF_STRUCT(DefMayaFlanimFrame, c, ColorRgbaI, &sMayaFrameColorDefault),
    DEF_STRUCT(DefMayaFlanimFrame, add, ColorRgbaI, &sMayaFrameAddDefault),
    DEF_INT(DefMayaFlanimFrame, f, -1),
    DEF_ASSET(DefMayaFlanimFrame, i, ASSET_TYPE_TEXTURE, "sys/defaultflanim.texture"),
};
static DefMap sDefMayaFlanimFrameDefMap = DefMapMake("DefMayaFlanimFrame", sizeof(DefMayaFlanimFrame),
                                                     sDefMayaFlanimFrameFields);
DefMap* gpDefMayaFlanimFrameDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimFrameDefMap);

static DefField sDefMayaFlanimVertexFields[] = {
    DEF_ARRAY(DefMayaFlanimVertex, f, fCount, "DefMayaFlanimFrame"),
};
static DefMap sDefMayaFlanimVertexDefMap = DefMapMake("DefMayaFlanimVertex", sizeof(DefMayaFlanimVertex),
                                                      sDefMayaFlanimVertexFields);
DefMap* gpDefMayaFlanimVertexDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimVertexDefMap);

// Here q is an array, while the finished DefFlanimLayer has room for a single mQuad.
static DefField sDefMayaFlanimLayerFields[] = {
    DEF_STRING(DefMayaFlanimLayer, n, ""),
    DEF_ARRAY(DefMayaFlanimLayer, q, qCount, "Vec4I"),
    DEF_ARRAY(DefMayaFlanimLayer, v, vCount, "DefMayaFlanimVertex"),
};
static DefMap sDefMayaFlanimLayerDefMap = DefMapMake("DefMayaFlanimLayer", sizeof(DefMayaFlanimLayer),
                                                     sDefMayaFlanimLayerFields);
DefMap* gpDefMayaFlanimLayerDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimLayerDefMap);

// Source actions carry no frame rate, so DefFlanimAction::mActionFPS has no counterpart to be
// filled from.
static DefField sDefMayaFlanimActionFields[] = {
    DEF_STRING(DefMayaFlanimAction, name, ""),
    DEF_INT(DefMayaFlanimAction, start, 0),
    DEF_INT(DefMayaFlanimAction, end, 0),
};
static DefMap sDefMayaFlanimActionDefMap = DefMapMake("DefMayaFlanimAction", sizeof(DefMayaFlanimAction),
                                                      sDefMayaFlanimActionFields);
DefMap* gpDefMayaFlanimActionDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimActionDefMap);

// Equal size keeps the array's stride, and equal offsets keep each member in place. Member types
// are not compared, so a type changed in one struct must be changed in the other by hand.
static_assert(sizeof(DefMayaFlanimEvent) == sizeof(DefFlanimEvent) &&
                  offsetof(DefMayaFlanimEvent, name) == offsetof(DefFlanimEvent, mEventName) &&
                  offsetof(DefMayaFlanimEvent, frame) == offsetof(DefFlanimEvent, mEventFrame) &&
                  offsetof(DefMayaFlanimEvent, track) == offsetof(DefFlanimEvent, mEventTrack),
              "the conversion moves source events into a flanim unchanged");

static DefField sDefMayaFlanimEventFields[] = {
    DEF_STRING(DefMayaFlanimEvent, name, ""),
    DEF_INT(DefMayaFlanimEvent, frame, 0),
    DEF_INT(DefMayaFlanimEvent, track, 0),
};
static DefMap sDefMayaFlanimEventDefMap = DefMapMake("DefMayaFlanimEvent", sizeof(DefMayaFlanimEvent),
                                                     sDefMayaFlanimEventFields);
DefMap* gpDefMayaFlanimEventDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimEventDefMap);

static DefField sDefMayaFlanimActionListFields[] = {
    DEF_ARRAY(DefMayaFlanimActionList, act, actCount, "DefMayaFlanimAction"),
};
static DefMap sDefMayaFlanimActionListDefMap = DefMapMake("DefMayaFlanimActionList", sizeof(DefMayaFlanimActionList),
                                                          sDefMayaFlanimActionListFields);
DefMap* gpDefMayaFlanimActionListDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimActionListDefMap);

// Declared here, after Flanim, so that the type string "flanim" keeps finding Flanim.
static DefField sDefMayaFlanimFields[] = {
    DefNamed(DEF_STRING(DefMayaFlanim, character, ""), "char"),
    DEF_FLOAT(DefMayaFlanim, fps, 30.0f),
    DEF_INT(DefMayaFlanim, frcnt, 0),
    DEF_BOOL(DefMayaFlanim, toonboom, false),
    DEF_BOOL(DefMayaFlanim, centertransform, false),
    DEF_STRUCT(DefMayaFlanim, actLst, DefMayaFlanimActionList, nullptr),
    DEF_ARRAY(DefMayaFlanim, event, eventCount, "DefMayaFlanimEvent"),
    DEF_ARRAY(DefMayaFlanim, l, mLayerCount, "DefMayaFlanimLayer"),
};
// The name is the file's root element, not the struct's name as with the other maps. Moving this
// registration above that of sFlanimDefMap would make type strings resolve to the source struct
// instead of the asset.
static DefMap sDefMayaFlanimDefMap = DefMapMake("flanim", sizeof(DefMayaFlanim), sDefMayaFlanimFields);
DefMap* gpDefMayaFlanimDefMap = RegisterDefMapBeforeMain(&sDefMayaFlanimDefMap);
