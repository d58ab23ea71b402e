/*
 * Tests packs: a 12-byte header, a catalog of 168-byte records, then the assets' blobs end to end.
 * The fixture builds small assets in memory, writes them with DefBinWritePack and reads the
 * catalog back into a list of locations, from which single blobs are loaded or whole packs
 * registered. The damage tests write one good pack, keep its bytes, change a copy and write that
 * over the same path before reading it. Assets are packed in the order they were added, so after
 * AddTextureAndParticle record 0 is the texture and record 1 the particle.
 */
#include "data/DefBinPack.h"

#include "AssetFixture.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefBin.h"
#include "data/DefHeader.h"
#include "data/ParticleSchema.h"
#include "data/TextureSchema.h"
#include "support/DebugOutputCapture.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{

typedef std::vector<uint8_t> Bytes;

// Builds a particle with one named emitter. The name is part of the serialized bytes, so two
// headers with different names can be told apart by comparing their blobs.
DefHeader* NewParticleHeader(const char* emitterName)
{
    DefHeader* pDefHeader = DefHeaderNew(gpParticleDefMap);
    Particle* pParticle = (Particle*)pDefHeader->pDefinition;
    pParticle->mEmitterCount = 1;
    // The block comes zeroed, so the emitter's attribute map holds nothing until the name is set,
    // and the single element agrees with the count of 1 above.
    pParticle->emitter = (DefEmitter*)XMallocZero((int)sizeof(DefEmitter));
    AttribMapSetString(&gParticleAttribTable, &pParticle->emitter->mEmitterAttribs, PARTICLE_ATTRIB_NAME,
                       emitterName);
    return pDefHeader;
}

// pixelBytes of image data in the hardware tail.
DefHeader* NewTextureHeader(int pixelBytes)
{
    DefHeader* pDefHeader = DefHeaderNew(gpTextureDefMap);
    Texture* pTexture = (Texture*)pDefHeader->pDefinition;
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    pData->width = pixelBytes;
    pData->height = 1;
    pData->imageCount = 1;
    pData->pImages = (DefTextureImage*)XMallocZero((int)sizeof(DefTextureImage));
    pData->pImages[0].imageSize = pixelBytes;
    // Unlike the zeroed block above, this one has no promised contents: the loop has to set each
    // byte, or blobs of the same texture could differ.
    pData->pImages[0].pImage = (uint8_t*)XMalloc(pixelBytes);
    // Byte i holds 3 × i + 1 cut to 8 bits, so five pixels are 1, 4, 7, 10, 13. The load test
    // looks for that 13 in the file.
    for (int i = 0; i < pixelBytes; i++)
        pData->pImages[0].pImage[i] = (uint8_t)(3 * i + 1);
    pTexture->pTextureImportData = pData;
    return pDefHeader;
}

// Gives the bytes a pack should hold for this header. It takes two passes over the same
// definition, one for the size and one to fill a buffer of exactly that size, so the definition
// must not change in between.
Bytes SerializeBlob(const DefHeader* pDefHeader)
{
    int32_t size = 0;
    DefBinSerializeGetSize(pDefHeader->pDefinition, pDefHeader->pDefMap, &size, nullptr);
    Bytes blob((size_t)size);
    DefBinSerializeToBuffer(pDefHeader->pDefinition, pDefHeader->pDefMap, blob.data(), size);
    return blob;
}

// Reads the file to its end. A file that can't be opened gives an empty vector rather than an
// error, so callers compare sizes or contents to notice it.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Replaces the whole file: truncating drops the tail of a longer earlier pack, which the cut-short
// cases depend on. The stream closes on return, so the bytes are there for the read that follows.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// Records lie at offsets 12 + 168 × index: copied out and back, never read in place.
DefBinPackRecord RecordAt(const Bytes& file, int index)
{
    DefBinPackRecord record;
    // Record 1 starts at 12 + 168 = 180, a multiple of 4 but not of 8, hence the copy into an
    // aligned local. The index is not checked against the file's size.
    memcpy(&record, file.data() + DEF_BIN_PACK_HEADER_SIZE + DEF_BIN_PACK_RECORD_SIZE * index, sizeof(record));
    return record;
}

// Applies one change to one record. The edit works on an aligned copy, so nothing reaches the
// file's bytes until the second copy puts it back.
void EditRecord(Bytes& file, int index, const std::function<void(DefBinPackRecord&)>& edit)
{
    DefBinPackRecord record = RecordAt(file, index);
    edit(record);
    memcpy(file.data() + DEF_BIN_PACK_HEADER_SIZE + DEF_BIN_PACK_RECORD_SIZE * index, &record, sizeof(record));
}

