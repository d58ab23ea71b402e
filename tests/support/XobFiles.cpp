/*
 * Builds XOB mesh files and .xan animation texts in memory, so that tests can feed a reader known
 * content. XobTestWrite grows one byte vector: Append adds a block and yields its offset, while
 * the Put functions write fields at absolute positions that must already lie inside the vector.
 * Tables whose rows point to later blocks are reserved as zeros first and filled in as those
 * offsets become known. XobTestStrip and XanTestStripBend supply a mesh and an animation with the
 * same two bone names.
 */
#include "support/XobFiles.h"

#include <cstdio>
#include <cstring>

namespace
{

typedef std::vector<uint8_t> Bytes;

// Writes the low byte first whatever the host's order: 0x01020304 becomes 04 03 02 01. The range
// is not checked, so the caller sizes the vector beforehand.
void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (uint8_t)(value >> (8 * i));
}

void PutFloat(Bytes& bytes, size_t at, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    Put32(bytes, at, bits);
}

void PutVec3(Bytes& bytes, size_t at, Vec3 v)
{
    PutFloat(bytes, at, v.x);
    PutFloat(bytes, at + 4, v.y);
    PutFloat(bytes, at + 8, v.z);
}

// Writes no terminator: the zeros already in the field end the name, so it must be shorter than
// its field (64 bytes for a bone's). An empty name writes nothing.
void PutName(Bytes& bytes, size_t at, const std::string& name)
{
    memcpy(&bytes[at], name.data(), name.size());
}

// Takes 16 bytes; the offset counts from the start of the file and the size is in bytes, not
// elements.
void PutDescriptor(Bytes& bytes, size_t at, uint32_t count, uint32_t offset, uint32_t size)
{
    Put32(bytes, at, count);
    Put32(bytes, at + 4, offset);
    Put32(bytes, at + 8, size);
    Put32(bytes, at + 12, 0xDEADBEEF);   // a pointer of the exporter: meaningless on reading
}

// Position, normal and colour take 28 bytes and the influence 4; between them lie 1, 4 or 16 pairs
// of 8 bytes. Version 5 gives 28 + 128 + 4 = 160, and from version 6 an extra word makes it 164.
// VertexBytes must keep to the same sums.
int VertexSize(int version)
{
    return version == 1 ? 40 : version <= 4 ? 64 : version == 5 ? 160 : 164;
}

int RecordSize(int version)
{
    return version <= 2 ? 68 : version == 3 ? 88 : version <= 6 ? 156 : 208;
}

Bytes VertexBytes(const XobTestVertex& v, int version)
{
    Bytes bytes(VertexSize(version), 0);
    PutVec3(bytes, 0, v.position);
    PutVec3(bytes, 12, v.normal);
    Put32(bytes, 24, v.color);
    // From version 6 a word at 28 pushes the texture coordinates on by four bytes.
    int uvAt = version <= 5 ? 28 : 32;
    if (version >= 6)
        Put32(bytes, 28, 1);
    PutFloat(bytes, uvAt, v.uv.x);
    PutFloat(bytes, uvAt + 4, v.uv.y);
    // Later pairs hold other values: only the first may reach a mesh.
    int pairs = version == 1 ? 1 : version <= 4 ? 4 : 16;
    for (int k = 1; k < pairs; k++)
    {
        PutFloat(bytes, uvAt + 8 * k, 100.0f + (float)k);
        PutFloat(bytes, uvAt + 8 * k + 4, -100.0f - (float)k);
    }
    // The influence is the last word in each layout, so it is placed from the end: at 36 in
    // version 1, at 160 from version 6.
    Put32(bytes, bytes.size() - 4, (uint32_t)v.influence);
    return bytes;
}

// Appends a block and answers its offset.
uint32_t Append(Bytes& file, const Bytes& block)
{
    // Taken before the insertion, so it is where the block begins; an empty block gets the current
    // end of the file.
    uint32_t offset = (uint32_t)file.size();
    file.insert(file.end(), block.begin(), block.end());
    return offset;
}

