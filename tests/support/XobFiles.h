// XOB mesh files written at test time in any version from 1 to 9, so the reader and the structure
// import meet files they did not write. The two-bone strip is the shared skinned fixture.
#pragma once

#include "math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

struct XobTestVertex
{
    Vec3 position;
    Vec3 normal;
    uint32_t color;              // as the file stores it (A8R8G8B8)
    Vec2 uv;                     // the first texture-coordinate pair
    int32_t influence;           // index into the influences
};

struct XobTestSubObject
{
    std::string name;
    std::string texture;         // "" for none
    std::vector<XobTestVertex> vertices;
    std::vector<uint16_t> indices;
};

struct XobTestInfluence
{
    int32_t bones[4];
    float weights[4];
};

struct XobTestBone
{
    std::string name;
    int32_t parent;              // negative for a root
    Vec3 dim;                    // 1, 1, 1 in an exported file
    float matrix[16];            // row vectors: rotation in the upper 3 × 3, translation in the last row
};

struct XobTestHardPoint
{
    std::string name;
    Vec3 position;
    float matrix[16];
    int32_t bone;
    std::vector<uint8_t> block;  // its own block
};

struct XobTestMesh
{
    std::vector<XobTestSubObject> subObjects;
    std::vector<XobTestInfluence> influences;
    std::vector<XobTestBone> bones;
    int recordCount = 0;         // further records, filled with a byte pattern
    std::vector<XobTestHardPoint> hardPoints;
};

// The file's bytes in the layout of the version (1 to 9).
std::vector<uint8_t> XobTestWrite(const XobTestMesh& mesh, int version);
void XobTestIdentity(float matrix[16]);
void XobTestTranslation(float matrix[16], Vec3 t);

// A strip along +y of 2 × 4 quads (10 vertices, 0.5 wide, 4 long) on two bones: "Root" at the
// origin and "Tip" 2 up, its child. Vertices at y 0 and 1 follow the root, at 3 and 4 the tip, at
// 2 half each. One sub-object named "strip", textured "strip.tga".
XobTestMesh XobTestStrip();

// ".xan" animation files: the bones listed (the root is implied), then per frame the root's
// translation and per bone its scale, rotation rows (for row vectors) and translation.
struct XanTestBone
{
    Vec3 scale;
    Vec3 rows[3];
    Vec3 translation;
};

struct XanTestFrame
{
    Vec3 root;
    std::vector<XanTestBone> bones;
};

std::string XanTestText(const std::vector<std::string>& boneNames, const std::vector<XanTestFrame>& frames,
                        int version = 2);
XanTestBone XanTestUnturned(Vec3 translation);
// The strip's bend: in frame 0 "Tip" is turned a quarter about z (toward -x), in frame 1 straight.
std::string XanTestStripBend();