// Word 0 is the magic, word 1 the version and word 2 the record count; a higher index would land
// in the catalog. The pointer goes stale once the vector is resized, so it is used at once.
uint32_t* HeaderWord(Bytes& file, int index)
{
    return (uint32_t*)(file.data() + 4 * index);
}

// Loads open the pack for one read each: none may leave a descriptor behind.
int OpenDescriptorCount()
{
    // The directory iterator holds a descriptor of its own, which is listed too. It adds the same
    // one to each count, so two counts can be compared with each other but not with a fixed
    // number.
    return (int)std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                              std::filesystem::directory_iterator());
}

// Holds what a test packs (mAssets) and what the latest catalog read found (mLocations). mpTexture
// and mpParticle stay null until AddTextureAndParticle has run.
class DefBinPackTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
    }

    // Empties both lists while the base fixture is still up. As members they are destroyed only
    // after TearDown returns, when the state behind their elements may be gone.
    void TearDown() override
    {
        mLocations.RemoveAll();
        mAssets.RemoveAll();
        AssetFixture::TearDown();
    }

    // Enters the definition in the catalog under a type taken from the path's extension, and
    // queues it for the next Write. The place in the list becomes the record's index.
    XAsset* Add(const char* path, DefHeader* pDefHeader)
    {
        XAsset* pAsset = AssetCatalogNewAsset(path, AssetTypeFromPath(path), pDefHeader);
        mAssets.AddTail(pAsset);
        return pAsset;
    }

    // A texture with an odd hardware tail first, so the particle's blob starts at an odd offset.
    void AddTextureAndParticle()
    {
        // The blobs start at 12 + 2 × 168 = 348. The five pixel bytes end the texture's blob on an
        // odd size, and the particle's blob follows with no padding, so its offset is odd too.
        mpTexture = Add("res/ui/panel.texture", NewTextureHeader(5));
        mpParticle = Add("res/fx/spark.particle", NewParticleHeader("Sparks"));
    }

    bool Write(const std::string& path) { return DefBinWritePack(mAssets, path.c_str()); }

    // Clears the list first, so what it holds afterwards comes from this read alone. A read that
    // fails may still leave the records it took before failing, and some tests check those.
    bool ReadCatalog(const std::string& path, bool strict)
    {
        mLocations.RemoveAll();
        return DefBinReadPackCatalogFile(path.c_str(), &mLocations, strict);
    }

    // Flattens the list into paths in catalog order, so one comparison covers the count, the order
    // and the names with the extension their type adds.
    std::vector<std::string> LocationPaths() const
    {
        std::vector<std::string> paths;
        for (XListNode<PackLocation>* pNode = mLocations.GetHeadIter(); pNode; pNode = pNode->mpNext)
            paths.push_back(pNode->mValue.assetPath.CStr());
        return paths;
    }

    // Uses EXPECT because the ASSERT macros return without a value and so can't stand in a
    // function that returns one. A failed lookup still fails the test.
    uint64_t FileTime(const char* relativePath) const
    {
        uint64_t time = 0;
        EXPECT_TRUE(XGetFileLastWriteTime(TreePath(relativePath).c_str(), &time));
        return time;
    }

    // Writing a pack must give back each lock it takes on an asset, whether it succeeds or is
    // refused. The path in the message tells which asset kept one.
    void ExpectAllUnlocked()
    {
        for (XListNode<XAsset*>* pNode = mAssets.GetHeadIter(); pNode; pNode = pNode->mpNext)
            EXPECT_EQ(pNode->mValue->lockCount, 0) << pNode->mValue->assetPath.CStr();
    }

    XList<XAsset*> mAssets;
    XList<PackLocation> mLocations;
    XAsset* mpTexture = nullptr;
    XAsset* mpParticle = nullptr;
};

