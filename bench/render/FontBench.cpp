// A 2,000-character paragraph wrapped at 600 pixels, laid out and drawn: our font (DejaVu Sans at
// 24 pixels to the em, made by the font maker) through the wrap, the string drawing and the sprite
// batch, against stb_truetype's baked font of the same face and size, wrapped greedily on its
// advances with one stbtt_GetBakedQuad per glyph, each written out as the batch writes a glyph:
// four sprite vertices (position, texture coordinates and the two colours).
//   Wrap600/DrawStringWrapped_vs_StbBakedQuads: into the sprite batch over a back end that draws
//     nothing, against the vertices written into an array.
//   Wrap600Gl/DrawStringWrapped_vs_StbOneDraw: through the OpenGL back end until glFinish, against
//     the vertices in one buffer and one indexed draw of them; wall time.
// Both sides must lay out the same lines and draw the same number of quads before either is
// timed. The family starts the program's shell, and so needs a display: run under xvfb-run.
#include "Editor/FontMaker.h"
#include "Windows/OpenGLInterface.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/FontMakerSchema.h"
#include "render/Alignment.h"
#include "render/Font.h"
#include "render/GraphicsInterface.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"
#include "render/VertexFormat.h"

#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr float WRAP_WIDTH = 600.0f;
constexpr float PARAGRAPH_HEIGHT = 100000.0f;   // taller than the paragraph's lines
constexpr int EM_PIXELS = 24;
constexpr int BAKE_SIZE = 512;
constexpr const char* FACE_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr ColorRgbaI WHITE = {255, 255, 255, 255};

// 2,000 characters of words of 1 to 11 letters, the same every run.
const std::string& Paragraph()
{
    static std::string text;
    if (!text.empty())
        return text;
    static const char* const kWords[] = {"a", "of", "the", "kids", "march", "knights", "candy", "treasure",
                                         "wubbet", "dungeon", "adventures", "everywhere", "Gorb", "V.", "To"};
    unsigned seed = 7;
    while (text.size() < 2000)
    {
        seed = seed * 1103515245u + 12345u;
        text += kWords[(seed >> 16) % (sizeof(kWords) / sizeof(kWords[0]))];
        text += ' ';
    }
    text.resize(2000);
    text.back() = '.';
    return text;
}

// ---- The baseline: stb_truetype's baked font ----

struct StbFont
{
    std::vector<unsigned char> mBitmap;
    stbtt_bakedchar mChars[96];
    float mLineHeight = 0.0f;
    bool mReady = false;
};

StbFont& Baked()
{
    static StbFont font;
    if (font.mReady)
        return font;
    std::ifstream file(FACE_FILE, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), 0))
        return font;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // BakeFontBitmap scales by ascent - descent; this height gives EM_PIXELS to the em.
    float pixelHeight = stbtt_ScaleForMappingEmToPixels(&info, (float)EM_PIXELS) * (float)(ascent - descent);
    font.mBitmap.assign((size_t)BAKE_SIZE * BAKE_SIZE, 0);
    font.mReady = stbtt_BakeFontBitmap(bytes.data(), 0, pixelHeight, font.mBitmap.data(), BAKE_SIZE, BAKE_SIZE, 32,
                                       96, font.mChars) > 0;
    font.mLineHeight = pixelHeight;
    return font;
}

float StbAdvance(const StbFont& font, char c)
{
    return font.mChars[(unsigned char)c - 32].xadvance;
}

// A glyph's four corners in the batch's strip order, white, as the batch writes them for OpenGL.
void StbPutQuad(const stbtt_aligned_quad& q, std::vector<DefVertexSprite>* pVertices)
{
    uint32_t white = ColorRgbaIToAbgr8888(WHITE);
    pVertices->push_back(DefVertexSprite{{q.x0, q.y0}, {q.s0, q.t0}, {white}, {0}});
    pVertices->push_back(DefVertexSprite{{q.x1, q.y0}, {q.s1, q.t0}, {white}, {0}});
    pVertices->push_back(DefVertexSprite{{q.x0, q.y1}, {q.s0, q.t1}, {white}, {0}});
    pVertices->push_back(DefVertexSprite{{q.x1, q.y1}, {q.s1, q.t1}, {white}, {0}});
}

