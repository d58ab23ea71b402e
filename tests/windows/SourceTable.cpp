/*
 * Holds the tables for trying damaged source files on the program's commands and makers, and the
 * helpers that carry a case out. A kind describes one source file, the asset it gives, the files
 * its tree needs and what each command is asked to do with it; a defect damages that file; a
 * command or maker lists the lines that may report it. SourceTableMakeTree builds a working tree,
 * SourceTableCopyTree duplicates one with its file times, and two snapshots compared show what a
 * run wrote. SourceTableMeets decides whether a defect counts for a kind, and SourceTableSays
 * whether the output reports it.
 */
#include "SourceTable.h"

#include "Editor/AtlasMaker.h"
#include "Editor/FontMaker.h"
#include "Editor/ToolRun.h"
#include "Editor/XPackMaker.h"
#include "support/ChildRun.h"
#include "support/ImageFiles.h"
#include "support/NamedPipe.h"
#include "support/XobFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// The repository's root, three folders above the test data.
static const fs::path kRepository = fs::path(TEST_DATA_DIR) / "../../..";

// Sources of the repository a tree holds besides sys/, by what needs them.
struct SourceTreeGroup
{
    // One bit, tested against the set of groups a tree is asked to hold.
    int mGroup;
    // Each path is relative to the repository and, unchanged, to the tree.
    std::vector<const char*> mFiles;
};

// A file stands in one group only: a tree may take several groups, and copying a file onto one
// already there throws.
static const SourceTreeGroup kTreeGroups[] = {
    {SOURCE_TREE_WORLD,
     {"res/first.light.xml", "res/first.markerset.xml", "res/first.png", "res/first.world.xml", "res/first.xstructure",
      "res/skybox.material.xml", "res/skybox.structure.xml", "res/skybox.xstructure"}},
    {SOURCE_TREE_QUESTS, {"res/ui/mission.anim.xml", "res/ui/mission_glow.png", "res/ui/check.png"}},
    {SOURCE_TREE_FONT,
     {"res/font/manatee18.font.xml", "res/font/manatee18nooutline.font.xml", "res/font/manatee18-0.png",
      "res/font/manatee18-1.png", "res/font/manatee18.fontmaker"}},
    {SOURCE_TREE_ATLAS, {"res/atlas/game.atlasmaker"}},
    {SOURCE_TREE_CLICK, {"res/sound_new/button_click.wav", "res/sound_new/button_click.sound.xml"}},
    {SOURCE_TREE_FOOTSTEPS,
     {"res/sound_new/footstep_grass.xmlsound", "res/sound_new/footstep_grass_01.wav",
      "res/sound_new/footstep_grass_02.wav", "res/sound_new/footstep_grass_03.wav",
      "res/sound_new/footstep_grass_04.wav"}},
    {SOURCE_TREE_TUNE, {"res/music/fantasy victory.ogg"}},
    {SOURCE_TREE_CONFETTI, {"res/particle/confetti.particle", "res/particle/confetti.png"}},
};