// Pins the file format byte for byte. The three source files are made before the write because the
// records carry their times: the texture's source is the .png with an .xml side-car beside it,
// while the particle is its own source and has no side-car.
TEST_F(DefBinPackTest, WritesHeaderCatalogAndBlobsExactly)
{
    WriteFile("res/ui/panel.png", "source");
    WriteFile("res/ui/panel.texture.xml", "side-car");
    WriteFile("res/fx/spark.particle", "source");
    AddTextureAndParticle();
    std::string path = TreePath("out/game.xpack");
    ASSERT_TRUE(Write(path));
    ExpectAllUnlocked();

    Bytes file = ReadBytes(path);
    Bytes textureBlob = SerializeBlob(mpTexture->pAssetData);
    Bytes particleBlob = SerializeBlob(mpParticle->pAssetData);
    const uint32_t blobsStart = DEF_BIN_PACK_HEADER_SIZE + 2 * DEF_BIN_PACK_RECORD_SIZE;
    // Nothing lies between or after the blobs. This has to stop the test when it fails, since the
    // lines below cut ranges out of the file by these sizes.
    ASSERT_EQ(file.size(), blobsStart + textureBlob.size() + particleBlob.size());
    EXPECT_EQ(memcmp(file.data(), "KCPX", 4), 0);
    EXPECT_EQ(*HeaderWord(file, 1), 7u);
    EXPECT_EQ(*HeaderWord(file, 2), 2u);

    const DefBinPackRecord texture = RecordAt(file, 0);
    const DefBinPackRecord* pTexture = &texture;
    EXPECT_EQ(pTexture->assetType, (uint32_t)ASSET_TYPE_TEXTURE);
    EXPECT_EQ(pTexture->defMapVersion, (uint32_t)gpTextureDefMap->version);
    EXPECT_EQ(pTexture->layoutHash, AssetTypeGetLayoutHash(ASSET_TYPE_TEXTURE));
    EXPECT_EQ(pTexture->blobOffset, blobsStart);
    EXPECT_EQ(pTexture->blobSize, textureBlob.size());
    EXPECT_GT(pTexture->sizeWithoutHWBuffers, 0u);
    // An upper bound instead of an equality: alignment bytes may lie between the end of the
    // ordinary data and the five pixel bytes.
    EXPECT_LE(pTexture->sizeWithoutHWBuffers + 5, pTexture->blobSize);
    EXPECT_EQ(pTexture->sourceTime, FileTime("res/ui/panel.png"));
    EXPECT_EQ(pTexture->sideCarTime, FileTime("res/ui/panel.texture.xml"));
    EXPECT_STREQ(pTexture->name, "res/ui/panel");
    // The name takes 12 bytes and the rest of the field must be zero. Leftover memory there would
    // make two packs of the same assets differ.
    for (size_t i = strlen("res/ui/panel"); i < sizeof(pTexture->name); i++)
        EXPECT_EQ(pTexture->name[i], 0);

    const DefBinPackRecord particle = RecordAt(file, 1);
    const DefBinPackRecord* pParticle = &particle;
    EXPECT_EQ(pParticle->blobOffset, blobsStart + textureBlob.size());
    // Zero stands for a blob without a hardware tail, not for a blob without data.
    EXPECT_EQ(pParticle->sizeWithoutHWBuffers, 0u);
    EXPECT_EQ(pParticle->sourceTime, FileTime("res/fx/spark.particle"));
    EXPECT_EQ(pParticle->sideCarTime, 0u);
    EXPECT_STREQ(pParticle->name, "res/fx/spark");
    // The texture's blob runs from 348 up to the particle's offset, and the particle's from there
    // to the end of the file.
    EXPECT_EQ(Bytes(file.begin() + blobsStart, file.begin() + pParticle->blobOffset), textureBlob);
    EXPECT_EQ(Bytes(file.begin() + pParticle->blobOffset, file.end()), particleBlob);
}

// Loading is one read behind a header and a relocation; the texture leaves its pixels in the file.
TEST_F(DefBinPackTest, LoadsEveryRecordBackFromOddOffsets)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    ASSERT_TRUE(ReadCatalog(path, true));
    ASSERT_EQ(LocationPaths(), (std::vector<std::string>{"res/ui/panel.texture", "res/fx/spark.particle"}));
    const PackLocation& texture = mLocations.GetHead();
    const PackLocation& particle = mLocations.GetTail();
    EXPECT_EQ(particle.blobOffset % 2, 1u);
    // Taken after the catalog read, so it is the baseline for the loads below alone.
    const int descriptors = OpenDescriptorCount();

    DefHeader* pDefHeader = nullptr;
    // With no hardware tail the count to load equals the blob's size. The last two arguments
    // differ when a tail is to stay in the file, as for the texture further down.
    ASSERT_TRUE(DefBinLoadDefHeaderFromFile(&pDefHeader, gpParticleDefMap, path.c_str(), particle.blobOffset,
                                            particle.blobSize, particle.blobSize));
    EXPECT_EQ(pDefHeader->flags, DEF_HEADER_PACK_DATA);
    // The definition lies directly behind its header in memory, so the header's address alone is
    // enough to find it.
    EXPECT_EQ(pDefHeader->pDefinition, (void*)(pDefHeader + 1));
    // Pointers can't be compared between the two copies; serializing both turns them back into
    // offsets, and equal bytes then mean equal content.
    EXPECT_EQ(SerializeBlob(pDefHeader), SerializeBlob(mpParticle->pAssetData));
    DefHeaderFree(pDefHeader);

    ASSERT_TRUE(DefBinLoadDefHeaderFromFile(&pDefHeader, gpTextureDefMap, path.c_str(), texture.blobOffset,
                                            texture.sizeWithoutHWBuffers, texture.blobSize));
    const DefTextureImage* pImage = &((Texture*)pDefHeader->pDefinition)->pTextureImportData->pImages[0];
    uint8_t pixels[5] = {};
    // The tail was not loaded, so pImage holds an offset within the blob and not an address.
    // Adding the blob's own offset gives the place in the file; following pImage as a pointer
    // would read a wild address.
    ASSERT_TRUE(DefBinReadFileRange(path.c_str(), pixels, texture.blobOffset + (uintptr_t)pImage->pImage, 5));
    EXPECT_EQ(pixels[4], 13);
    DefHeaderFree(pDefHeader);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