// Greedy: a word (with the spaces before it) goes on the line when it fits, else it starts the next
// line without its spaces. Returns the number of lines.
int StbLayout(const std::string& text, float width, std::vector<DefVertexSprite>* pVertices)
{
    const StbFont& font = Baked();
    pVertices->clear();
    float y = font.mLineHeight;
    float lineX = 0.0f;
    int lines = 1;
    size_t i = 0;
    while (i < text.size())
    {
        size_t start = i;
        while (i < text.size() && text[i] == ' ')
            i++;
        while (i < text.size() && text[i] != ' ')
            i++;
        float wordWidth = 0.0f;
        for (size_t c = start; c < i; c++)
            wordWidth += StbAdvance(font, text[c]);
        if (lineX > 0.0f && lineX + wordWidth > width)
        {
            lines++;
            y += font.mLineHeight;
            lineX = 0.0f;
            while (start < i && text[start] == ' ')
                start++;
        }
        float x = lineX;
        for (size_t c = start; c < i; c++)
        {
            stbtt_aligned_quad q;
            stbtt_GetBakedQuad(font.mChars, BAKE_SIZE, BAKE_SIZE, (unsigned char)text[c] - 32, &x, &y, &q, 1);
            StbPutQuad(q, pVertices);
        }
        lineX = x;
    }
    return lines;
}

// ---- Ours ----

// A back end that keeps its buffers in memory and draws nothing; its handles are of a range the
// OpenGL back end never hands out, so the batcher makes its buffers again after a swap.
class NullGraphics : public GraphicsInterface
{
public:
    GraphicsHandle CreateVertexBuffer(const void*, int size, int, bool) override { return NewBuffer(size); }
    GraphicsHandle CreateIndexBuffer(const void*, int size, bool) override { return NewBuffer(size); }
    bool IsVertexBufferValid(GraphicsHandle buffer) override { return Owns(buffer); }
    bool IsIndexBufferValid(GraphicsHandle buffer) override { return Owns(buffer); }
    void* LockVertexBuffer(GraphicsHandle buffer) override { return mBuffers[buffer - FIRST].data(); }
    void* LockIndexBuffer(GraphicsHandle buffer) override { return mBuffers[buffer - FIRST].data(); }
    void UnlockVertexBuffer(GraphicsHandle, int) override {}
    void UnlockIndexBuffer(GraphicsHandle) override {}
    bool GraphicsMaterialSetup(const MaterialSetupParams*) override { return true; }
    void DrawPrimitive(int, GraphicsHandle, GraphicsHandle, int, int primitiveCount, int) override
    {
        mQuads += primitiveCount / 2;
    }

    int mQuads = 0;

private:
    static constexpr GraphicsHandle FIRST = 0x7F000000u;
    GraphicsHandle NewBuffer(int size)
    {
        mBuffers.emplace_back((size_t)size, 0);
        return FIRST + (GraphicsHandle)mBuffers.size() - 1;
    }
    bool Owns(GraphicsHandle buffer) const { return buffer >= FIRST && buffer - FIRST < mBuffers.size(); }
    std::vector<std::vector<uint8_t>> mBuffers;
};

// The whole paragraph, as the baseline lays it out: its lines run past the bottom of the screen on
// both sides.
void DrawOurs(XAsset* pFont)
{
    SpriteDrawBegin();
    DrawStringWrapped(Paragraph().c_str(), RectF{0.0f, 0.0f, WRAP_WIDTH, PARAGRAPH_HEIGHT}, pFont, WHITE, TA_TOP_LEFT);
    SpriteDrawEnd();
}