// Each influence takes 256 bytes: four bone and weight pairs from byte 16 to 47, the rest zero.
Bytes InfluenceBytes(const std::vector<XobTestInfluence>& influences)
{
    Bytes bytes(influences.size() * 256, 0);
    for (size_t i = 0; i < influences.size(); i++)
    {
        for (int k = 0; k < 4; k++)
        {
            Put32(bytes, i * 256 + 16 + 8 * k, (uint32_t)influences[i].bones[k]);
            PutFloat(bytes, i * 256 + 20 + 8 * k, influences[i].weights[k]);
        }
    }
    return bytes;
}

// A row is 64 bytes of name, 4 of parent, 12 of dim and 64 of matrix, 144 in all. A parent of -1
// is stored as 0xFFFFFFFF.
Bytes BoneBytes(const std::vector<XobTestBone>& bones)
{
    Bytes bytes(bones.size() * 144, 0);
    for (size_t i = 0; i < bones.size(); i++)
    {
        size_t at = i * 144;
        PutName(bytes, at, bones[i].name);
        Put32(bytes, at + 64, (uint32_t)bones[i].parent);
        PutVec3(bytes, at + 68, bones[i].dim);
        for (int k = 0; k < 16; k++)
            PutFloat(bytes, at + 80 + 4 * k, bones[i].matrix[k]);
    }
    return bytes;
}

} // namespace

void XobTestIdentity(float matrix[16])
{
    // The diagonal of a 4 × 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; k++)
        matrix[k] = k % 5 == 0 ? 1.0f : 0.0f;
}

void XobTestTranslation(float matrix[16], Vec3 t)
{
    XobTestIdentity(matrix);
    matrix[12] = t.x;
    matrix[13] = t.y;
    matrix[14] = t.z;
}