// The catalog is read in pieces: records on either side of a piece's edge keep their order, their
// blobs and their index in a report.
TEST_F(DefBinPackTest, ALongCatalogReadsWholeAcrossItsPieces)
{
    const int count = 150;
    std::vector<std::string> paths;
    // 150 records make a catalog of 25200 bytes. A different path and emitter name for each lets a
    // swapped record or blob show up.
    for (int i = 0; i < count; i++)
    {
        paths.push_back("res/fx/spark" + std::to_string(i) + ".particle");
        Add(paths.back().c_str(), NewParticleHeader(("emitter" + std::to_string(i)).c_str()));
    }
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    ASSERT_TRUE(ReadCatalog(path, true));
    ASSERT_EQ(LocationPaths(), paths);
    // Walks assets and locations in step. The comparison of paths above has already proved the
    // lists equally long, so pLocation can't run out before pNode does.
    XListNode<PackLocation>* pLocation = mLocations.GetHeadIter();
    for (XListNode<XAsset*>* pNode = mAssets.GetHeadIter(); pNode; pNode = pNode->mpNext)
    {
        SCOPED_TRACE(pNode->mValue->assetPath.CStr());
        DefHeader* pDefHeader = nullptr;
        ASSERT_TRUE(DefBinLoadDefHeaderFromFile(&pDefHeader, gpParticleDefMap, path.c_str(),
                                                pLocation->mValue.blobOffset, pLocation->mValue.blobSize,
                                                pLocation->mValue.blobSize));
        EXPECT_EQ(SerializeBlob(pDefHeader), SerializeBlob(pNode->mValue->pAssetData));
        DefHeaderFree(pDefHeader);
        pLocation = pLocation->mpNext;
    }

    Bytes file = ReadBytes(path);
    // An empty name spoils record 100 alone. The report must give its index in the whole catalog,
    // not its place within the piece that was read.
    EditRecord(file, 100, [](DefBinPackRecord& r) { r.name[0] = 0; });
    WriteBytes(path, file);
    DebugOutputCapture output;
    EXPECT_TRUE(ReadCatalog(path, false));
    std::vector<std::string> kept = paths;
    kept.erase(kept.begin() + 100);
    EXPECT_EQ(LocationPaths(), kept);
    EXPECT_NE(output.Text().find("record 100 of"), std::string::npos) << output.Text();
    EXPECT_FALSE(ReadCatalog(path, true));
    // A strict read stops at the bad record but does not take back what it has listed: paths 0 to
    // 99 remain.
    EXPECT_EQ(LocationPaths(), std::vector<std::string>(paths.begin(), paths.begin() + 100));
}

TEST_F(DefBinPackTest, EmptyPackReadsAndShortFileFails)
{
    // The smallest whole pack: the magic, version 7 and a count of 0, each word with its low byte
    // first. Dropping the last byte leaves 11, one short of a header, which fails even a lenient
    // read.
    Bytes empty = {'K', 'C', 'P', 'X', 7, 0, 0, 0, 0, 0, 0, 0};
    WriteBytes(TreePath("empty.xpack"), empty);
    EXPECT_TRUE(ReadCatalog(TreePath("empty.xpack"), true));
    EXPECT_TRUE(mLocations.IsEmpty());
    empty.pop_back();
    WriteBytes(TreePath("short.xpack"), empty);
    EXPECT_FALSE(ReadCatalog(TreePath("short.xpack"), false));
    EXPECT_FALSE(ReadCatalog(TreePath("missing.xpack"), false));
}

