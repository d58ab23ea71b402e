/*
 * Turns a string into one extruded solid, character by character. FreeType replays each outline
 * into flattened contours, which are cleaned and then filled with triangles by GLU; the result
 * becomes a front cap, a back cap and a wall along each outline edge. Contours stay in font units
 * until caps and walls are built, where points are scaled to ems and shifted by the pen. Indices
 * gather in one 32-bit list across the string and are narrowed at the end if the vertex count
 * allows. One tessellator serves all the characters.
 */
#include "D3DX9Mesh.h"
#include "WinGdiLocal.h"

#include FT_OUTLINE_H
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

constexpr int TEXT_MAX_CURVE_STEPS = 256;
constexpr DWORD TEXT_MAX_16BIT_VERTICES = 0xFFFF;

struct TextPoint
{
    double x, y;
};

typedef std::vector<TextPoint> TextContour;

// Callers read this memory raw through the vertex lock, so the order and the 24-byte size must
// match what GetFVF and GetNumBytesPerVertex report.
struct TextVertex
{
    float px, py, pz;
    float nx, ny, nz;
};

// Only one of the two index lists is ever filled, and mWide says which one the face count, the
// options and the index lock refer to. It must be settled before the indices are stored.
class TextMesh : public ID3DXMesh
{
public:
    std::vector<TextVertex> mVertices;
    std::vector<uint16_t> mIndices16;
    std::vector<uint32_t> mIndices32;
    bool mWide = false;

    ULONG Release() override
    {
        // There is no reference count: the first Release destroys the mesh, and pointers obtained
        // from its locks die with it.
        delete this;
        return 0;
    }
    DWORD GetNumFaces() override { return (DWORD)((mWide ? mIndices32.size() : mIndices16.size()) / 3); }
    DWORD GetNumVertices() override { return (DWORD)mVertices.size(); }
    DWORD GetFVF() override { return D3DFVF_XYZ | D3DFVF_NORMAL; }
    DWORD GetNumBytesPerVertex() override { return sizeof(TextVertex); }
    DWORD GetOptions() override { return mWide ? D3DXMESH_32BIT : 0; }
    // A lock hands out the vector's own storage and ignores the flags, so writes take effect
    // directly and unlocking has nothing to do.
    HRESULT LockVertexBuffer(DWORD, void** ppData) override
    {
        *ppData = mVertices.data();
        return D3D_OK;
    }
    HRESULT UnlockVertexBuffer() override { return D3D_OK; }
    HRESULT LockIndexBuffer(DWORD, void** ppData) override
    {
        *ppData = mWide ? (void*)mIndices32.data() : (void*)mIndices16.data();
        return D3D_OK;
    }
    HRESULT UnlockIndexBuffer() override { return D3D_OK; }
};

// ---- Outlines flattened to contours, in font units ----

struct TextFlatten
{
    std::vector<TextContour> mContours;
    // Where the last segment ended. FreeType passes a curve's control and end points but not its
    // start, which is taken from here.
    TextPoint mPen;
    double mTolerance;                       // font units
};

static TextPoint sPoint(const FT_Vector* pVector)
{
    return TextPoint{(double)pVector->x, (double)pVector->y};
}

static void sAddPoint(TextFlatten* pFlat, TextPoint p)
{
    pFlat->mContours.back().push_back(p);
    pFlat->mPen = p;
}

// Enough steps that no chord strays from the curve by more than the tolerance: a curve whose
// second derivative is bounded by D strays by at most D h^2 / 8 over a step h.
static int sCurveSteps(double secondDerivativeBound, double tolerance)
{
    int steps = (int)ceil(sqrt(secondDerivativeBound / (8.0 * tolerance)));
    // A curve that is really an evenly spaced straight line has a bound of 0 and still needs one
    // step to reach its end. Where the upper limit applies, the tolerance may no longer be met.
    return steps < 1 ? 1 : (steps > TEXT_MAX_CURVE_STEPS ? TEXT_MAX_CURVE_STEPS : steps);
}