int OurLines(XAsset* pFont)
{
    return (int)(MeasureStringWrappedHeight(Paragraph().c_str(), WRAP_WIDTH, pFont, 1.0f) /
                 (float)FontGetHeight(pFont));
}

// Both lay out the same lines and draw one quad per character they place.
bool SameWork(XAsset* pFont, int ourQuads)
{
    std::vector<DefVertexSprite> vertices;
    int lines = StbLayout(Paragraph(), WRAP_WIDTH, &vertices);
    return lines == OurLines(pFont) && (int)vertices.size() == ourQuads * 4;
}

// ---- The baseline through OpenGL ----

// The program that draws the baked vertices: the batch's layout, the baked alpha times the colour.
struct StbGl
{
    GLuint mProgram = 0;
    GLuint mTexture = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    GLuint mArray = 0;
};

GLuint Compile(GLenum stage, const char* text)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void MakeStbGl(StbGl* pGl)
{
    const char* vertex = "#version 130\nin vec2 p;\nin vec2 t;\nin vec4 c;\nout vec2 uv;\nout vec4 color;\n"
                         "void main() { uv = t; color = c; "
                         "gl_Position = vec4(p.x / 512.0 - 1.0, 1.0 - p.y / 384.0, 0.0, 1.0); }\n";
    const char* pixel = "#version 130\nin vec2 uv;\nin vec4 color;\nuniform sampler2D s;\nout vec4 o;\n"
                        "void main() { o = vec4(color.rgb, color.a * texture(s, uv).r); }\n";
    pGl->mProgram = glCreateProgram();
    GLuint stages[2] = {Compile(GL_VERTEX_SHADER, vertex), Compile(GL_FRAGMENT_SHADER, pixel)};
    for (GLuint stage : stages)
        glAttachShader(pGl->mProgram, stage);
    glBindAttribLocation(pGl->mProgram, 0, "p");
    glBindAttribLocation(pGl->mProgram, 1, "t");
    glBindAttribLocation(pGl->mProgram, 2, "c");
    glLinkProgram(pGl->mProgram);
    for (GLuint stage : stages)
        glDeleteShader(stage);
    glGenTextures(1, &pGl->mTexture);
    glBindTexture(GL_TEXTURE_2D, pGl->mTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, BAKE_SIZE, BAKE_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, Baked().mBitmap.data());
    // The batch's index pattern, for as many glyphs as the paragraph holds.
    std::vector<uint32_t> indices;
    for (uint32_t q = 0; q < (uint32_t)Paragraph().size(); q++)
        for (uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u})
            indices.push_back(q * 4 + corner);
    glGenVertexArrays(1, &pGl->mArray);
    glBindVertexArray(pGl->mArray);
    glGenBuffers(1, &pGl->mVertexBuffer);
    glGenBuffers(1, &pGl->mIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pGl->mIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, pGl->mVertexBuffer);
    GLsizei stride = (GLsizei)sizeof(DefVertexSprite);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DefVertexSprite, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DefVertexSprite, tex0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(DefVertexSprite, color0));
    glBindVertexArray(0);
}

void FreeStbGl(StbGl* pGl)
{
    glDeleteVertexArrays(1, &pGl->mArray);
    glDeleteBuffers(1, &pGl->mVertexBuffer);
    glDeleteBuffers(1, &pGl->mIndexBuffer);
    glDeleteTextures(1, &pGl->mTexture);
    glDeleteProgram(pGl->mProgram);
    *pGl = StbGl{};
}