// A file that is no pack, or one cut short, gives one reason, naming no file, in place of a line
// per record: empty, shorter than a header, not a pack, another version, a catalog or blobs past
// its end (a lenient read keeps the records before the cut), a record count past the file.
TEST_F(DefBinPackTest, APackNotReadWholeGivesOneReason)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    const Bytes good = ReadBytes(path);
    const int64_t catalogEnd = DEF_BIN_PACK_HEADER_SIZE + 2 * DEF_BIN_PACK_RECORD_SIZE;
    const int64_t firstBlobEnd = RecordAt(good, 0).blobOffset + RecordAt(good, 0).blobSize;
    // Makes a damage function that cuts the file to a size. The size is captured by value because
    // the inner function runs long after this call has returned.
    auto cut = [](int64_t size) { return [size](Bytes& f) { f.resize((size_t)size); }; };
    const std::string texture = "res/ui/panel.texture";
    // read is what the lenient read returns, and why is its reason. They are separate because a
    // file whose catalog is whole but whose blobs are cut gives true and a reason.
    struct Case
    {
        const char* label;
        std::function<void(Bytes&)> damage;
        bool read;
        std::string why;
        std::vector<std::string> paths;
    };
    // The sizes step around each boundary. At 347 bytes the second record lacks its last byte and
    // the read fails; at 348 the catalog is whole and the read succeeds, though no blob is left to
    // list. For the huge count, the records that would fit behind the header are subtracted from
    // 4294967295 to give the number past the end.
    const Case cases[] = {
        {"whole", [](Bytes&) {}, true, "", {texture, "res/fx/spark.particle"}},
        {"empty", cut(0), false, "it is empty", {}},
        {"1 byte", cut(1), false, "it holds 1 of the 12 bytes of a pack's header", {}},
        {"a byte short of a header", cut(11), false, "it holds 11 of the 12 bytes of a pack's header", {}},
        {"header only", cut(12), false, "it is cut short: 2 of its 2 records lie past its end", {}},
        {"cut inside the second record", cut(catalogEnd - 1), false,
         "it is cut short: 1 of its 2 records lie past its end", {}},
        {"catalog only", cut(catalogEnd), true, "it is cut short: 2 of its 2 records lie past its end", {}},
        {"cut after the first blob", cut(firstBlobEnd), true, "it is cut short: 1 of its 2 records lie past its end",
         {texture}},
        {"a byte short", cut((int64_t)good.size() - 1), true, "it is cut short: 1 of its 2 records lie past its end",
         {texture}},
        {"random bytes",
         [](Bytes& f) {
             // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
             // top byte of the state is used because the low bits of such a generator repeat after
             // a short cycle.
             uint32_t state = 12345;
             f.resize(4096);
             for (uint8_t& b : f)
                 b = (uint8_t)((state = state * 1664525u + 1013904223u) >> 24);
         },
         false, "it is not a pack: it does not begin with the bytes KCPX", {}},
        {"another version", [](Bytes& f) { *HeaderWord(f, 1) = 6; }, false,
         "it is a pack of version 6, and this program reads version 7", {}},
        {"a record count past the file", [](Bytes& f) { *HeaderWord(f, 2) = 0xFFFFFFFF; }, false,
         "it is cut short: " + std::to_string(0xFFFFFFFFll - (int64_t)(good.size() - 12) / 168) +
             " of its 4294967295 records lie past its end",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes file = good;
        c.damage(file);
        WriteBytes(path, file);
        DebugOutputCapture output;
        XString why;
        mLocations.RemoveAll();
        EXPECT_EQ(DefBinReadPackCatalogFile(path.c_str(), &mLocations, false, &why), c.read);
        EXPECT_EQ(std::string(why.CStr()), c.why);
        EXPECT_EQ(LocationPaths(), c.paths);
        // The reason is handed back through the last argument, and the caller decides what to
        // print.
        EXPECT_EQ(output.Text(), "");
    }
    XString why;
    EXPECT_FALSE(DefBinReadPackCatalogFile(TreePath("missing.xpack").c_str(), &mLocations, false, &why));
    // A file that can't be opened gives the system's own error text.
    EXPECT_STREQ(why.CStr(), "No such file or directory");
}