static int sMoveTo(const FT_Vector* pTo, void* pUser)
{
    TextFlatten* pFlat = (TextFlatten*)pUser;
    // FreeType opens each contour with a move, so this entry exists before sAddPoint calls back()
    // for a line or curve.
    pFlat->mContours.emplace_back();
    sAddPoint(pFlat, sPoint(pTo));
    return 0;
}

static int sLineTo(const FT_Vector* pTo, void* pUser)
{
    sAddPoint((TextFlatten*)pUser, sPoint(pTo));
    return 0;
}

static int sConicTo(const FT_Vector* pControl, const FT_Vector* pTo, void* pUser)
{
    TextFlatten* pFlat = (TextFlatten*)pUser;
    TextPoint a = pFlat->mPen, c = sPoint(pControl), b = sPoint(pTo);
    // A quadratic's second derivative is constant, 2(a - 2c + b). For a = (0,0), c = (50,100), b =
    // (100,0) its length is 400; with a tolerance of 1 that gives sqrt(50), about 7.07, so 8
    // steps.
    double bound = 2.0 * hypot(a.x - 2 * c.x + b.x, a.y - 2 * c.y + b.y);
    int steps = sCurveSteps(bound, pFlat->mTolerance);
    // The start point is already in the contour, so counting begins at 1. At the last step t is
    // exactly 1, which puts the point on b without rounding drift.
    for (int i = 1; i <= steps; i++)
    {
        double t = (double)i / steps, s = 1.0 - t;
        sAddPoint(pFlat, TextPoint{s * s * a.x + 2 * s * t * c.x + t * t * b.x, s * s * a.y + 2 * s * t * c.y + t * t * b.y});
    }
    return 0;
}

static int sCubicTo(const FT_Vector* pControl1, const FT_Vector* pControl2, const FT_Vector* pTo, void* pUser)
{
    TextFlatten* pFlat = (TextFlatten*)pUser;
    TextPoint a = pFlat->mPen, c = sPoint(pControl1), d = sPoint(pControl2), b = sPoint(pTo);
    // A cubic's second derivative moves linearly between its values at the two ends, so the longer
    // of those two bounds the whole curve.
    double bound = 6.0 * fmax(hypot(a.x - 2 * c.x + d.x, a.y - 2 * c.y + d.y), hypot(c.x - 2 * d.x + b.x, c.y - 2 * d.y + b.y));
    int steps = sCurveSteps(bound, pFlat->mTolerance);
    for (int i = 1; i <= steps; i++)
    {
        double t = (double)i / steps, s = 1.0 - t;
        double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
        sAddPoint(pFlat, TextPoint{w0 * a.x + w1 * c.x + w2 * d.x + w3 * b.x, w0 * a.y + w1 * c.y + w2 * d.y + w3 * b.y});
    }
    return 0;
}

// Repeated points and the closing copy of the first one go; what encloses nothing goes too.
static void sCleanContours(std::vector<TextContour>* pContours)
{
    std::vector<TextContour> kept;
    for (const TextContour& contour : *pContours)
    {
        TextContour clean;
        for (const TextPoint& p : contour)
        {
            if (clean.empty() || p.x != clean.back().x || p.y != clean.back().y)
                clean.push_back(p);
        }
        // The walls treat a contour as closed and divide by each edge's length, so the last and
        // first points must differ just as neighbours must.
        while (clean.size() > 1 && clean.back().x == clean.front().x && clean.back().y == clean.front().y)
            clean.pop_back();
        if (clean.size() >= 3)
            kept.push_back(clean);
    }
    pContours->swap(kept);
}

// ---- The solid ----

struct TessPoint
{
    GLdouble c[3];
};