Bytes XobTestWrite(const XobTestMesh& mesh, int version)
{
    bool oldHeader = version <= 4;
    size_t headerSize = oldHeader ? 608 : 616;
    Bytes file(headerSize, 0);
    Put32(file, 0, (uint32_t)version);
    for (int k = 1; k < 5; k++)
        Put32(file, 4 * k, 0x01010101u * (uint32_t)k);
    Put32(file, 20, 0xFEEDBEEF);
    // The 512 bytes behind the descriptors, in either header, hold the low byte of their own
    // offset.
    for (size_t at = oldHeader ? 96 : 104; at < headerSize; at++)
        file[at] = (uint8_t)at;

    // Sub-object records right after the header (where versions 1 to 4 must have them).
    uint32_t subObjectCount = (uint32_t)mesh.subObjects.size();
    uint32_t subObjectsAt = (uint32_t)file.size();
    // All records are reserved before any vertex block is appended, which keeps them contiguous;
    // the zeros also end the names written into them.
    file.resize(file.size() + subObjectCount * 3372, 0);
    if (oldHeader)
    {
        // The old header has a count but no offset for the sub-objects, so their place follows
        // from the header's size alone.
        Put32(file, 24, subObjectCount);
        Put32(file, 28, 0xDEADBEEF);
    }
    else
        PutDescriptor(file, 24, subObjectCount, subObjectsAt, subObjectCount * 3372);
    for (uint32_t i = 0; i < subObjectCount; i++)
    {
        const XobTestSubObject& subObject = mesh.subObjects[i];
        Bytes vertices;
        for (const XobTestVertex& v : subObject.vertices)
        {
            Bytes one = VertexBytes(v, version);
            vertices.insert(vertices.end(), one.begin(), one.end());
        }
        Bytes indices(subObject.indices.size() * 2);
        // An empty vector's data may be null, which memcpy does not allow even for zero bytes.
        if (!indices.empty())
            memcpy(indices.data(), subObject.indices.data(), indices.size());
        uint32_t verticesAt = Append(file, vertices);
        uint32_t indicesAt = Append(file, indices);
        // Kept as an offset, not a pointer, because each Append may move the vector's storage.
        size_t record = subObjectsAt + i * 3372;
        PutDescriptor(file, record + 76, (uint32_t)subObject.vertices.size(), verticesAt, (uint32_t)vertices.size());
        PutDescriptor(file, record + 92, (uint32_t)subObject.indices.size(), indicesAt, (uint32_t)indices.size());
        PutName(file, record + 364, subObject.texture);
        PutName(file, record + 3180, subObject.name);
        Put32(file, record + 3244, 7);
    }

    // Four descriptors of 16 bytes follow one another from here: influences, bones, further
    // records and hard points. The old header has them at 32, 48, 64 and 80.
    size_t descriptors = oldHeader ? 32 : 40;
    Bytes influences = InfluenceBytes(mesh.influences);
    // Append runs before PutDescriptor's body, and the file is passed by reference, so the
    // descriptor is written into the vector as it stands after growing.
    PutDescriptor(file, descriptors, (uint32_t)mesh.influences.size(), Append(file, influences),
                  (uint32_t)influences.size());
    Bytes bones = BoneBytes(mesh.bones);
    PutDescriptor(file, descriptors + 16, (uint32_t)mesh.bones.size(), Append(file, bones), (uint32_t)bones.size());
    Bytes records((size_t)mesh.recordCount * RecordSize(version));
    for (size_t k = 0; k < records.size(); k++)
        records[k] = (uint8_t)(k * 7 + 1);
    PutDescriptor(file, descriptors + 32, (uint32_t)mesh.recordCount, Append(file, records), (uint32_t)records.size());

    // Only zeros are appended here, to fix where the table lies; the loop fills the rows in the
    // file itself while the points' own blocks are appended behind the table.
    Bytes hardPoints(mesh.hardPoints.size() * 144, 0);
    uint32_t hardPointsAt = Append(file, hardPoints);
    PutDescriptor(file, descriptors + 48, (uint32_t)mesh.hardPoints.size(), hardPointsAt, (uint32_t)hardPoints.size());
    for (size_t i = 0; i < mesh.hardPoints.size(); i++)
    {
        const XobTestHardPoint& point = mesh.hardPoints[i];
        uint32_t blockAt = Append(file, point.block);
        size_t at = hardPointsAt + i * 144;
        PutName(file, at, point.name);
        PutVec3(file, at + 64, point.position);
        for (int k = 0; k < 16; k++)
            PutFloat(file, at + 80 + 4 * k, point.matrix[k]);
        Put32(file, at + 128, (uint32_t)point.bone);
        Put32(file, at + 132, blockAt);
        Put32(file, at + 136, (uint32_t)point.block.size());
        Put32(file, at + 140, 0xDEADBEEF);
    }
    return file;
}