// A damaged header fails the whole file, with nothing read from its catalog.
TEST_F(DefBinPackTest, CorruptHeadersFailTheFile)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    const Bytes good = ReadBytes(path);
    struct Case
    {
        const char* label;
        std::function<void(Bytes&)> damage;
    };
    // The damaged magic differs from KCPX in its first byte alone. The last row leaves 212 bytes:
    // record 0 is whole, ending at 180, yet it must not be listed, because the header promises
    // two.
    const Case cases[] = {
        {"magic", [](Bytes& f) { *HeaderWord(f, 0) = 0x5850434C; }},
        {"version", [](Bytes& f) { *HeaderWord(f, 1) = 6; }},
        {"count past the file", [](Bytes& f) { *HeaderWord(f, 2) = 3 + (uint32_t)(f.size() / 168); }},
        {"count whose catalog size wraps in 32 bits", [](Bytes& f) { *HeaderWord(f, 2) = 0xFFFFFFFF; }},
        {"catalog cut short", [](Bytes& f) { f.resize(DEF_BIN_PACK_HEADER_SIZE + 200); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes file = good;
        c.damage(file);
        WriteBytes(path, file);
        EXPECT_FALSE(ReadCatalog(path, false));
        EXPECT_TRUE(mLocations.IsEmpty());
    }
}

// A damaged or stale record is reported; a lenient read skips it and keeps the others, a strict
// read fails. Nothing of it reaches an assertion.
TEST_F(DefBinPackTest, CorruptRecordsAreSkippedOrFailAStrictRead)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    const Bytes good = ReadBytes(path);
    const uint32_t fileSize = (uint32_t)good.size();
    struct Case
    {
        const char* label;
        std::function<void(DefBinPackRecord&)> damage;
    };
    // Each row spoils one property of record 0 and leaves the rest valid, so a check that was
    // dropped shows up as its own label. The blob at offset 20 would start inside the catalog,
    // which ends at 348.
    const Case cases[] = {
        {"type past the table", [](DefBinPackRecord& r) { r.assetType = ASSET_TYPE_COUNT; }},
        {"unregistered type", [](DefBinPackRecord& r) { r.assetType = 1; }},
        {"type without extension", [](DefBinPackRecord& r) { r.assetType = ASSET_TYPE_PALETTE; }},
        {"name without its end", [](DefBinPackRecord& r) { memset(r.name, 'a', MAX_ASSET_NAME_LEN); }},
        {"empty name", [](DefBinPackRecord& r) { r.name[0] = 0; }},
        {"name outside the asset folders", [](DefBinPackRecord& r) { strcpy(r.name, "/etc/passwd"); }},
        {"name with ..", [](DefBinPackRecord& r) { strcpy(r.name, "res/../../x"); }},
        {"blob inside the catalog", [](DefBinPackRecord& r) { r.blobOffset = 20; }},
        {"blob past the file", [&](DefBinPackRecord& r) { r.blobSize = fileSize; }},
        {"blob end wrapping in 32 bits",
         [](DefBinPackRecord& r) {
             // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which looks well inside the file. The
             // end has to be worked out in 64 bits to be seen as past it.
             r.blobOffset = 0xFFFFFFF0;
             r.blobSize = 0x20;
         }},
        {"size without hardware past the blob", [](DefBinPackRecord& r) { r.sizeWithoutHWBuffers = r.blobSize + 1; }},
        {"blob smaller than the record",
         [](DefBinPackRecord& r) {
             r.blobSize = sizeof(Texture) - 1;
             // Without this, the old size before the tail could exceed the shrunken blob, and the
             // record would be refused for that instead of for being smaller than a Texture.
             r.sizeWithoutHWBuffers = 0;
         }},
        {"stale version", [](DefBinPackRecord& r) { r.defMapVersion++; }},
        {"stale layout hash", [](DefBinPackRecord& r) { r.layoutHash ^= 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes file = good;
        // The damage goes to the first record, so the particle behind it shows that a lenient read
        // goes on past a bad one.
        EditRecord(file, 0, c.damage);
        WriteBytes(path, file);
        DebugOutputCapture output;
        EXPECT_TRUE(ReadCatalog(path, false));
        EXPECT_EQ(LocationPaths(), std::vector<std::string>{"res/fx/spark.particle"});
        EXPECT_NE(output.Text(), "");
        EXPECT_FALSE(ReadCatalog(path, true));
    }
}

TEST_F(DefBinPackTest, TypeFlagAcceptsAnyLayoutHashButNotAnotherVersion)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    Bytes file = ReadBytes(path);
    AssetTypeInfo* pInfo = AssetTypeGetInfo(ASSET_TYPE_TEXTURE);
    // This changes the shared entry for textures, not a copy, so it has to be cleared again below.
    // The checks in between are EXPECTs, which let the test reach that line.
    pInfo->flags |= ASSET_TYPE_FLAG_ANY_LAYOUT_HASH;
    EditRecord(file, 0, [](DefBinPackRecord& r) { r.layoutHash ^= 1; });
    WriteBytes(path, file);
    EXPECT_TRUE(ReadCatalog(path, true));
    EXPECT_EQ(mLocations.GetCount(), 2);
    // The hash is still wrong from the edit above; the message checked at the end shows that the
    // version is what the read refuses.
    EditRecord(file, 0, [](DefBinPackRecord& r) { r.defMapVersion++; });
    WriteBytes(path, file);
    DebugOutputCapture output;
    EXPECT_FALSE(ReadCatalog(path, true));
    pInfo->flags &= ~ASSET_TYPE_FLAG_ANY_LAYOUT_HASH;
    EXPECT_NE(output.Text().find("version doesn't match 'res/ui/panel.texture'"), std::string::npos);
}

// Registering follows compiling mode: strict there (a stale second record rejects the whole file),
// lenient in a shipped game (only that record is lost).
TEST_F(DefBinPackTest, RegisteringIsStrictOnlyInCompilingMode)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    Bytes file = ReadBytes(path);
    // The bad record is the second, so in the strict pass a good one has been read before it. That
    // one must not be registered either.
    EditRecord(file, 1, [](DefBinPackRecord& r) { r.layoutHash ^= 1; });
    WriteBytes(path, file);
    for (bool compiling : {true, false})
    {
        SCOPED_TRACE(compiling);
        // Both assets still hold the data they were packed from. Without a reset they would count
        // as loaded, and registering would leave them as they are.
        AssetCatalogResetAsset(mpTexture);
        AssetCatalogResetAsset(mpParticle);
        DebugOutputCapture output;
        gCompilingMode = compiling;
        bool ok = DefBinRegisterPackAssets(path.c_str());
        // The flag is global: it goes back to true before any check, for the next round and the
        // tests that follow.
        gCompilingMode = true;
        EXPECT_EQ(ok, !compiling);
        EXPECT_NE(output.Text().find("hash doesn't match 'res/fx/spark.particle'"), std::string::npos);
        EXPECT_EQ(mpTexture->assetLocation, compiling ? ASSET_LOCATION_NONE : ASSET_LOCATION_PACK);
        EXPECT_EQ(mpParticle->assetLocation, ASSET_LOCATION_NONE);
    }
}