struct TextTessellation
{
    std::deque<TessPoint> mPoints;         // a deque: the tessellator keeps pointers into it
    std::vector<uint32_t> mTriangles;        // indices of mPoints
    bool mFailed = false;
};

static void GLAPIENTRY sTessBegin(GLenum, void*) {}
static void GLAPIENTRY sTessEdgeFlag(GLboolean, void*) {}   // asking for edge flags keeps the output to triangles

static void GLAPIENTRY sTessVertex(void* pVertexData, void* pUser)
{
    ((TextTessellation*)pUser)->mTriangles.push_back((uint32_t)(uintptr_t)pVertexData);
}

static void GLAPIENTRY sTessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** ppOut, void* pUser)
{
    TextTessellation* pTess = (TextTessellation*)pUser;
    // Called where contours cross or points merge. The new point takes the next index and so
    // appears in both caps, while the walls, built from the contours, do not use it.
    pTess->mPoints.push_back(TessPoint{{coords[0], coords[1], coords[2]}});
    *ppOut = (void*)(uintptr_t)(pTess->mPoints.size() - 1);
}

static void GLAPIENTRY sTessError(GLenum, void* pUser)
{
    ((TextTessellation*)pUser)->mFailed = true;
}

static bool sTessellate(GLUtesselator* pTess, const std::vector<TextContour>& contours, TextTessellation* pOut)
{
    gluTessBeginPolygon(pTess, pOut);
    for (const TextContour& contour : contours)
    {
        gluTessBeginContour(pTess);
        for (const TextPoint& p : contour)
        {
            pOut->mPoints.push_back(TessPoint{{p.x, p.y, 0.0}});
            // The last argument comes back in sTessVertex. It carries an index in pointer form,
            // not an address, so it must never be dereferenced.
            gluTessVertex(pTess, pOut->mPoints.back().c, (void*)(uintptr_t)(pOut->mPoints.size() - 1));
        }
        gluTessEndContour(pTess);
    }
    gluTessEndPolygon(pTess);
    // sAddCaps reads the indices in threes and would run past the end of an incomplete triple.
    return !pOut->mFailed && pOut->mTriangles.size() % 3 == 0;
}

static uint32_t sAddVertex(TextMesh* pMesh, double x, double y, float z, float nx, float ny, float nz)
{
    pMesh->mVertices.push_back(TextVertex{(float)x, (float)y, z, nx, ny, nz});
    return (uint32_t)pMesh->mVertices.size() - 1;
}

// The triangle goes in turning counter-clockwise about its outward normal.
static void sAddTriangle(std::vector<uint32_t>* pIndices, const TextMesh* pMesh, uint32_t a, uint32_t b, uint32_t c)
{
    const TextVertex& va = pMesh->mVertices[a];
    const TextVertex& vb = pMesh->mVertices[b];
    const TextVertex& vc = pMesh->mVertices[c];
    float ux = vb.px - va.px, uy = vb.py - va.py, uz = vb.pz - va.pz;
    float wx = vc.px - va.px, wy = vc.py - va.py, wz = vc.pz - va.pz;
    float cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
    // A negative dot product means the triangle turns clockwise seen from outside, so b and c
    // trade places. On the back cap (0,0), (1,0), (0,1) has the cross product (0,0,1) against the
    // normal (0,0,-1), and is stored as a, c, b. Only a's normal is consulted, so the three
    // corners should share one.
    bool flip = cx * va.nx + cy * va.ny + cz * va.nz < 0.0f;
    pIndices->insert(pIndices->end(), {a, flip ? c : b, flip ? b : c});
}