// Makes the folders on the way, since a variant may write where the tree has none yet, such as
// res/strip. What the file held before is replaced.
static void sWrite(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

static void sWriteBytes(const fs::path& path, const Bytes& bytes)
{
    // Built from the range and not from a C string, so zero bytes are kept.
    sWrite(path, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
static std::string sRead(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// ---- Trees that hold a kind the repository ships none of ----

// The quests panel's glow as another kind of picture.
static void sGlowAs(const fs::path& tree, const char* extension, const Bytes& bytes)
{
    // The PNG goes first, so that the new picture is the glow texture's only picture source.
    fs::remove(tree / "res/ui/mission_glow.png");
    sWriteBytes(tree / (std::string("res/ui/mission_glow") + extension), bytes);
}

// Adds a side-car beside the PNG, which stays. The two values are the very texts the
// texture_sidecar kind looks for when a defect changes its number or its name, so the two places
// have to agree.
static void sGlowSideCar(const fs::path& tree)
{
    sWrite(tree / "res/ui/mission_glow.texture.xml",
           "<Texture>\r\n  <textureFormat>ARGB8888</textureFormat>\r\n  <mipMapMinSize>4</mipMapMinSize>\r\n</Texture>\r\n");
}

// A two-bone strip from a mesh export, bent by its default animation.
static void sStrip(const fs::path& tree)
{
    XobTestMesh mesh = XobTestStrip();
    // The tree gets no texture for the strip, so the mesh names none.
    mesh.subObjects[0].texture = "";
    sWriteBytes(tree / "res/strip/strip.xob", XobTestWrite(mesh, 9));
    sWrite(tree / "res/strip/bend.xan", XanTestStripBend());
    // The side-car makes bend.anim the default animation. That is how viewing strip.structure
    // comes to read bend.xan, which the anim kind relies on.
    sWrite(tree / "res/strip/strip.structure.xml", "<Structure>\r\n  <assetAnimDefault>bend.anim</assetAnimDefault>\r\n"
                                                   "</Structure>\r\n");
}

static void sFlanimSource(const fs::path& tree)
{
    // A rename and not a copy: the text is the same, and the tree keeps one source for
    // res/ui/mission.flanim.
    fs::rename(tree / "res/ui/mission.anim.xml", tree / "res/ui/mission.flanim");
}

// ---- The kinds ----

// A picture of the quests panel, as each kind of picture file.
static SourceKind sGlowPicture(const char* label, const char* suffix, const char* file,
                               void (*variant)(const fs::path& tree), const char* sdf = "res/ui/mission_glow.texture")
{
    // The picture is looked at through the flanim that uses it, not by itself, so a defect has to
    // be reported by way of that reference; mNamed is set for the same reason. A null sdf leaves
    // the kind out of -make_sdf.
    return SourceKind{.mLabel = label, .mSuffix = suffix, .mFile = file, .mAsset = "res/ui/mission_glow.texture",
                      .mTree = SOURCE_TREE_QUESTS | SOURCE_TREE_ATLAS, .mNamed = true,
                      .mView = "res/ui/mission.flanim",
                      .mSdf = sdf, .mAtlasMaker = "res/atlas/game.atlasmaker",
                      .mPacked = true, .mSheet = true, .mGameUse = SOURCE_GAME_VIEW,
                      .mGameAsset = "res/ui/mission.flanim", .mVariant = variant};
}

// The list is built on the first call and kept until the program ends, so references to kinds stay
// good. Several kinds may share an asset: first.markerset is edited through first.world, and both
// button_click files give one sound.
const std::vector<SourceKind>& SourceTableKinds()
{
    // What does not apply to a kind is left out, and the conditions below test for null or false.
    // mNumber and mName pair a text that stands in the file with a form that replaces it. The form
    // need not be the same element: sound_sidecar's name swaps its volume for a soundFormat. The
    // two strip kinds ask for no group, because sStrip writes their files.
    static const std::vector<SourceKind> kKinds = {
        {.mLabel = "world", .mSuffix = "world:.world.xml", .mFile = "res/first.world.xml", .mAsset = "res/first.world",
         .mTree = SOURCE_TREE_WORLD, .mNumber = {"<position>0 0 0</position>", "<position>%s</position>"},
         .mName = {"<worldType>Normal</worldType>", "<worldType>%s</worldType>"}, .mEdit = "res/first.world",
         .mPacked = true, .mChecked = true, .mSheet = true, .mGameUse = SOURCE_GAME_WORLD,
         .mGameAsset = "res/first.world"},
        {.mLabel = "markerset", .mSuffix = "markerset:.markerset.xml", .mFile = "res/first.markerset.xml",
         .mAsset = "res/first.markerset", .mTree = SOURCE_TREE_WORLD, .mNamed = true,
         .mNumber = {"<scale>0.5</scale>", "<scale>%s</scale>"},
         .mName = {"<markerType>Structure</markerType>", "<markerType>%s</markerType>"}, .mEdit = "res/first.world",
         .mPacked = true, .mChecked = true, .mSheet = true, .mGameUse = SOURCE_GAME_WORLD,
         .mGameAsset = "res/first.world"},
        {.mLabel = "light", .mSuffix = "light:.light.xml", .mFile = "res/first.light.xml", .mAsset = "res/first.light",
         .mTree = SOURCE_TREE_WORLD, .mNamed = true, .mNumber = {"<Range>12</Range>", "<Range>%s</Range>"},
         .mName = {"<Type>Point</Type>", "<Type>%s</Type>"}, .mEdit = "res/first.world", .mPacked = true,
         .mChecked = true, .mSheet = true, .mGameUse = SOURCE_GAME_WORLD, .mGameAsset = "res/first.world"},
        {.mLabel = "structure_exchange", .mSuffix = "structure:.xstructure", .mFile = "res/first.xstructure",
         .mAsset = "res/first.structure", .mTree = SOURCE_TREE_WORLD, .mNamed = true, .mNumber = {"<p>-2 4 -2</p>", "<p>%s</p>"},
         .mEdit = "res/first.world", .mView = "res/first.structure", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/first.structure"},
        {.mLabel = "structure_mesh", .mSuffix = "structure:.xob", .mFile = "res/strip/strip.xob",
         .mAsset = "res/strip/strip.structure", .mNamed = true, .mView = "res/strip/strip.structure", .mPacked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/strip/strip.structure", .mVariant = sStrip},
        {.mLabel = "structure_sidecar", .mSuffix = "structure:.structure.xml", .mFile = "res/skybox.structure.xml",
         .mAsset = "res/skybox.structure", .mTree = SOURCE_TREE_WORLD, .mOptional = true, .mEdit = "res/first.world",
         .mView = "res/skybox.structure", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/skybox.structure"},
        {.mLabel = "anim", .mSuffix = "anim:.xan", .mFile = "res/strip/bend.xan", .mAsset = "res/strip/bend.anim",
         .mNamed = true,
         .mView = "res/strip/strip.structure", .mPacked = true, .mSheet = true, .mGameUse = SOURCE_GAME_VIEW,
         .mGameAsset = "res/strip/strip.structure", .mVariant = sStrip},
        {.mLabel = "material", .mSuffix = "material:.material.xml", .mFile = "res/skybox.material.xml",
         .mAsset = "res/skybox.material", .mTree = SOURCE_TREE_WORLD, .mNamed = true,
         .mNumber = {"<gDiffuseAmbientRatio>0</gDiffuseAmbientRatio>", "<gDiffuseAmbientRatio>%s</gDiffuseAmbientRatio>"},
         .mName = {"<RenderLayer>SkyBox</RenderLayer>", "<RenderLayer>%s</RenderLayer>"}, .mEdit = "res/first.world",
         .mView = "res/skybox.structure", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/skybox.structure"},
        {.mLabel = "shader", .mSuffix = "shader:.hlsl", .mFile = "sys/sprite.hlsl", .mAsset = "sys/sprite.shader",
         .mTree = SOURCE_TREE_WORLD | SOURCE_TREE_QUESTS, .mNamed = true, .mEdit = "res/first.world", .mView = "res/ui/mission.flanim",
         .mPacked = true, .mSheet = true, .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/ui/mission.flanim"},
        sGlowPicture("texture_png", "texture:.png", "res/ui/mission_glow.png", nullptr),
        sGlowPicture("texture_jpg", "texture:.jpg", "res/ui/mission_glow.jpg",
                     [](const fs::path& tree) { sGlowAs(tree, ".jpg", TestJpegFile(20, 12, false).bytes); }),
        sGlowPicture("texture_tga", "texture:.tga", "res/ui/mission_glow.tga",
                     [](const fs::path& tree) { sGlowAs(tree, ".tga", TestTgaFile(20, 12, TestTgaOptions{}).bytes); }),
        sGlowPicture("texture_bmp", "texture:.bmp", "res/ui/mission_glow.bmp",
                     [](const fs::path& tree) { sGlowAs(tree, ".bmp", TestBmpFile(20, 12, TestBmpOptions{}).bytes); }),
        // The SDF maker takes a texture stored as PNG or JPEG; a DDS is stored as it is.
        sGlowPicture("texture_dds", "texture:.dds", "res/ui/mission_glow.dds",
                     [](const fs::path& tree) { sGlowAs(tree, ".dds", TestDdsFile(20, 12, TestDdsOptions{}).bytes); },
                     nullptr),
        sGlowPicture("texture_tif", "texture:.tif", "res/ui/mission_glow.tif",
                     [](const fs::path& tree) { sGlowAs(tree, ".tif", TestTiffFile(20, 12, TestTiffOptions{}).bytes); }),
        {.mLabel = "texture_sidecar", .mSuffix = "texture:.texture.xml", .mFile = "res/ui/mission_glow.texture.xml",
         .mAsset = "res/ui/mission_glow.texture", .mTree = SOURCE_TREE_QUESTS | SOURCE_TREE_ATLAS, .mOptional = true,
         .mNumber = {"<mipMapMinSize>4</mipMapMinSize>", "<mipMapMinSize>%s</mipMapMinSize>"},
         .mName = {"<textureFormat>ARGB8888</textureFormat>", "<textureFormat>%s</textureFormat>"},
         .mView = "res/ui/mission.flanim", .mSdf = "res/ui/mission_glow.texture",
         .mAtlasMaker = "res/atlas/game.atlasmaker", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/ui/mission.flanim", .mVariant = sGlowSideCar},
        {.mLabel = "flanim_export", .mSuffix = "flanim:.anim.xml", .mFile = "res/ui/mission.anim.xml",
         .mAsset = "res/ui/mission.flanim", .mTree = SOURCE_TREE_QUESTS, .mNumber = {"<fps>24</fps>", "<fps>%s</fps>"},
         .mView = "res/ui/mission.flanim", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/ui/mission.flanim"},
        {.mLabel = "flanim", .mSuffix = "flanim:.flanim", .mFile = "res/ui/mission.flanim",
         .mAsset = "res/ui/mission.flanim", .mTree = SOURCE_TREE_QUESTS, .mNumber = {"<fps>24</fps>", "<fps>%s</fps>"},
         .mView = "res/ui/mission.flanim", .mPacked = true, .mSheet = true, .mGameUse = SOURCE_GAME_VIEW,
         .mGameAsset = "res/ui/mission.flanim", .mVariant = sFlanimSource},
        {.mLabel = "font", .mSuffix = "font:.font.xml", .mFile = "res/font/manatee18.font.xml",
         .mAsset = "res/font/manatee18.font", .mTree = SOURCE_TREE_FONT | SOURCE_TREE_ATLAS,
         .mNumber = {"<fontHeight>29</fontHeight>", "<fontHeight>%s</fontHeight>"}, .mView = "res/font/manatee18.font",
         .mAtlasMaker = "res/atlas/game.atlasmaker", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/font/manatee18.font"},
        {.mLabel = "particle", .mSuffix = "particle:.particle", .mFile = "res/particle/confetti.particle",
         .mAsset = "res/particle/confetti.particle", .mTree = SOURCE_TREE_CONFETTI,
         .mNumber = {"<min>320</min>", "<min>%s</min>"}, .mName = {"<curve>Linear</curve>", "<curve>%s</curve>"},
         .mView = "res/particle/confetti.particle", .mPacked = true, .mChecked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_VIEW, .mGameAsset = "res/particle/confetti.particle"},
        {.mLabel = "sound_wave", .mSuffix = "sound:.wav", .mFile = "res/sound_new/button_click.wav",
         .mAsset = "res/sound_new/button_click.sound", .mTree = SOURCE_TREE_CLICK, .mNamed = true, .mPacked = true,
         .mSheet = true,
         .mGameUse = SOURCE_GAME_SOUND, .mGameAsset = "res/sound_new/button_click.sound"},
        {.mLabel = "sound_ogg", .mSuffix = "sound:.ogg", .mFile = "res/music/fantasy victory.ogg",
         .mAsset = "res/music/fantasy victory.sound", .mTree = SOURCE_TREE_TUNE, .mPacked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_SOUND, .mGameAsset = "res/music/fantasy victory.sound"},
        {.mLabel = "sound_set", .mSuffix = "sound:.xmlsound", .mFile = "res/sound_new/footstep_grass.xmlsound",
         .mAsset = "res/sound_new/footstep_grass.sound", .mTree = SOURCE_TREE_FOOTSTEPS,
         .mNumber = {"<volume>0.8</volume>", "<volume>%s</volume>"}, .mPacked = true, .mSheet = true,
         .mGameUse = SOURCE_GAME_SOUND, .mGameAsset = "res/sound_new/footstep_grass.sound"},
        {.mLabel = "sound_sidecar", .mSuffix = "sound:.sound.xml", .mFile = "res/sound_new/button_click.sound.xml",
         .mAsset = "res/sound_new/button_click.sound", .mTree = SOURCE_TREE_CLICK, .mOptional = true,
         .mNumber = {"<volume>1</volume>", "<volume>%s</volume>"},
         .mName = {"<volume>1</volume>", "<soundFormat>%s</soundFormat>"}, .mPacked = true, .mChecked = true,
         .mSheet = true, .mGameUse = SOURCE_GAME_SOUND, .mGameAsset = "res/sound_new/button_click.sound"},
        {.mLabel = "fontmaker", .mSuffix = "fontmaker:.fontmaker", .mFile = "res/font/manatee18.fontmaker",
         .mAsset = "res/font/manatee18.fontmaker", .mTree = SOURCE_TREE_FONT,
         .mNumber = {"<fontPoints>18</fontPoints>", "<fontPoints>%s</fontPoints>"},
         .mName = {"<generatedTextureFormat>ARGB8888</generatedTextureFormat>",
                   "<generatedTextureFormat>%s</generatedTextureFormat>"},
         .mFontMaker = "res/font/manatee18.fontmaker", .mGameUse = SOURCE_GAME_MAKER},
        {.mLabel = "atlasmaker", .mSuffix = "atlasmaker:.atlasmaker", .mFile = "res/atlas/game.atlasmaker",
         .mAsset = "res/atlas/game.atlasmaker", .mTree = SOURCE_TREE_QUESTS | SOURCE_TREE_FONT | SOURCE_TREE_ATLAS,
         .mNumber = {"<pFileMatch>!256</pFileMatch>", "<pFileMatch>!%s</pFileMatch>"},
         .mAtlasMaker = "res/atlas/game.atlasmaker", .mWebAtlas = true, .mGameUse = SOURCE_GAME_MAKER},
    };
    return kKinds;
}

void PrintTo(const SourceKind& kind, std::ostream* pOut)
{
    *pOut << kind.mLabel << " (" << kind.mFile << ")";
}

// Suffixes that have no kind above, each with the reason. The keys are written as mSuffix is, so
// the two tables can be compared, and no key stands in both.
const std::map<std::string, std::string>& SourceTableNoFixture()
{
    static const std::map<std::string, std::string> kNoFixture = {
        {"Palette", "palettes have no paths, so no file is one"},
        {"anim:.anim.xml", "an anim's side-car has a flanim export's name, which the scan takes it for"},
        {"structure:.fbx", "no reader takes such a file"},
        {"texture:.gif", "no reader takes such a file"},
        {"sound:.mp3", "no reader takes such a file"},
        {"shader:.shader.xml", "no shader ships one, and its fields are what the compiler fills in"},
    };
    return kNoFixture;
}

// ---- The defects ----

static const char kOtherBytes[] = "\x7f\x01GORB\x00\xff\xfe not what this file should hold\n";

static bool sAlways(const SourceKind&)
{
    return true;
}

// Taking away an optional file leaves a tree that can still be sound, so "missing" is a defect for
// the other kinds only.
static bool sRequired(const SourceKind& kind)
{
    return !kind.mOptional;
}

// A kind without a number field has nothing for "twelve", "nan" or "inf" to go into.
static bool sHasNumber(const SourceKind& kind)
{
    return kind.mNumber.mText != nullptr;
}

static bool sHasName(const SourceKind& kind)
{
    return kind.mName.mText != nullptr;
}

// The field's text in the file replaced by its form holding the value.
static void sSetField(const fs::path& file, const SourceField& field, const char* value)
{
    std::string text = sRead(file);
    // Only the first match is changed. With the text <fps>24</fps> and the value nan, that element
    // becomes <fps>nan</fps> and the rest of the file stays as it was.
    size_t at = text.find(field.mText);
    // Without the text the file stays undamaged, so a kind's mText has to match its source to the
    // letter.
    if (at == std::string::npos)
        return;
    std::string form = field.mForm;
    // The form must hold a %s: find's result goes to replace unchecked, and replace throws when
    // there was no match.
    form.replace(form.find("%s"), 2, value);
    text.replace(at, strlen(field.mText), form);
    sWrite(file, text);
}

static void sReplaceWith(const fs::path& file, void (*make)(const fs::path& file))
{
    // The name has to be free first, since a folder, a link or a pipe cannot be made over an
    // existing file.
    fs::remove(file);
    make(file);
}

// Pictures of each file type past what a stored texture holds: more rows than a stored PNG or
// JPEG image may have, more columns than libpng reads. A type that cannot be made so (a TGA's or
// a JPEG's columns, a DDS, stored as raw pixels) has none.
struct SourcePictureType
{
    // With its dot, as path::extension gives it.
    const char* mExtension;
    // Makes a picture of 64 columns and 2049 rows.
    Bytes (*mTall)();
    // Makes one of 1000001 columns and a single row, or is null where the type allows none.
    Bytes (*mWide)();
};

static const SourcePictureType kPictureTypes[] = {
    {".png", [] { return TestPngFile(TEST_PNG_RGBA, 64, 2049).bytes; }, [] { return TestPngClaiming(1000001, 1); }},
    {".jpg", [] { return TestJpegFile(64, 2049, false).bytes; }, nullptr},
    {".tga", [] { return TestTgaFile(64, 2049, TestTgaOptions{}).bytes; }, nullptr},
    {".bmp", [] { return TestBmpFile(64, 2049, TestBmpOptions{}).bytes; },
     [] { return TestBmpFile(1000001, 1, TestBmpOptions{}).bytes; }},
    {".tif", [] { return TestTiffFile(64, 2049, TestTiffOptions{}).bytes; },
     [] { return TestTiffFile(1000001, 1, TestTiffOptions{}).bytes; }},
};

// Null for a kind that is no such picture. Only the last extension counts:
// mission_glow.texture.xml gives .xml, so a picture's side-car is not taken for a picture.
static const SourcePictureType* sPictureType(const SourceKind& kind)
{
    for (const SourcePictureType& type : kPictureTypes)
    {
        if (fs::path(kind.mFile).extension() == type.mExtension)
            return &type;
    }
    return nullptr;
}

static bool sCanBeTall(const SourceKind& kind)
{
    // Both a file type outside the table and a type without this maker mean no.
    return sPictureType(kind) != nullptr && sPictureType(kind)->mTall != nullptr;
}

static bool sCanBeWide(const SourceKind& kind)
{
    return sPictureType(kind) != nullptr && sPictureType(kind)->mWide != nullptr;
}

// Each defect has a label, a test for the kinds it suits and a function that damages the file
// where it stands. The closing flag, set for "missing" alone, says the file is gone;
// SourceTableMeets then also asks whether the command would look for it.
const std::vector<SourceDefect>& SourceTableDefects()
{
    // nan and inf stand apart from "twelve" because strtod and its like read them as numbers, so a
    // check that the text parses does not stop them. "Cut short" keeps half the bytes, rounded
    // down: 29 leave 14. The bytes of no format hold a zero, so their length comes from sizeof,
    // less the terminator, and not from strlen.
    static const std::vector<SourceDefect> kDefects = {
        {"a word for a number", sHasNumber,
         [](const fs::path& file, const SourceKind& kind) { sSetField(file, kind.mNumber, "twelve"); }},
        {"a number for a name", sHasName,
         [](const fs::path& file, const SourceKind& kind) { sSetField(file, kind.mName, "1"); }},
        {"nan", sHasNumber, [](const fs::path& file, const SourceKind& kind) { sSetField(file, kind.mNumber, "nan"); }},
        {"inf", sHasNumber, [](const fs::path& file, const SourceKind& kind) { sSetField(file, kind.mNumber, "inf"); }},
        {"empty", sAlways, [](const fs::path& file, const SourceKind&) { fs::resize_file(file, 0); }},
        {"cut short", sAlways,
         [](const fs::path& file, const SourceKind&) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"not its format", sAlways,
         [](const fs::path& file, const SourceKind&) { sWrite(file, std::string(kOtherBytes, sizeof(kOtherBytes) - 1)); }},
        {"missing", sRequired, [](const fs::path& file, const SourceKind&) { fs::remove(file); }, true},
        {"a folder", sAlways,
         [](const fs::path& file, const SourceKind&) {
             sReplaceWith(file, [](const fs::path& at) { fs::create_directory(at); });
         }},
        {"a dangling link", sAlways,
         [](const fs::path& file, const SourceKind&) {
             // The target is the file's own path with .gone added, a name nothing here creates, so
             // the link leads nowhere.
             sReplaceWith(file, [](const fs::path& at) { fs::create_symlink(at.string() + ".gone", at); });
         }},
        {"a link to a device", sAlways,
         [](const fs::path& file, const SourceKind&) {
             // Unlike the dangling link this one opens and reads as empty, yet what it leads to is
             // no regular file.
             sReplaceWith(file, [](const fs::path& at) { fs::create_symlink("/dev/null", at); });
         }},
        {"a named pipe", sAlways,
         [](const fs::path& file, const SourceKind&) {
             // Opening a pipe to read waits for a writer, and none comes: a reader that does not
             // look first would hang instead of failing.
             sReplaceWith(file, [](const fs::path& at) { NamedPipeMake(at.string()); });
         }},
        {"more rows than a stored picture holds", sCanBeTall,
         [](const fs::path& file, const SourceKind& kind) { sWriteBytes(file, sPictureType(kind)->mTall()); }},
        {"more columns than a stored picture holds", sCanBeWide,
         [](const fs::path& file, const SourceKind& kind) { sWriteBytes(file, sPictureType(kind)->mWide()); }},
    };
    return kDefects;
}

// ---- The commands ----

typedef std::vector<std::string> Arguments;

// The command names what it reads: its argument, and what that needs.
static bool sByName(const SourceKind&)
{
    return true;
}

// The command reads what it finds: only a definition naming the asset makes it look for one gone.
static bool sNamedByADefinition(const SourceKind& kind)
{
    // For a kind no definition names, such as first.world.xml, a missing file goes unnoticed and
    // is no failure.
    return kind.mNamed;
}

// The command reads the files it finds and follows no reference: a file gone is none it reads.
static bool sFindsOnly(const SourceKind&)
{
    return false;
}

// The atlas maker names its settings file and picks the textures and fonts it finds.
static bool sAtlasNames(const SourceKind& kind)
{
    // True for game.atlasmaker itself and false for mission_glow.png, which has the same
    // mAtlasMaker: without the picture there is just one less to pick. The kind must have an
    // mAtlasMaker, as strcmp takes no null.
    return strcmp(kind.mFile, kind.mAtlasMaker) == 0;
}

// Empty arguments say that the command has nothing to do with the kind. The arguments are built
// before the value is tested, so callers put "" in place of a null pointer: a std::string made
// from null is undefined.
static Arguments sWhen(const char* value, Arguments arguments)
{
    return value != nullptr ? arguments : Arguments{};
}

// The same for a command that is chosen by a flag and not by a path of the kind.
static Arguments sWhen(bool asked, Arguments arguments)
{
    return asked ? arguments : Arguments{};
}

// Each command has its name, its arguments for a kind, the test whether it must miss a file that
// is gone, the lines that may report the defect, and the file it is asked to write, null for all
// but the contact sheet.
const std::vector<SourceCommand>& SourceTableCommands()
{
    // The lines are alternatives, with holes that SourceTableFill fills. -text_assets speaks of
    // the source {file}, the others of the {asset} made from it. build_emscripten_assets also
    // lists the atlas maker's lines, since it is run for the atlasmaker kind as well. The word
    // "table" given to -contact_sheet stands in the manifest line that SourceTableMakeTree writes.
    static const std::vector<SourceCommand> kCommands = {
        {"-edit", [](const SourceKind& k) { return sWhen(k.mEdit, {"-edit", k.mEdit ? k.mEdit : ""}); }, sByName,
         {"needs {asset}, which does not read", "{tree}/{asset} does not read"}, nullptr},
        {"-view", [](const SourceKind& k) { return sWhen(k.mView, {"-view", k.mView ? k.mView : ""}); }, sByName,
         {"needs {asset}, which does not read", "{tree}/{asset} does not read"}, nullptr},
        {"-make_sdf", [](const SourceKind& k) { return sWhen(k.mSdf, {"-make_sdf", k.mSdf ? k.mSdf : "", "2"}); },
         sByName,
         {"Failed to make the SDF of {tree}/{asset}", "-make_sdf: {tree}/{asset} is no texture"}, nullptr},
        {"-make_font",
         [](const SourceKind& k) { return sWhen(k.mFontMaker, {"-make_font", k.mFontMaker ? k.mFontMaker : ""}); },
         sByName,
         {"Failed to make the font of {tree}/{asset}"}, nullptr},
        {"-make_atlas",
         [](const SourceKind& k) { return sWhen(k.mAtlasMaker, {"-make_atlas", k.mAtlasMaker ? k.mAtlasMaker : ""}); },
         sAtlasNames,
         {"AtlasMaker: can't read {asset}", "failed to read {asset}", "AtlasMaker: {asset}: "}, nullptr},
        {"-make_pack", [](const SourceKind& k) { return sWhen(k.mPacked, {"-make_pack"}); }, sNamedByADefinition,
         {"Can't pack asset that failed to load: '{asset}'", "names {asset}, which the pack lacks"}, nullptr},
        {"build_emscripten_assets",
         [](const SourceKind& k) { return sWhen(k.mPacked || k.mWebAtlas, {"build_emscripten_assets"}); },
         sNamedByADefinition,
         {"build_emscripten_assets: {asset} does not read", "names {asset}, which does not read",
          "AtlasMaker: can't read {asset}", "failed to read {asset}", "AtlasMaker: {asset}: "},
         nullptr},
        {"-text_assets check", [](const SourceKind& k) { return sWhen(k.mChecked, {"-text_assets", "check"}); },
         sFindsOnly,
         {"-text_assets: {tree}/{file} does not read"}, nullptr},
        {"-contact_sheet",
         [](const SourceKind& k) { return sWhen(k.mSheet, {"-contact_sheet", "table", "sheet.png"}); },
         sByName,
         {"failed: {asset}\n", "the sheet is drawn with {asset}, which does not read"}, "sheet.png"},
    };
    return kCommands;
}

// ---- The menu's makers ----

// Each runs as the menu runs it: its start, then a piece after each frame as the tools' window
// steps it, each reading the sources as its command reads them, the game's reading between them.
static void sRunInPieces(bool (*start)(const char* path), bool (*step)(), const char* path)
{
    // The begin and end enclose one piece at a time, so no run is open between two pieces.
    ToolRunBegin();
    bool more = start(path);
    ToolRunEnd();
    // A start that returns false gets no step at all; its caller goes straight to the result.
    while (more)
    {
        ToolRunBegin();
        more = step();
        ToolRunEnd();
    }
}

static bool sMakeFont(const SourceKind& kind, std::string* pShown)
{
    // Returns only when no step is left, so the result read below is final.
    sRunInPieces(FontMakerStart, FontMakerStep, kind.mFontMaker);
    *pShown = FontMakerGetResult().refusal;
    // Success is judged by the font being there, not by an empty refusal; pShown is set either
    // way.
    return FontMakerGetResult().pFont != nullptr;
}

static bool sMakeAtlas(const SourceKind& kind, std::string* pShown)
{
    // The kind needs an mAtlasMaker, which the maker's own condition checks first.
    sRunInPieces(AtlasMakerStart, AtlasMakerStep, kind.mAtlasMaker);
    *pShown = AtlasMakerGetResult().refusal;
    return AtlasMakerGetResult().made;
}

static bool sMakePack(const SourceKind&, std::string* pShown)
{
    // pShown is left untouched when the start fails.
    if (!XPackMakerStart())
        return false;
    // A pack that has started gets at least one step, unlike the makers above, whose start already
    // tells whether more is to come.
    for (bool more = true; more;)
    {
        ToolRunBegin();
        more = XPackMakerStep(50);
        ToolRunEnd();
    }
    // What was done and why it failed are joined as "what: failure", so that one search covers
    // both; without a failure the colon is left out.
    const XPackMakerResult& result = XPackMakerGetResult();
    *pShown = result.what + (result.failure.empty() ? "" : ": " + result.failure);
    return XPackMakerGetResult().written;
}

// These run inside the test's own process, where the commands run the program as a child. A plain
// condition picks the kinds in place of arguments, and the text to search is what each maker puts
// in pShown.
const std::vector<SourceMaker>& SourceTableMakers()
{
    static const std::vector<SourceMaker> kMakers = {
        {"Font Maker", [](const SourceKind& k) { return k.mFontMaker != nullptr; }, sByName, sMakeFont,
         {"{tree}/{asset}", "failed to read {asset}"}},
        {"Atlas Maker", [](const SourceKind& k) { return k.mAtlasMaker != nullptr; }, sAtlasNames, sMakeAtlas,
         {"AtlasMaker: can't read {asset}", "failed to read {asset}", "{tree}/{asset}", "{asset}: "}},
        {"XPACK Maker", [](const SourceKind& k) { return k.mPacked; }, sNamedByADefinition, sMakePack,
         {"Can't pack asset that failed to load: '{asset}'", "names {asset}, which the pack lacks"}},
    };
    return kMakers;
}

// ---- Trees ----

static bool sRunIn(const fs::path& tree, Arguments arguments, std::string* pWhy)
{
    // The arguments come by value because the program's path is put in front. That makes
    // arguments[1] the command itself, which opens the failure text, so the caller must pass at
    // least one argument.
    arguments.insert(arguments.begin(), TEST_PROGRAM);
    // SDL has no video driver of this name, so a command that tried to open a window would fail.
    // The data folder lies beside the tree and not in it, which keeps player data out of a
    // snapshot of the tree.
    ChildProgramEnd end = ChildRunProgramIn(tree, arguments, {"SDL_VIDEODRIVER=no-window-for-tests",
                                                              "XDG_DATA_HOME=" + (tree / "../data").string()});
    if (end.mExitCode == 0)
        return true;
    *pWhy = arguments[1] + " on the tree exits " + std::to_string(end.mExitCode) + ":\n" + end.mOutput;
    return false;
}

void SourceTableCopySources(int groups, const fs::path& tree)
{
    fs::create_directories(tree);
    // Every tree gets the whole of sys, whatever its groups. The tree has to be new, as copying
    // onto files already there throws.
    fs::copy(kRepository / "sys", tree / "sys", fs::copy_options::recursive);
    for (const SourceTreeGroup& group : kTreeGroups)
    {
        for (const char* file : group.mFiles)
        {
            // SOURCE_TREE_QUESTS | SOURCE_TREE_ATLAS copies the three files of the first group and
            // the one of the second; 0 copies nothing besides sys.
            if ((groups & group.mGroup) == 0)
                continue;
            fs::create_directories((tree / file).parent_path());
            fs::copy_file(kRepository / file, tree / file);
        }
    }
}

// On failure pWhy holds the command, its exit code and its output, and the tree is left as far as
// it got.
bool SourceTableMakeTree(const SourceKind& kind, const fs::path& tree, std::string* pWhy)
{
    SourceTableCopySources(kind.mTree, tree);
    // After the copy, since a variant may remove or rename files that came with it, and before the
    // commands, which must see the final sources.
    if (kind.mVariant != nullptr)
        kind.mVariant(tree);
    // The contact sheet finds the kind's asset through this line of the manifest, its fields
    // parted by tabs.
    if (kind.mSheet)
        sWrite(tree / "res/manifest.txt", std::string(kind.mAsset) + "\ttable\tmake\ttable\tthe table\n");
    // Each of these must exit with 0 on the undamaged tree, so that a later failure can be put
    // down to the defect. What they write is then already in place and does not count as a later
    // command's change.
    const Arguments kWarmUps[] = {
        {"-text_assets", "save"}, {"-make_atlas", "all"}, {"-make_pack"}, {"build_emscripten_assets"}};
    for (const Arguments& arguments : kWarmUps)
    {
        if (!sRunIn(tree, arguments, pWhy))
            return false;
    }
    // The pack and the log come from the runs above and are not part of the tree handed over.
    // Removing a file that is not there is no error.
    fs::remove(tree / "xbin/Gorb.xpack");
    fs::remove(tree / "log.txt");
    return true;
}

// Meant for a target without these files yet: copy_file throws where one exists.
void SourceTableCopyTree(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    // The iterator gives a folder before what is in it, so a file's folder is there by the time
    // the file is copied.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
    {
        fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else
        {
            fs::copy_file(entry.path(), target);
            // A copy would carry the present time. With the old time put back, any comparison of a
            // product's age with its source's comes out as in the first tree.
            fs::last_write_time(target, entry.last_write_time());
        }
    }
}

// Maps each path, relative to the folder, to a text that says what is there. A file's text holds
// all its bytes, so a comparison rests on content and not on size or time.
SourceTableSnapshot SourceTableTakeSnapshot(const fs::path& folder)
{
    SourceTableSnapshot snapshot;
    // With the error code a folder that does not exist gives an empty snapshot instead of an
    // exception.
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        // Does not follow links, so a link is noted with its target even when that is gone. A
        // named pipe falls through to the last case and is never opened, which would wait for a
        // writer.
        fs::file_status status = it->symlink_status();
        std::string kind;
        if (fs::is_regular_file(status))
            kind = "a file of " + sRead(it->path());
        else if (fs::is_symlink(status))
            kind = "a link to " + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(status))
            kind = "a folder";
        else
            kind = "a special file";
        // Worked out on the text of the paths alone; fs::relative would resolve a link and give
        // its target's path.
        snapshot[it->path().lexically_relative(folder).string()] = kind;
    }
    return snapshot;
}

// Gives one line for each difference and an empty string when there is none, so a test can print
// the result as its message.
std::string SourceTableChanges(const SourceTableSnapshot& before, const SourceTableSnapshot& after, const char* allowed)
{
    std::string changes;
    // The log is passed over in every comparison. allowed may be null, and otherwise has to be the
    // whole relative path.
    auto skipped = [allowed](const std::string& path) { return path == "log.txt" || (allowed && path == allowed); };
    // Finds what is new and what differs. A file that became a folder counts as changed, since the
    // text that tells its sort differs too.
    for (const auto& [path, kind] : after)
    {
        auto was = before.find(path);
        if (!skipped(path) && (was == before.end() || was->second != kind))
            changes += (was == before.end() ? "written: " : "changed: ") + path + "\n";
    }
    // The second pass is needed for paths that are gone, which the first never meets.
    for (const auto& [path, kind] : before)
    {
        if (!skipped(path) && after.count(path) == 0)
            changes += "removed: " + path + "\n";
    }
    return changes;
}

bool SourceTableMeets(const SourceDefect& defect, const SourceKind& kind, bool (*names)(const SourceKind& kind))
{
    // names is asked only when the defect takes the file away. With mission_glow.png missing,
    // -view must fail, because sByName says yes, while -make_atlas need not, because sAtlasNames
    // says no; with the picture empty, both must.
    return defect.mApplies(kind) && (!defect.mGone || names(kind));
}

// With the tree /tmp/t and the asset res/first.world, "{tree}/{asset} does not read" becomes
// "/tmp/t/res/first.world does not read".
std::string SourceTableFill(const std::string& text, const SourceKind& kind, const fs::path& tree)
{
    std::string filled = text;
    const std::pair<const char*, std::string> kHoles[] = {
        {"{asset}", kind.mAsset}, {"{file}", kind.mFile}, {"{tree}", tree.string()}};
    for (const auto& [hole, value] : kHoles)
    {
        // The search goes on behind the value just put in, so a value that held the hole's own
        // text could not make the loop endless.
        for (size_t at = filled.find(hole); at != std::string::npos; at = filled.find(hole, at + value.size()))
            filled.replace(at, strlen(hole), value);
    }
    return filled;
}

// One line found anywhere in the output is enough, and an empty list is never met. The match is
// exact, down to a newline at the end of a line such as the contact sheet's.
bool SourceTableSays(const std::string& output, const std::vector<const char*>& lines, const SourceKind& kind,
                     const fs::path& tree)
{
    for (const char* line : lines)
    {
        if (output.find(SourceTableFill(line, kind, tree)) != std::string::npos)
            return true;
    }
    return false;
}
