/*
 * Turns Direct3D render and sampler states into GL calls. A setter checks the state, stores the
 * raw value in the device's arrays, and then runs an apply function that rereads every value its
 * GL calls depend on, so the store must come before the apply. kRenderStates is the list of
 * accepted render states and ties each one to its default and its apply function. SetDefaultStates
 * fills both arrays and pushes everything to GL, which needs the sampler objects in mSamplers to
 * exist already.
 */
#include "D3D9Local.h"

#include <cstring>

// Direct3D's numbers (from 1) to GL's; a value outside a table leaves the first entry's meaning.
static const GLenum kBlends[] = {GL_ZERO,
                                 GL_ZERO,
                                 GL_ONE,
                                 GL_SRC_COLOR,
                                 GL_ONE_MINUS_SRC_COLOR,
                                 GL_SRC_ALPHA,
                                 GL_ONE_MINUS_SRC_ALPHA,
                                 GL_DST_ALPHA,
                                 GL_ONE_MINUS_DST_ALPHA,
                                 GL_DST_COLOR,
                                 GL_ONE_MINUS_DST_COLOR,
                                 GL_SRC_ALPHA_SATURATE,
                                 GL_SRC_ALPHA,                 // BOTHSRCALPHA: see sBlendPair
                                 GL_ONE_MINUS_SRC_ALPHA,       // BOTHINVSRCALPHA
                                 GL_CONSTANT_COLOR,
                                 GL_ONE_MINUS_CONSTANT_COLOR};