static void sAddCaps(TextMesh* pMesh, std::vector<uint32_t>* pIndices, const TextTessellation& tess, double scale,
                     double penX, float extrusion)
{
    // Tessellation indices start at 0 for each character and need the caps' base offsets. With 100
    // vertices present and 40 points, the front cap starts at 100 and the back cap at 140. The
    // caps cannot share vertices because their normals differ.
    uint32_t front = (uint32_t)pMesh->mVertices.size();
    for (const TessPoint& p : tess.mPoints)
        sAddVertex(pMesh, p.c[0] * scale + penX, p.c[1] * scale, 0.0f, 0.0f, 0.0f, 1.0f);
    uint32_t back = (uint32_t)pMesh->mVertices.size();
    for (const TessPoint& p : tess.mPoints)
        sAddVertex(pMesh, p.c[0] * scale + penX, p.c[1] * scale, -extrusion, 0.0f, 0.0f, -1.0f);
    for (size_t i = 0; i < tess.mTriangles.size(); i += 3)
    {
        const uint32_t* t = &tess.mTriangles[i];
        sAddTriangle(pIndices, pMesh, front + t[0], front + t[1], front + t[2]);
        sAddTriangle(pIndices, pMesh, back + t[0], back + t[1], back + t[2]);
    }
}

// One flat quad per outline edge, facing away from the filled side.
static void sAddSides(TextMesh* pMesh, std::vector<uint32_t>* pIndices, const std::vector<TextContour>& contours,
                      bool fillOnRight, double scale, double penX, float extrusion)
{
    for (const TextContour& contour : contours)
    {
        for (size_t i = 0; i < contour.size(); i++)
        {
            const TextPoint& p0 = contour[i];
            const TextPoint& p1 = contour[(i + 1) % contour.size()];
            double dx = p1.x - p0.x, dy = p1.y - p0.y, length = hypot(dx, dy);
            // The edge turned by a quarter and scaled to length 1. With the fill on the right, an
            // edge going straight up, dx = 0 and dy = 10, gives (-1, 0), facing left. Holes run
            // the opposite way round, so the same rule makes their walls face into the hole.
            float nx = (float)((fillOnRight ? -dy : dy) / length), ny = (float)((fillOnRight ? dx : -dx) / length);
            double x0 = p0.x * scale + penX, y0 = p0.y * scale, x1 = p1.x * scale + penX, y1 = p1.y * scale;
            // Each edge gets four vertices of its own, which keeps the shading flat with hard
            // corners; a contour of n points adds 4n vertices and 2n triangles.
            uint32_t a = sAddVertex(pMesh, x0, y0, 0.0f, nx, ny, 0.0f);
            uint32_t b = sAddVertex(pMesh, x1, y1, 0.0f, nx, ny, 0.0f);
            uint32_t c = sAddVertex(pMesh, x1, y1, -extrusion, nx, ny, 0.0f);
            uint32_t d = sAddVertex(pMesh, x0, y0, -extrusion, nx, ny, 0.0f);
            sAddTriangle(pIndices, pMesh, a, b, c);
            sAddTriangle(pIndices, pMesh, a, c, d);
        }
    }
}

// One character's solid at the pen; false when its outline cannot be filled.
static bool sAddGlyph(TextMesh* pMesh, std::vector<uint32_t>* pIndices, GLUtesselator* pTess, FT_Face face,
                      unsigned char character, double tolerance, float extrusion, double* pPenX)
{
    // A character the font does not map yields glyph index 0, the missing-glyph shape, rather than
    // an error.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return false;
    // Unscaled loading leaves outline and advance in font units, so one factor serves both: at
    // 2048 units per em an advance of 1024 moves the pen by 0.5.
    double scale = 1.0 / face->units_per_EM;
    FT_GlyphSlot slot = face->glyph;
    // A glyph in another format adds no geometry but still advances the pen. A space with an empty
    // outline goes through the steps below and likewise adds nothing.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        TextFlatten flat{{}, {0.0, 0.0}, tolerance};
        FT_Outline_Funcs funcs = {sMoveTo, sLineTo, sConicTo, sCubicTo, 0, 0};
        if (FT_Outline_Decompose(&slot->outline, &funcs, &flat) != 0)
            return false;
        sCleanContours(&flat.mContours);
        TextTessellation tess;
        if (!sTessellate(pTess, flat.mContours, &tess))
            return false;
        // The direction is measured on the outline itself, as fonts differ in which side of a
        // contour they fill.
        bool fillOnRight = FT_Outline_Get_Orientation(&slot->outline) == FT_ORIENTATION_TRUETYPE;
        sAddCaps(pMesh, pIndices, tess, scale, *pPenX, extrusion);
        sAddSides(pMesh, pIndices, flat.mContours, fillOnRight, scale, *pPenX, extrusion);
    }
    *pPenX += slot->advance.x * scale;
    return true;
}