TEST_F(DefBinPackTest, RegisteringKeepsAnAssetAlreadyLoaded)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    DefHeader* pParticleData = mpParticle->pAssetData;
    // Resets the texture alone, so one asset is free to be taken from the pack and the other is
    // still loaded.
    AssetCatalogResetAsset(mpTexture);
    DebugOutputCapture output;
    ASSERT_TRUE(DefBinRegisterPackAssets(path.c_str()));
    EXPECT_EQ(output.Text(), "Asset in pack is already loaded 'res/fx/spark.particle'\n");
    EXPECT_EQ(mpParticle->pAssetData, pParticleData);
    EXPECT_EQ(mpTexture->assetLocation, ASSET_LOCATION_PACK);
    EXPECT_EQ(mpTexture->xbinFilePath, XString(path.c_str()));
}

// A refused write leaves the previous file whole and every asset unlocked.
TEST_F(DefBinPackTest, FailedWriteKeepsTheOldFile)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    const Bytes before = ReadBytes(path);
    // 4 + (MAX_ASSET_NAME_LEN - 5) characters is one less than the field holds, which leaves room
    // for the closing zero. This longest name must still be written; the first case adds one more
    // letter.
    std::string longName = "res/" + std::string(MAX_ASSET_NAME_LEN - 5, 'n');
    XAsset* pLongest = Add((longName + ".particle").c_str(), NewParticleHeader("127"));
    ASSERT_TRUE(Write(TreePath("longest.xpack")));
    // Taken out again so that each case below differs from the good pack by its own asset alone.
    mAssets.RemoveAt(mAssets.Find(pLongest));

    struct Case
    {
        const char* label;
        std::function<XAsset*()> addAsset;
        const char* message;
    } cases[] = {
        {"name of 128 characters",
         [&] { return Add((longName + "n.particle").c_str(), NewParticleHeader("128")); },
         "Can't pack asset because its name is too long: 'res/nnn"},
        {"failure copy",
         [&] {
             XAsset* pMissing = AssetPtrFromPath("res/fx/missing.particle", ASSET_TYPE_PARTICLE);
             AssetGetPtr(pMissing);
             mAssets.AddTail(pMissing);
             return pMissing;
         },
         "Can't pack asset that failed to load: 'res/fx/missing.particle'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        // Runs after the capture has begun, since the failed load may print messages too.
        XAsset* pAdded = c.addAsset();
        EXPECT_FALSE(Write(path));
        EXPECT_EQ(ReadBytes(path), before);
        ExpectAllUnlocked();
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        mAssets.RemoveAt(mAssets.Find(pAdded));
    }
}