static const GLenum kBlendOps[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
static const GLenum kCompares[] = {GL_ALWAYS, GL_NEVER,   GL_LESS,     GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
static const GLenum kStencilOps[] = {GL_KEEP,   GL_KEEP, GL_ZERO,      GL_REPLACE,  GL_INCR,
                                     GL_DECR,   GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
static const GLenum kFillModes[] = {GL_FILL, GL_POINT, GL_LINE, GL_FILL};
static const GLenum kAddresses[] = {GL_REPEAT, GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER,
                                    GL_MIRROR_CLAMP_TO_EDGE};

// The template takes the table's length from its type, so the bound always fits the table. An
// unlisted value such as 99 gives entry 0, which in kCompares means GL_ALWAYS.
template <size_t N>
static GLenum sLookup(const GLenum (&table)[N], DWORD value)
{
    return value < N ? table[value] : table[0];
}

constexpr DWORD kBlendBothSrcAlpha = 12;
constexpr DWORD kBlendBothInvSrcAlpha = 13;
constexpr DWORD kCullClockwise = 2;
constexpr DWORD kCullCounterClockwise = 3;

// BOTHSRCALPHA and BOTHINVSRCALPHA set both factors from the source one.
static void sBlendPair(DWORD source, DWORD dest, GLenum* pSource, GLenum* pDest)
{
    *pSource = sLookup(kBlends, source);
    *pDest = sLookup(kBlends, dest);
    // The override looks at the source alone: source 12 with any destination gives GL_SRC_ALPHA
    // and GL_ONE_MINUS_SRC_ALPHA, and source 13 gives the reverse.
    if (source == kBlendBothSrcAlpha || source == kBlendBothInvSrcAlpha)
        *pDest = source == kBlendBothSrcAlpha ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

static void sEnable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

static void sApplyDepth(const DWORD* s)
{
    // With the depth test off GL writes no depth either, whatever the mask below says.
    sEnable(GL_DEPTH_TEST, s[D3DRS_ZENABLE] != 0);
    // GL applies this mask to glClear as well, so a depth clear has no effect while it is
    // GL_FALSE. The stencil and colour masks set further down limit clears in the same way.
    glDepthMask(s[D3DRS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    glDepthFunc(sLookup(kCompares, s[D3DRS_ZFUNC]));
}

static void sApplyFill(const DWORD* s)
{
    glPolygonMode(GL_FRONT_AND_BACK, sLookup(kFillModes, s[D3DRS_FILLMODE]));
}

static void sApplyAlphaTest(const DWORD* s)
{
    // The alpha test is fixed-function GL and needs a compatibility context. Only the low byte of
    // the reference counts: 0x80 becomes 128 / 255, about 0.502.
    sEnable(GL_ALPHA_TEST, s[D3DRS_ALPHATESTENABLE] != 0);
    glAlphaFunc(sLookup(kCompares, s[D3DRS_ALPHAFUNC]), (float)(s[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
}

static void sApplyBlend(const DWORD* s)
{
    sEnable(GL_BLEND, s[D3DRS_ALPHABLENDENABLE] != 0);
    bool separate = s[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
    GLenum source, dest, sourceAlpha, destAlpha;
    sBlendPair(s[D3DRS_SRCBLEND], s[D3DRS_DESTBLEND], &source, &dest);
    // Without separate alpha blending the alpha pair is read from the colour states, so alpha
    // follows any change to them. The stored alpha states are kept and take effect once the switch
    // goes on.
    sBlendPair(s[separate ? D3DRS_SRCBLENDALPHA : D3DRS_SRCBLEND], s[separate ? D3DRS_DESTBLENDALPHA : D3DRS_DESTBLEND],
               &sourceAlpha, &destAlpha);
    glBlendFuncSeparate(source, dest, sourceAlpha, destAlpha);
    glBlendEquationSeparate(sLookup(kBlendOps, s[D3DRS_BLENDOP]),
                            sLookup(kBlendOps, s[separate ? D3DRS_BLENDOPALPHA : D3DRS_BLENDOP]));
}

// A clockwise triangle on screen (y down) keeps its turn in GL's window coordinates, where the
// device puts row 0 at y = 0: there it turns counter-clockwise, GL's front face.
static void sApplyCull(const DWORD* s)
{
    DWORD mode = s[D3DRS_CULLMODE];
    // Any mode but the two named ones turns culling off; the face chosen below then has no effect.
    sEnable(GL_CULL_FACE, mode == kCullClockwise || mode == kCullCounterClockwise);
    glFrontFace(GL_CCW);
    glCullFace(mode == kCullClockwise ? GL_FRONT : GL_BACK);
}

// Two-sided stencil is never switched on, so the counter-clockwise operations wait unused.
static void sApplyStencil(const DWORD* s)
{
    sEnable(GL_STENCIL_TEST, s[D3DRS_STENCILENABLE] != 0);
    // This call and glStencilOp set front and back faces alike, so both windings use the one set
    // of operations.
    glStencilFunc(sLookup(kCompares, s[D3DRS_STENCILFUNC]), (GLint)s[D3DRS_STENCILREF], s[D3DRS_STENCILMASK]);
    glStencilOp(sLookup(kStencilOps, s[D3DRS_STENCILFAIL]), sLookup(kStencilOps, s[D3DRS_STENCILZFAIL]),
                sLookup(kStencilOps, s[D3DRS_STENCILPASS]));
    glStencilMask(s[D3DRS_STENCILWRITEMASK]);
}

static void sApplyColorWrite(const DWORD* s)
{
    DWORD mask = s[D3DRS_COLORWRITEENABLE];
    // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha: a mask of 7 writes colour and
    // leaves alpha as it was.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

// The bias is in units of the depth range; GL counts steps of the 16-bit depth buffer.
static void sApplyDepthBias(const DWORD* s)
{
    float bias = 0;
    // The state holds the bits of a float in a DWORD. Copying the bytes recovers the number, where
    // a cast would convert the integer: 0x3F800000 has to read as 1.0.
    memcpy(&bias, &s[D3DRS_DEPTHBIAS], sizeof(bias));
    // GL has a separate offset switch for each polygon mode, so all three are set and the bias
    // holds whatever the fill mode.
    for (GLenum mode : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT})
        sEnable(mode, bias != 0);
    // A bias of 0.001 becomes about 65.5 steps. The slope factor stays 0.
    glPolygonOffset(0, bias * 65535.0f);
}

// Shader model 3 shaders do their own fog and lighting: these are kept and change nothing.
static void sApplyNothing(const DWORD*) {}

// One row for each accepted state. States that GL sets in a single call share an mApply, which
// gets the whole state array and not just the changed value.
struct RenderStateEntry
{
    D3DRENDERSTATETYPE mState;
    DWORD mDefault;
    void (*mApply)(const DWORD* states);
};

static constexpr DWORD kOne = 0x3F800000;   // 1.0f

static const RenderStateEntry kRenderStates[] = {
    {D3DRS_ZENABLE, 0, sApplyDepth},
    {D3DRS_ZWRITEENABLE, 1, sApplyDepth},
    {D3DRS_ZFUNC, 4, sApplyDepth},
    {D3DRS_FILLMODE, 3, sApplyFill},
    {D3DRS_ALPHATESTENABLE, 0, sApplyAlphaTest},
    {D3DRS_ALPHAREF, 0, sApplyAlphaTest},
    {D3DRS_ALPHAFUNC, 8, sApplyAlphaTest},
    {D3DRS_SRCBLEND, 2, sApplyBlend},
    {D3DRS_DESTBLEND, 1, sApplyBlend},
    {D3DRS_ALPHABLENDENABLE, 0, sApplyBlend},
    {D3DRS_BLENDOP, 1, sApplyBlend},
    {D3DRS_SEPARATEALPHABLENDENABLE, 0, sApplyBlend},
    {D3DRS_SRCBLENDALPHA, 2, sApplyBlend},
    {D3DRS_DESTBLENDALPHA, 1, sApplyBlend},
    {D3DRS_BLENDOPALPHA, 1, sApplyBlend},
    {D3DRS_CULLMODE, kCullCounterClockwise, sApplyCull},
    {D3DRS_STENCILENABLE, 0, sApplyStencil},
    {D3DRS_STENCILFAIL, 1, sApplyStencil},
    {D3DRS_STENCILZFAIL, 1, sApplyStencil},
    {D3DRS_STENCILPASS, 1, sApplyStencil},
    {D3DRS_STENCILFUNC, 8, sApplyStencil},
    {D3DRS_STENCILREF, 0, sApplyStencil},
    {D3DRS_STENCILMASK, 0xFFFFFFFF, sApplyStencil},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF, sApplyStencil},
    {D3DRS_CCW_STENCILFAIL, 1, sApplyNothing},
    {D3DRS_CCW_STENCILZFAIL, 1, sApplyNothing},
    {D3DRS_CCW_STENCILPASS, 1, sApplyNothing},
    {D3DRS_CCW_STENCILFUNC, 8, sApplyNothing},
    {D3DRS_COLORWRITEENABLE, 0xF, sApplyColorWrite},
    {D3DRS_DEPTHBIAS, 0, sApplyDepthBias},
    {D3DRS_FOGENABLE, 0, sApplyNothing},
    {D3DRS_FOGCOLOR, 0, sApplyNothing},
    {D3DRS_FOGTABLEMODE, 0, sApplyNothing},
    {D3DRS_FOGDENSITY, kOne, sApplyNothing},
    {D3DRS_LIGHTING, 1, sApplyNothing},
};

// Null means that the state isn't supported; SetRenderState uses this as its validity test.
static const RenderStateEntry* sFindRenderState(DWORD state)
{
    for (const RenderStateEntry& entry : kRenderStates)
        if (entry.mState == state)
            return &entry;
    return nullptr;
}

void D3D9Device::ApplyRenderState(D3DRENDERSTATETYPE state)
{
    // The state must be in kRenderStates, as the result of the lookup is used directly.
    // SetRenderState checks that before it comes here.
    sFindRenderState(state)->mApply(mRenderStates);
}

HRESULT D3D9Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    Log("SetRenderState(%d, %u)", state, value);
    if (sFindRenderState(state) == nullptr)
        return D3DERR_INVALIDCALL;
    // An unchanged value costs no GL call. This relies on GL still matching mRenderStates, so code
    // that changes such GL state by other means has to put it back or call ApplyRenderState.
    if (mRenderStates[state] != value)
    {
        mRenderStates[state] = value;
        ApplyRenderState(state);
    }
    return D3D_OK;
}

// ---- samplers

constexpr DWORD kFilterPoint = 1;
constexpr DWORD kFilterNone = 0;

static GLint sMagFilter(DWORD filter)
{
    // Every filter other than none and point counts as linear, anisotropic included.
    return filter == kFilterPoint || filter == kFilterNone ? GL_NEAREST : GL_LINEAR;
}

// Without a mip filter only the top level is read, as GL's plain filters do.
static GLint sMinFilter(DWORD filter, DWORD mipFilter)
{
    // GL packs the filter within a level and the filter between levels into one value, so both are
    // needed here: linear with a point mip filter gives GL_LINEAR_MIPMAP_NEAREST.
    bool linear = sMagFilter(filter) == GL_LINEAR;
    if (mipFilter == kFilterNone)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mipFilter == kFilterPoint)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

void D3D9Device::ApplySamplerState(DWORD sampler, DWORD type)
{
    const DWORD* s = mSamplerStates[sampler];
    GLuint name = mSamplers[sampler];
    // The minifying and mip filters share the last branch, because GL keeps them in one parameter;
    // a change to either one recomputes it from both stored values.
    if (type == D3DSAMP_ADDRESSU)
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, (GLint)sLookup(kAddresses, s[D3DSAMP_ADDRESSU]));
    else if (type == D3DSAMP_ADDRESSV)
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, (GLint)sLookup(kAddresses, s[D3DSAMP_ADDRESSV]));
    else if (type == D3DSAMP_MAGFILTER)
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, sMagFilter(s[D3DSAMP_MAGFILTER]));
    else
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, sMinFilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER]));
}

HRESULT D3D9Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    Log("SetSamplerState(%u, %d, %u)", sampler, type, value);
    bool known = type == D3DSAMP_ADDRESSU || type == D3DSAMP_ADDRESSV || type == D3DSAMP_MAGFILTER ||
                 type == D3DSAMP_MINFILTER || type == D3DSAMP_MIPFILTER;
    // Checked before the arrays are indexed, so the sampler number stays within them.
    if (sampler >= D3D9_SAMPLER_COUNT || !known)
        return D3DERR_INVALIDCALL;
    mSamplerStates[sampler][type] = value;
    ApplySamplerState(sampler, type);
    return D3D_OK;
}

// Wrap addressing, point filters and no mip filter; lighting and fog off until set.
void D3D9Device::SetDefaultStates()
{
    // All values are stored before any is applied, since an apply function reads its whole group:
    // applying D3DRS_ZENABLE also reads the write mask and the compare function.
    for (const RenderStateEntry& entry : kRenderStates)
        mRenderStates[entry.mState] = entry.mDefault;
    // Replaces the table's 0 before anything is applied: depth testing starts on only when the
    // device was made with an automatic depth buffer.
    mRenderStates[D3DRS_ZENABLE] = mParameters.EnableAutoDepthStencil ? D3DZB_TRUE : 0;
    // Applies without comparing, so GL ends up matching the array whatever it held before.
    // Functions shared by several states simply run again with the same values.
    for (const RenderStateEntry& entry : kRenderStates)
        entry.mApply(mRenderStates);
    for (DWORD sampler = 0; sampler < D3D9_SAMPLER_COUNT; sampler++)
    {
        DWORD* s = mSamplerStates[sampler];
        s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = 1;
        s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = kFilterPoint;
        s[D3DSAMP_MIPFILTER] = kFilterNone;
        // D3DSAMP_MIPFILTER is left out because applying D3DSAMP_MINFILTER covers it.
        for (DWORD type : {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER})
            ApplySamplerState(sampler, type);
        // The third address direction is set here directly, as SetSamplerState accepts only U and
        // V.
        glSamplerParameteri(mSamplers[sampler], GL_TEXTURE_WRAP_R, GL_REPEAT);
    }
}
