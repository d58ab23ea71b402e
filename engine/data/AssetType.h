// Asset type numbers: stored in pack records and definitions, so fixed.
#pragma once

enum AssetType
{
    ASSET_TYPE_INVALID = 0,
    ASSET_TYPE_STRUCTURE = 2,
    ASSET_TYPE_TEXTURE = 3,
    ASSET_TYPE_SHADER = 4,
    ASSET_TYPE_MATERIAL = 5,
    ASSET_TYPE_LIGHT = 6,
    ASSET_TYPE_WORLD = 7,
    ASSET_TYPE_MARKERSET = 9,
    ASSET_TYPE_ANIM = 10,
    ASSET_TYPE_FONT = 18,
    ASSET_TYPE_SOUND = 21,
    ASSET_TYPE_PALETTE = 23,
    ASSET_TYPE_FLANIM = 24,
    ASSET_TYPE_PARTICLE = 25,
    ASSET_TYPE_COUNT = 27
};