void StbDraw(const StbGl& gl, const std::vector<DefVertexSprite>& vertices)
{
    glUseProgram(gl.mProgram);
    glBindTexture(GL_TEXTURE_2D, gl.mTexture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(gl.mArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(DefVertexSprite)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, (GLsizei)(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glUseProgram(0);
}

// ---- The family: the shell, our font made in its tree, the baseline's GL objects ----

XAsset* gpFont = nullptr;   // while the family runs
StbGl gStbGl;

void StopFonts();

bool StartFonts()
{
    if (!Baked().mReady || !RenderBenchShellStart())
        return false;
    std::filesystem::path tree = RenderBenchTree();
    std::filesystem::create_directories(tree / "res/font");
    std::ofstream(tree / "res/font/bench.fontmaker")
        << "<DefFontMaker><fontTypefaceName>DejaVu Sans</fontTypefaceName><fontPoints>" << EM_PIXELS
        << "</fontPoints><usePhotoshopPointSize>1</usePhotoshopPointSize><antiAliasTechnique>1</antiAliasTechnique>"
           "<pFontLayers><generatedTextureFormat>ARGB8888</generatedTextureFormat>"
           "<generatedBorderSpace>1</generatedBorderSpace></pFontLayers></DefFontMaker>\n";
    gpFont = FontMakerMakeFontFromFile("res/font/bench.fontmaker");
    MakeStbGl(&gStbGl);
    if (gpFont != nullptr)
        return true;
    StopFonts();
    return false;
}

void StopFonts()
{
    FreeStbGl(&gStbGl);
    gpFont = nullptr;
    RenderBenchShellStop();
}

const BenchFamily kFontFamily = {StartFonts, StopFonts};

// The font, the shell's context current; null when the family cannot run here.
XAsset* EnterFonts(benchmark::State& state)
{
    if (!BenchFamilyEnter(kFontFamily))
    {
        state.SkipWithError("needs a display (xvfb-run), DejaVu Sans and the font maker");
        return nullptr;
    }
    RenderBenchShellCurrent();
    return gpFont;
}

// ---- Into the batch ----

void Wrap600Ours(benchmark::State& state)
{
    XAsset* pFont = EnterFonts(state);
    if (pFont == nullptr)
        return;
    GraphicsInterface* pGL = gGraphicsInterface;
    DrawOurs(pFont);   // the page and the material are made on the real back end first
    NullGraphics null;
    gGraphicsInterface = &null;
    DrawOurs(pFont);
    if (!SameWork(pFont, null.mQuads))
        state.SkipWithError("the layouts differ");
    for (auto _ : state)
        DrawOurs(pFont);
    gGraphicsInterface = pGL;
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

void Wrap600Stb(benchmark::State& state)
{
    if (EnterFonts(state) == nullptr)
        return;
    std::vector<DefVertexSprite> vertices;
    vertices.reserve(Paragraph().size() * 4);
    for (auto _ : state)
    {
        StbLayout(Paragraph(), WRAP_WIDTH, &vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

BENCHMARK(Wrap600Ours)->Name("Wrap600/DrawStringWrapped_vs_StbBakedQuads");
BENCHMARK(Wrap600Stb)->Name("Wrap600/StbBakedQuads");

// ---- Through OpenGL ----

void Wrap600GlOurs(benchmark::State& state)
{
    XAsset* pFont = EnterFonts(state);
    if (pFont == nullptr)
        return;
    gOpenGLInterface->SetViewport(RectI{0, 0, 1024, 768});
    for (auto _ : state)
    {
        DrawOurs(pFont);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

void Wrap600GlStb(benchmark::State& state)
{
    if (EnterFonts(state) == nullptr)
        return;
    std::vector<DefVertexSprite> vertices;
    vertices.reserve(Paragraph().size() * 4);
    for (auto _ : state)
    {
        StbLayout(Paragraph(), WRAP_WIDTH, &vertices);
        StbDraw(gStbGl, vertices);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

BENCHMARK(Wrap600GlOurs)->Name("Wrap600Gl/DrawStringWrapped_vs_StbOneDraw")->UseRealTime();
BENCHMARK(Wrap600GlStb)->Name("Wrap600Gl/StbOneDraw")->UseRealTime();

}  // namespace