// A pack or compiled file written again with the bytes it holds keeps its time, so nothing built
// from it looks stale; other bytes replace it.
TEST_F(DefBinPackTest, TheSameBytesLeaveTheFileAloneAndOthersReplaceIt)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    // A day is far more than the resolution of any file time, so a rewrite can't pass unnoticed by
    // landing on the same tick.
    std::filesystem::file_time_type aged = std::filesystem::last_write_time(path) - std::chrono::hours(24);
    std::filesystem::last_write_time(path, aged);
    const Bytes before = ReadBytes(path);
    ASSERT_TRUE(Write(path));
    EXPECT_EQ(std::filesystem::last_write_time(path), aged);
    EXPECT_EQ(ReadBytes(path), before);

    Add("res/fx/more.particle", NewParticleHeader("More"));
    ASSERT_TRUE(Write(path));
    EXPECT_GT(std::filesystem::last_write_time(path), aged);
    EXPECT_NE(ReadBytes(path), before);
    ExpectAllUnlocked();
}

TEST_F(DefBinPackTest, AFullDiskKeepsTheOldFile)
{
    AddTextureAndParticle();
    std::filesystem::create_directories(TreePath("disk"));
    std::string path = TreePath("disk/game.xpack");
    // The body reports through its return value, and prints its three findings because a single
    // false would not tell which one failed. The first write has to fit on the disk; the second
    // adds 131072 bytes of pixels.
    ChildCheckResult result = SmallDiskRun(TreePath("disk"), 64, [&] {
        if (!Write(path))
            return false;
        const Bytes before = ReadBytes(path);
        Add("res/ui/huge.texture", NewTextureHeader(128 * 1024));
        bool written = Write(path);
        bool kept = ReadBytes(path) == before;
        bool unlocked = mpTexture->lockCount == 0 && mpParticle->lockCount == 0;
        fprintf(stderr, "written %d, old file kept %d, all unlocked %d\n", written, kept, unlocked);
        return !written && kept && unlocked;
    });
    // A machine that can't mount the disk has tested nothing, so the result is a skip and not a
    // pass or a failure.
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

TEST_F(DefBinPackTest, LoadingRefusesBadRanges)
{
    AddTextureAndParticle();
    std::string path = TreePath("game.xpack");
    ASSERT_TRUE(Write(path));
    ASSERT_TRUE(ReadCatalog(path, true));
    // A reference into mLocations: reading a catalog again while it is in use would free the
    // element behind it.
    const PackLocation& particle = mLocations.GetTail();
    const int descriptors = OpenDescriptorCount();
    struct Case
    {
        const char* label;
        uint32_t offset;
        uint32_t count;
        uint32_t blobSize;
    } cases[] = {
        {"nothing to load", particle.blobOffset, 0, particle.blobSize},
        {"more than the blob", particle.blobOffset, particle.blobSize + 1, particle.blobSize},
        {"past the file", particle.blobOffset + 1, particle.blobSize, particle.blobSize},
        {"past the heap's largest block", particle.blobOffset, 100000000, 100000000},
        {"not a blob", particle.blobOffset - 8, particle.blobSize, particle.blobSize},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Any address that isn't null will do; it is not followed. It lets the check below prove
        // that a refused load clears the caller's pointer.
        DefHeader* pDefHeader = (DefHeader*)&c;
        DebugOutputCapture output;
        EXPECT_FALSE(DefBinLoadDefHeaderFromFile(&pDefHeader, gpParticleDefMap, path.c_str(), c.offset, c.count,
                                                 c.blobSize));
        EXPECT_EQ(pDefHeader, nullptr);
    }
    uint8_t byte = 0;
    // The last byte of the file can be read, and the one after it can't.
    EXPECT_TRUE(DefBinReadFileRange(path.c_str(), &byte, ReadBytes(path).size() - 1, 1));
    EXPECT_FALSE(DefBinReadFileRange(path.c_str(), &byte, ReadBytes(path).size(), 1));
    EXPECT_FALSE(DefBinReadFileRange(TreePath("missing").c_str(), &byte, 0, 1));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

} // namespace