static GLUtesselator* sNewTessellator()
{
    GLUtesselator* pTess = gluNewTess();
    if (pTess == nullptr)
        return nullptr;
    // Overlapping contours that run the same way merge into one filled area, while a hole running
    // the opposite way cancels to zero and stays empty.
    gluTessProperty(pTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(pTess, 0.0, 0.0, 1.0);
    // The _DATA callbacks receive the pointer given to gluTessBeginPolygon, which is how they
    // reach the current TextTessellation without globals.
    gluTessCallback(pTess, GLU_TESS_BEGIN_DATA, (_GLUfuncptr)sTessBegin);
    gluTessCallback(pTess, GLU_TESS_EDGE_FLAG_DATA, (_GLUfuncptr)sTessEdgeFlag);
    gluTessCallback(pTess, GLU_TESS_VERTEX_DATA, (_GLUfuncptr)sTessVertex);
    gluTessCallback(pTess, GLU_TESS_COMBINE_DATA, (_GLUfuncptr)sTessCombine);
    gluTessCallback(pTess, GLU_TESS_ERROR_DATA, (_GLUfuncptr)sTessError);
    return pTess;
}

HRESULT D3DXCreateTextA(IDirect3DDevice9*, HDC dc, const char* text, float deviation, float extrusion,
                        ID3DXMesh** ppMesh, void** ppAdjacency, void* pGlyphMetrics)
{
    FT_Face face = GdiSelectedFace(dc);
    // Writing the range tests as !(x >= 0) also refuses NaN. The face is tested for null before
    // its fields are read.
    if (ppMesh == nullptr || face == nullptr || text == nullptr || !(deviation >= 0.0f) || !(extrusion >= 0.0f) ||
        ppAdjacency != nullptr || pGlyphMetrics != nullptr || !FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    // sCurveSteps divides by the tolerance, so it must not be 0. A deviation of 0.01 at 2048 units
    // per em becomes 20.48 units.
    double tolerance = deviation > 0.0f ? deviation * face->units_per_EM : 1.0;
    GLUtesselator* pTess = sNewTessellator();
    if (pTess == nullptr)
        return E_OUTOFMEMORY;
    TextMesh* pMesh = new TextMesh;
    std::vector<uint32_t> indices;
    double penX = 0.0;
    bool made = true;
    // The cast keeps bytes above 127 as codes 128 to 255 instead of negative values. The first
    // character that fails ends the loop.
    for (const char* p = text; *p != 0 && made; p++)
        made = sAddGlyph(pMesh, &indices, pTess, face, (unsigned char)*p, tolerance, extrusion, &penX);
    gluDeleteTess(pTess);
    if (!made)
    {
        // Characters already built are dropped as well; the caller's pointer stays null.
        delete pMesh;
        return E_FAIL;
    }
    // 65535 vertices still fit, with 65534 as the highest index; one more switches to 32 bits.
    pMesh->mWide = pMesh->mVertices.size() > TEXT_MAX_16BIT_VERTICES;
    if (pMesh->mWide)
        pMesh->mIndices32.swap(indices);
    else
        pMesh->mIndices16.assign(indices.begin(), indices.end());
    *ppMesh = pMesh;
    return D3D_OK;
}