XobTestMesh XobTestStrip()
{
    XobTestMesh mesh;
    XobTestSubObject strip;
    strip.name = "strip";
    strip.texture = "strip.tga";
    for (int row = 0; row <= 4; row++)
    {
        int influence = row <= 1 ? 0 : row == 2 ? 1 : 2;
        for (int column = 0; column < 2; column++)
        {
            float x = 0.5f * (float)column;
            // The colour is opaque, with the row in green and the column in blue, so that each
            // vertex has its own: row 4, column 1 gives 0xFF00C8FF.
            strip.vertices.push_back(XobTestVertex{Vec3{x, (float)row, 0.0f}, Vec3{0.0f, 0.0f, -1.0f},
                                                   0xFF000000u | (uint32_t)(row * 50) << 8 | (uint32_t)column * 255,
                                                   Vec2{(float)column, (float)row / 4.0f}, influence});
        }
    }
    for (uint16_t row = 0; row < 4; row++)
    {
        // Left vertices are even and right ones odd, so row 3 gives 6, 8, 7 and 7, 8, 9. By the
        // right-hand rule both triangles face -z, as the vertex normals do.
        uint16_t a = (uint16_t)(2 * row);
        strip.indices.insert(strip.indices.end(), {a, (uint16_t)(a + 2), (uint16_t)(a + 1), (uint16_t)(a + 1),
                                                   (uint16_t)(a + 2), (uint16_t)(a + 3)});
    }
    mesh.subObjects.push_back(strip);
    // The order must match the influence indexes chosen above: root alone, half each, tip alone.
    // Weights add up to one, and unused slots name bone 0 with weight 0.
    mesh.influences.push_back(XobTestInfluence{{0, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}});
    mesh.influences.push_back(XobTestInfluence{{0, 1, 0, 0}, {0.5f, 0.5f, 0.0f, 0.0f}});
    mesh.influences.push_back(XobTestInfluence{{1, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}});
    XobTestBone root = {"Root", -1, Vec3{1.0f, 1.0f, 1.0f}, {}};
    XobTestIdentity(root.matrix);
    XobTestBone tip = {"Tip", 0, Vec3{1.0f, 1.0f, 1.0f}, {}};
    // The root's matrix is the identity, so this translation is the same relative to the parent
    // and to the mesh.
    XobTestTranslation(tip.matrix, Vec3{0.0f, 2.0f, 0.0f});
    mesh.bones = {root, tip};
    mesh.recordCount = 2;
    XobTestHardPoint top = {"top_point", Vec3{0.25f, 4.0f, 0.0f}, {}, 1, {1, 2, 3}};
    XobTestIdentity(top.matrix);
    mesh.hardPoints.push_back(top);
    return mesh;
}

static std::string sXanVec3(Vec3 v)
{
    char line[96];
    snprintf(line, sizeof(line), "%g %g %g\r\n", v.x, v.y, v.z);
    return line;
}

// The bone count comes from the names, so each frame must hold one bone per name, in the same
// order; this is not checked. Two free text lines follow the counts. A frame takes 2 lines and 5
// more per bone, 12 for the strip. The version changes its tag, not the layout.
std::string XanTestText(const std::vector<std::string>& boneNames, const std::vector<XanTestFrame>& frames,
                        int version)
{
    std::string text = "<Root><VERSION>" + std::to_string(version) + "</VERSION><BONELIST>";
    for (const std::string& name : boneNames)
        text += "<BONE>" + name + "</BONE>";
    text += "</BONELIST><DATA>\r\n" + std::to_string(boneNames.size()) + "\r\n" + std::to_string(frames.size()) +
            "\r\nexported by hand\r\nunits cm\r\n";
    int f = 0;
    for (const XanTestFrame& frame : frames)
    {
        text += "frame " + std::to_string(f++) + "\r\n" + sXanVec3(frame.root);
        for (const XanTestBone& bone : frame.bones)
            text += sXanVec3(bone.scale) + sXanVec3(bone.rows[0]) + sXanVec3(bone.rows[1]) + sXanVec3(bone.rows[2]) +
                    sXanVec3(bone.translation);
    }
    return text + "</DATA></Root>";
}

XanTestBone XanTestUnturned(Vec3 translation)
{
    return XanTestBone{Vec3{1, 1, 1}, {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}, translation};
}

std::string XanTestStripBend()
{
    // With row vectors x turns to +y and y to -x: a point 2 above the tip's origin goes to (-2, 0,
    // 0), then by the translation to (-2, 2, 0).
    XanTestBone bent = {Vec3{1, 1, 1}, {Vec3{0, 1, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}}, Vec3{0, 2, 0}};
    XanTestFrame first = {Vec3{0, 0, 0}, {XanTestUnturned(Vec3{0, 0, 0}), bent}};
    XanTestFrame second = {Vec3{0, 0, 0}, {XanTestUnturned(Vec3{0, 0, 0}), XanTestUnturned(Vec3{0, 2, 0})}};
    return XanTestText({"Root", "Tip"}, {first, second});
}
