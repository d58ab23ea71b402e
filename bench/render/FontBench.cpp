// A 2,000-character paragraph wrapped at 600 pixels, laid out and drawn: our font (DejaVu Sans at
// 24 pixels to the em, made by the font maker) through the wrap, the string drawing and the sprite
// batch, against stb_truetype's baked font of the same face and size, wrapped greedily on its
// advances with one stbtt_GetBakedQuad per glyph.
//   Wrap600/DrawStringWrapped_vs_StbBakedQuads: into the sprite batch over a back end that draws
//     nothing, against the quads written into an array.
//   Wrap600Gl/DrawStringWrapped_vs_StbOneDraw: through the OpenGL back end until glFinish, against
//     the quads in one buffer and one draw of them.
// Both sides must lay out the same lines and draw the same number of quads before either is
// timed. The program's shell (and so a display: run under xvfb-run) is started once.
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

#include "RenderBenchShell.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include <cstdlib>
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

struct StbQuad
{
    float x0, y0, s0, t0, x1, y1, s1, t1;
};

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

// Greedy: a word (with the spaces before it) goes on the line when it fits, else it starts the next
// line without its spaces. Returns the number of lines.
int StbLayout(const std::string& text, float width, std::vector<StbQuad>* pQuads)
{
    const StbFont& font = Baked();
    pQuads->clear();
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
            pQuads->push_back(StbQuad{q.x0, q.y0, q.s0, q.t0, q.x1, q.y1, q.s1, q.t1});
        }
        lineX = x;
    }
    return lines;
}

// ---- Ours ----

// Our font made in the shared shell's tree, once; null without a display or when the font cannot
// be made.
XAsset* OurFont()
{
    static int sState = -1;
    static XAsset* spFont = nullptr;
    if (sState >= 0)
        return spFont;
    sState = 0;
    std::filesystem::path tree = RenderBenchTree();
    std::filesystem::create_directories(tree / "res/font");
    std::ofstream(tree / "res/font/bench.fontmaker")
        << "<DefFontMaker><fontTypefaceName>DejaVu Sans</fontTypefaceName><fontPoints>" << EM_PIXELS
        << "</fontPoints><usePhotoshopPointSize>1</usePhotoshopPointSize><antiAliasTechnique>1</antiAliasTechnique>"
           "<pFontLayers><generatedTextureFormat>ARGB8888</generatedTextureFormat>"
           "<generatedBorderSpace>1</generatedBorderSpace></pFontLayers></DefFontMaker>\n";
    if (!RenderBenchShell())
        return nullptr;
    spFont = FontMakerMakeFontFromFile("res/font/bench.fontmaker");
    sState = 1;
    return spFont;
}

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
    std::vector<StbQuad> quads;
    int lines = StbLayout(Paragraph(), WRAP_WIDTH, &quads);
    return lines == OurLines(pFont) && (int)quads.size() == ourQuads;
}

void Wrap600Ours(benchmark::State& state)
{
    XAsset* pFont = OurFont();
    if (pFont == nullptr || !Baked().mReady)
    {
        state.SkipWithError("needs a display (xvfb-run) and DejaVu Sans");
        return;
    }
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
    if (!Baked().mReady)
    {
        state.SkipWithError("needs DejaVu Sans");
        return;
    }
    std::vector<StbQuad> quads;
    quads.reserve(Paragraph().size());
    for (auto _ : state)
    {
        StbLayout(Paragraph(), WRAP_WIDTH, &quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

BENCHMARK(Wrap600Ours)->Name("Wrap600/DrawStringWrapped_vs_StbBakedQuads");
BENCHMARK(Wrap600Stb)->Name("Wrap600/StbBakedQuads");

// ---- Through OpenGL ----

void Wrap600GlOurs(benchmark::State& state)
{
    XAsset* pFont = OurFont();
    if (pFont == nullptr || !Baked().mReady)
    {
        state.SkipWithError("needs a display (xvfb-run) and DejaVu Sans");
        return;
    }
    gOpenGLInterface->SetViewport(RectI{0, 0, 1024, 768});
    for (auto _ : state)
    {
        DrawOurs(pFont);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

// The baked quads as two triangles each in one buffer, drawn with one call by a program that
// samples the baked alpha.
struct StbGl
{
    GLuint mProgram = 0;
    GLuint mTexture = 0;
    GLuint mBuffer = 0;
    GLuint mArray = 0;
};

GLuint Compile(GLenum stage, const char* text)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

const StbGl& StbGlState()
{
    static StbGl gl;
    if (gl.mProgram != 0)
        return gl;
    const char* vertex = "#version 130\nin vec4 p;\nout vec2 uv;\nvoid main() { uv = p.zw; "
                         "gl_Position = vec4(p.x / 512.0 - 1.0, 1.0 - p.y / 384.0, 0.0, 1.0); }\n";
    const char* pixel = "#version 130\nin vec2 uv;\nuniform sampler2D t;\nout vec4 c;\n"
                        "void main() { c = vec4(1.0, 1.0, 1.0, texture(t, uv).r); }\n";
    gl.mProgram = glCreateProgram();
    glAttachShader(gl.mProgram, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(gl.mProgram, Compile(GL_FRAGMENT_SHADER, pixel));
    glBindAttribLocation(gl.mProgram, 0, "p");
    glLinkProgram(gl.mProgram);
    glGenTextures(1, &gl.mTexture);
    glBindTexture(GL_TEXTURE_2D, gl.mTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, BAKE_SIZE, BAKE_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, Baked().mBitmap.data());
    glGenVertexArrays(1, &gl.mArray);
    glGenBuffers(1, &gl.mBuffer);
    return gl;
}

void StbDraw(const std::vector<StbQuad>& quads, std::vector<float>* pVertices)
{
    const StbGl& gl = StbGlState();
    pVertices->clear();
    for (const StbQuad& q : quads)
    {
        const float corners[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0}, {q.x0, q.y1, q.s0, q.t1},
                                     {q.x1, q.y0, q.s1, q.t0}, {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
        for (const auto& corner : corners)
            pVertices->insert(pVertices->end(), corner, corner + 4);
    }
    glUseProgram(gl.mProgram);
    glBindTexture(GL_TEXTURE_2D, gl.mTexture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(gl.mArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.mBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(pVertices->size() * sizeof(float)), pVertices->data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(pVertices->size() / 4));
    glBindVertexArray(0);
    glUseProgram(0);
}

void Wrap600GlStb(benchmark::State& state)
{
    if (OurFont() == nullptr || !Baked().mReady)
    {
        state.SkipWithError("needs a display (xvfb-run) and DejaVu Sans");
        return;
    }
    std::vector<StbQuad> quads;
    std::vector<float> vertices;
    quads.reserve(Paragraph().size());
    vertices.reserve(Paragraph().size() * 24);
    for (auto _ : state)
    {
        StbLayout(Paragraph(), WRAP_WIDTH, &quads);
        StbDraw(quads, &vertices);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)Paragraph().size());
}

BENCHMARK(Wrap600GlOurs)->Name("Wrap600Gl/DrawStringWrapped_vs_StbOneDraw");
BENCHMARK(Wrap600GlStb)->Name("Wrap600Gl/StbOneDraw");

}  // namespace
