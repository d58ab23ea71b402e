/*
 * Builds the buffers, textures and surfaces that an application asks the device for. Each maker
 * logs the call, checks the arguments and only then constructs the object; buffers and textures
 * get a GL object behind them. A lock hands out CPU memory: a lasting shadow copy for a buffer, a
 * zeroed staging block for a texture level, and the matching unlock sends those bytes to GL.
 * Texture pitches, storage and uploads all read the kFormats entry kept with the texture. Buffers
 * and textures add one to the device's count through CountDefaultPoolObject when made and take one
 * off when destroyed, so the two calls must stay paired.
 */
#include "D3D9Local.h"

#include <algorithm>
#include <cstring>

// Formats as the device stores them. Eight-bit one-channel formats read back as Direct3D reads
// them: A8 as (0, 0, 0, a), L8 as (l, l, l, 1).
static const D3D9Format kFormats[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, {}},
    {D3DFMT_X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, {}},
    {D3DFMT_A8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 0, {}},
    {D3DFMT_R8G8B8, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3, 0, {}},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 0, {}},
    {D3DFMT_X1R5G5B5, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, {}},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, {}},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 0, {}},
    {D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 0, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 0, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 8, {}},
    // The premultiplied kinds store their blocks as their plain twins do.
    {D3DFMT_DXT2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 16, {}},
    {D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 16, {}},
    {D3DFMT_DXT4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 16, {}},
    {D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 16, {}},
    {D3DFMT_D16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 0, {}},
};

// Returns a pointer into the static table, so callers may keep it for the life of the program, as
// texture stores do. A format without an entry gives null, which callers must check before use.
const D3D9Format* D3D9FindFormat(D3DFORMAT format)
{
    for (const D3D9Format& entry : kFormats)
        if (entry.mFormat == format)
            return &entry;
    return nullptr;
}

// Bytes from one row to the next, without padding. In a block format a row is a row of 4x4 blocks,
// rounded up: a DXT1 level 5 wide takes (5 + 3) / 4 = 2 blocks, or 16 bytes, and one 1 wide still
// takes a whole block. An R8G8B8 row 5 wide takes 15 bytes, so GL's unpack alignment must be 1 for
// uploads to step through such rows correctly.
int D3D9RowPitch(const D3D9Format& format, UINT width)
{
    return format.mBlockBytes != 0 ? (int)((width + 3) / 4) * format.mBlockBytes : (int)width * format.mBytesPerPixel;
}

// Counts rows in the same unit as D3D9RowPitch, so that pitch times count is the size of a level:
// 6 texel rows of a block format are (6 + 3) / 4 = 2 rows of blocks.
int D3D9RowCount(const D3D9Format& format, UINT height)
{
    return format.mBlockBytes != 0 ? (int)((height + 3) / 4) : (int)height;
}

// ---- buffers

// The call log records each upload of a buffer's bytes from the upload's own arguments, so it
// shows what the driver is sent: a whole store (its bytes, or none for a fresh one) or a range.
static void sBufferStore(D3D9Device* pDevice, GLuint name, size_t size, const void* pBytes, GLenum usage)
{
    pDevice->Log("glNamedBufferData(%zu, %s)", size, pBytes != nullptr ? "data" : "null");
    glNamedBufferData(name, (GLsizeiptr)size, pBytes, usage);
}

static void sBufferSend(D3D9Device* pDevice, GLuint name, UINT offset, UINT size, const void* pBytes)
{
    pDevice->Log("glNamedBufferSubData(%u, %u)", offset, size);
    glNamedBufferSubData(name, offset, size, pBytes);
}

static HRESULT sLockBuffer(D3D9BufferBase* pBuffer, UINT offset, UINT size, void** data, DWORD flags)
{
    UINT length = (UINT)pBuffer->mShadow.size();
    // Size 0 asks for everything from the offset on: a 100-byte buffer locked at 40 gives 60. The
    // min keeps the unsigned subtraction from wrapping when the offset lies past the end; the
    // check below then refuses that offset.
    if (size == 0)
        size = length - std::min(offset, length);
    // The offset is tested before length - offset is formed, so the subtraction can't wrap, and
    // comparing this way avoids the overflow that offset + size could have. A buffer takes one
    // lock at a time because it has a single set of lock fields.
    if (data == nullptr || pBuffer->mLocked || offset > length || size > length - offset)
        return D3DERR_INVALIDCALL;
    pBuffer->mLocked = true;
    // Discard counts only on a buffer made with dynamic usage; on others the flag is ignored and
    // the unlock updates the existing store.
    pBuffer->mDiscard = (flags & D3DLOCK_DISCARD) != 0 && (pBuffer->mUsage & D3DUSAGE_DYNAMIC) != 0;
    pBuffer->mLockOffset = offset;
    pBuffer->mLockSize = size;
    *data = pBuffer->mShadow.data() + offset;
    return D3D_OK;
}

// Only the locked range goes up. A discarding lock first gives the driver a fresh store rather
// than make it wait for draws in flight: the rest of the buffer is undefined, as on Direct3D.
static HRESULT sUnlockBuffer(D3D9Device* pDevice, D3D9BufferBase* pBuffer)
{
    // An unlock without a lock must stop here, since the range fields would still describe an
    // earlier lock and its bytes would be sent again.
    if (!pBuffer->mLocked)
        return D3DERR_INVALIDCALL;
    pBuffer->mLocked = false;
    pDevice->Log("Unlock(%s%u, %u)", pBuffer->mDiscard ? "discard, " : "", pBuffer->mLockOffset, pBuffer->mLockSize);
    if (pBuffer->mDiscard)
        sBufferStore(pDevice, pBuffer->mName, pBuffer->mShadow.size(), nullptr, GL_STREAM_DRAW);
    // A lock with size 0 at the very end of the buffer succeeds with an empty range, and then
    // there is nothing to send.
    if (pBuffer->mLockSize != 0)
        sBufferSend(pDevice, pBuffer->mName, pBuffer->mLockOffset, pBuffer->mLockSize,
                    pBuffer->mShadow.data() + pBuffer->mLockOffset);
    return D3D_OK;
}

static void sMakeBuffer(D3D9Device* pDevice, D3D9BufferBase* pBuffer, UINT length, DWORD usage, D3DPOOL pool)
{
    // The shadow gets its full size once and is not resized by lock or unlock, so the pointer from
    // a lock stays valid. It starts as zeros, while the GL store made below has undefined contents
    // until a range is sent.
    pBuffer->mShadow.assign(length, 0);
    pBuffer->mUsage = usage;
    pBuffer->mPool = pool;
    glCreateBuffers(1, &pBuffer->mName);
    sBufferStore(pDevice, pBuffer->mName, length, nullptr,
                 (usage & D3DUSAGE_DYNAMIC) != 0 ? GL_STREAM_DRAW : GL_STATIC_DRAW);
}

D3D9VertexBuffer::D3D9VertexBuffer(D3D9Device* pDevice, UINT length, DWORD usage, D3DPOOL pool) : D3D9Object(pDevice)
{
    // Sets mPool, which the destructor reads to count the same pool down again.
    sMakeBuffer(pDevice, this, length, usage, pool);
    pDevice->CountDefaultPoolObject(pool, 1);
}

D3D9VertexBuffer::~D3D9VertexBuffer()
{
    glDeleteBuffers(1, &mName);
    Device()->CountDefaultPoolObject(mPool, -1);
}

HRESULT D3D9VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    return sLockBuffer(this, offset, size, data, flags);
}

HRESULT D3D9VertexBuffer::Unlock()
{
    return sUnlockBuffer(Device(), this);
}

// Any format but INDEX32 is taken as 16-bit, which is exact because CreateIndexBuffer admits just
// the two index formats.
D3D9IndexBuffer::D3D9IndexBuffer(D3D9Device* pDevice, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : D3D9Object(pDevice), mIndexType(format == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT)
{
    sMakeBuffer(pDevice, this, length, usage, pool);
    pDevice->CountDefaultPoolObject(pool, 1);
}

D3D9IndexBuffer::~D3D9IndexBuffer()
{
    glDeleteBuffers(1, &mName);
    Device()->CountDefaultPoolObject(mPool, -1);
}

HRESULT D3D9IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    return sLockBuffer(this, offset, size, data, flags);
}

HRESULT D3D9IndexBuffer::Unlock()
{
    return sUnlockBuffer(Device(), this);
}

// ---- textures

static UINT sFullChain(UINT width, UINT height, UINT depth)
{
    // The chain halves the largest side, rounding down, until it reaches 1: 256 x 64 goes 256,
    // 128, 64 and on to 1, which makes 9 levels, and a largest side of 5 goes 5, 2, 1, which makes
    // 3.
    UINT largest = std::max({width, height, depth});
    UINT levels = 1;
    while (largest > 1)
    {
        largest >>= 1;
        levels++;
    }
    return levels;
}

// Answers for a format and usage alone, without sizes or pool. A null format, as D3D9FindFormat
// gives for an unlisted one, is simply not taken. Its rules must agree with those of
// sCheckTexture, or the device would offer formats that its makers refuse.
bool D3D9TakesTextureFormat(const D3D9Device* pDevice, const D3D9Format* pFormat, DWORD usage)
{
    if (pFormat == nullptr || pFormat->mFormat == D3DFMT_D16)
        return false;
    return pFormat->mBlockBytes == 0 || (pDevice->TakesBlockFormats() && (usage & D3DUSAGE_RENDERTARGET) == 0);
}

// Render targets take only the plain colour formats; compressed and depth formats are no textures.
// A driver without S3TC stores no blocks: the device does not offer their formats.
static HRESULT sCheckTexture(const D3D9Device* pDevice, const D3D9Format* pFormat, UINT width, UINT height,
                             UINT depth, UINT levels, DWORD usage, D3DPOOL pool)
{
    // This comes first because the tests below read through pFormat, and because an unsupported
    // format has its own error code, distinct from that of bad arguments.
    if (pFormat == nullptr || (pFormat->mBlockBytes != 0 && !pDevice->TakesBlockFormats()))
        return D3DERR_NOTAVAILABLE;
    bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Zero levels passes, as it asks for the full chain; more levels than the chain holds is
    // refused, for example 10 for a 256 x 256 texture, whose chain has 9.
    if (width == 0 || height == 0 || depth == 0 || levels > sFullChain(width, height, depth) ||
        pFormat->mFormat == D3DFMT_D16 || (renderTarget && (pool != D3DPOOL_DEFAULT || pFormat->mBlockBytes != 0)))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

static void sMakeTexture(D3D9TextureStore* pStore, GLenum target, const D3D9Format* pFormat, UINT width, UINT height,
                         UINT depth, UINT levels, DWORD usage, D3DPOOL pool)
{
    *pStore = D3D9TextureStore{target, 0, pFormat, width, height, depth, 0, usage, pool, {}};
    // The depth counts towards the chain only for a volume. From here on mLevels is the real
    // number of levels, never 0, and the lock functions check against it.
    pStore->mLevels = levels != 0 ? levels : sFullChain(width, height, target == GL_TEXTURE_3D ? depth : 1);
    glCreateTextures(target, 1, &pStore->mName);
    // The storage is immutable: its size, format and level count are fixed here, and later uploads
    // only replace texels. For a cube map the 2-D call allocates all six faces at once.
    if (target == GL_TEXTURE_3D)
        glTextureStorage3D(pStore->mName, (GLsizei)pStore->mLevels, pFormat->mInternal, width, height, depth);
    else
        glTextureStorage2D(pStore->mName, (GLsizei)pStore->mLevels, pFormat->mInternal, width, height);
    // A swizzle always names its alpha; GL_ZERO is 0, so the first entry cannot tell.
    if (pFormat->mSwizzle[3] != 0)
        glTextureParameteriv(pStore->mName, GL_TEXTURE_SWIZZLE_RGBA, pFormat->mSwizzle);
}

// Gives the caller a staging block for one face of one level and keeps it in mLocked until
// D3D9UnlockLevel uploads it. The texture's present texels are not read back: the block starts as
// zeros and goes up whole, so the caller has to fill the entire level.
HRESULT D3D9LockLevel(D3D9TextureStore* pStore, UINT face, UINT level, D3DLOCKED_RECT* locked)
{
    std::pair<UINT, UINT> key = {face, level};
    // Each pair of face and level can be locked once at a time, but different pairs may be locked
    // together, as each has its own block. Render targets can't be locked at all.
    if (locked == nullptr || level >= pStore->mLevels || (pStore->mUsage & D3DUSAGE_RENDERTARGET) != 0 ||
        pStore->mLocked.count(key) != 0)
        return D3DERR_INVALIDCALL;
    const D3D9Format& format = *pStore->mpFormat;
    int pitch = D3D9RowPitch(format, pStore->LevelWidth(level));
    std::vector<uint8_t>& staging = pStore->mLocked[key];
    // The cast widens the product to size_t before multiplying, so a large level does not overflow
    // int.
    staging.assign((size_t)pitch * D3D9RowCount(format, pStore->LevelHeight(level)), 0);
    *locked = D3DLOCKED_RECT{pitch, staging.data()};
    return D3D_OK;
}

// Face 0 of a 2-D texture; a cube's faces and a volume's slices are layers of the GL texture.
static void sUpload(const D3D9TextureStore& store, UINT layer, UINT layers, UINT level, const std::vector<uint8_t>& bytes)
{
    const D3D9Format& format = *store.mpFormat;
    GLsizei width = (GLsizei)store.LevelWidth(level);
    GLsizei height = (GLsizei)store.LevelHeight(level);
    // Cube maps and volumes go through the 3-D calls, with the layer as the z offset. Direct3D and
    // GL number the cube faces alike, +X, -X, +Y, -Y, +Z, -Z from 0, so a face index serves as a
    // layer unchanged. For a 2-D texture both layer arguments are ignored.
    bool layered = store.mTarget != GL_TEXTURE_2D;
    if (format.mBlockBytes != 0 && layered)
        glCompressedTextureSubImage3D(store.mName, (GLint)level, 0, 0, (GLint)layer, width, height, (GLsizei)layers,
                                      format.mInternal, (GLsizei)bytes.size(), bytes.data());
    else if (format.mBlockBytes != 0)
        glCompressedTextureSubImage2D(store.mName, (GLint)level, 0, 0, width, height, format.mInternal,
                                      (GLsizei)bytes.size(), bytes.data());
    else if (layered)
        glTextureSubImage3D(store.mName, (GLint)level, 0, 0, (GLint)layer, width, height, (GLsizei)layers,
                            format.mLayout, format.mType, bytes.data());
    else
        glTextureSubImage2D(store.mName, (GLint)level, 0, 0, width, height, format.mLayout, format.mType,
                            bytes.data());
}

HRESULT D3D9UnlockLevel(D3D9TextureStore* pStore, UINT face, UINT level)
{
    // A face or level that was never locked, or is out of range, has no entry and is refused here,
    // so the callers need no range checks of their own.
    auto found = pStore->mLocked.find({face, level});
    if (found == pStore->mLocked.end())
        return D3DERR_INVALIDCALL;
    // The upload must come before the erase, which frees the bytes that it reads.
    sUpload(*pStore, face, 1, level, found->second);
    pStore->mLocked.erase(found);
    return D3D_OK;
}

D3D9Texture2D::~D3D9Texture2D()
{
    glDeleteTextures(1, &mStore.mName);
    Device()->CountDefaultPoolObject(mStore.mPool, -1);
}

HRESULT D3D9Texture2D::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (surface == nullptr || level >= mStore.mLevels)
        return D3DERR_INVALIDCALL;
    // Each call makes a new surface, even for a level asked for before. It owns no pixels; it
    // names the texture and level that hold them.
    D3D9Surface* pSurface = new D3D9Surface(Device(), D3D9_SURFACE_TEXTURE_LEVEL, mStore.mpFormat->mFormat,
                                            mStore.LevelWidth(level), mStore.LevelHeight(level));
    pSurface->mpTexture = this;
    pSurface->mLevel = level;
    // The surface keeps its texture alive with this reference, which the surface's destructor
    // gives back. Without it, releasing the texture first would leave mpTexture dangling.
    AddRef();
    *surface = pSurface;
    return D3D_OK;
}

HRESULT D3D9Texture2D::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    // Only whole levels can be locked, so any rectangle is refused. A 2-D texture stores its locks
    // under face 0, and UnlockRect must use the same key.
    return rect != nullptr ? D3DERR_INVALIDCALL : D3D9LockLevel(&mStore, 0, level, locked);
}

HRESULT D3D9Texture2D::UnlockRect(UINT level)
{
    return D3D9UnlockLevel(&mStore, 0, level);
}

D3D9CubeTexture::~D3D9CubeTexture()
{
    glDeleteTextures(1, &mStore.mName);
    Device()->CountDefaultPoolObject(mStore.mPool, -1);
}

HRESULT D3D9CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    // The cast to unsigned turns a negative face into a large number, so one comparison covers
    // both ends of the range 0 to 5.
    if (rect != nullptr || (UINT)face > 5)
        return D3DERR_INVALIDCALL;
    return D3D9LockLevel(&mStore, (UINT)face, level, locked);
}

HRESULT D3D9CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
    return D3D9UnlockLevel(&mStore, (UINT)face, level);
}

D3D9VolumeTexture::~D3D9VolumeTexture()
{
    glDeleteTextures(1, &mStore.mName);
    Device()->CountDefaultPoolObject(mStore.mPool, -1);
}

HRESULT D3D9VolumeTexture::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc)
{
    if (desc == nullptr || level >= mStore.mLevels)
        return D3DERR_INVALIDCALL;
    *desc = D3DVOLUME_DESC{mStore.mpFormat->mFormat, mStore.mUsage, mStore.mPool, mStore.LevelWidth(level),
                           mStore.LevelHeight(level), mStore.LevelDepth(level)};
    return D3D_OK;
}

// Whole rows of whole slices: the box spans the level's width and height.
HRESULT D3D9VolumeTexture::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD)
{
    // mLockedBoxes holds the slice range of each locked level, and mStore.mLocked holds its bytes
    // under the key {0, level}. The two are filled and erased together, so testing one is enough.
    if (locked == nullptr || level >= mStore.mLevels || mLockedBoxes.count(level) != 0)
        return D3DERR_INVALIDCALL;
    UINT width = mStore.LevelWidth(level), height = mStore.LevelHeight(level), depth = mStore.LevelDepth(level);
    D3DBOX whole = {0, 0, width, height, 0, depth};
    D3DBOX span = box != nullptr ? *box : whole;
    // Back is exclusive, so a level 8 slices deep takes boxes up to Back = 8, and an empty box
    // with Front equal to Back is refused.
    if (span.Left != 0 || span.Top != 0 || span.Right != width || span.Bottom != height || span.Front >= span.Back ||
        span.Back > depth)
        return D3DERR_INVALIDCALL;
    const D3D9Format& format = *mStore.mpFormat;
    int rowPitch = D3D9RowPitch(format, width);
    int slicePitch = rowPitch * D3D9RowCount(format, height);
    std::vector<uint8_t>& staging = mStore.mLocked[{0, level}];
    // Holds only the slices of the box, so the pointer given out starts at slice Front, not slice
    // 0. A box from 2 to 5 gets three slices.
    staging.assign((size_t)slicePitch * (span.Back - span.Front), 0);
    mLockedBoxes[level] = span;
    *locked = D3DLOCKED_BOX{rowPitch, slicePitch, staging.data()};
    return D3D_OK;
}

HRESULT D3D9VolumeTexture::UnlockBox(UINT level)
{
    auto box = mLockedBoxes.find(level);
    if (box == mLockedBoxes.end())
        return D3DERR_INVALIDCALL;
    // The lock made this entry together with the box, so the lookup finds the staged bytes and
    // doesn't add an empty entry.
    std::vector<uint8_t>& staging = mStore.mLocked[{0, level}];
    // Sends the staged slices to their own place in depth: a box from 2 to 5 goes to layer 2 with
    // 3 layers, and the other slices keep their texels.
    sUpload(mStore, box->second.Front, box->second.Back - box->second.Front, level, staging);
    mStore.mLocked.erase({0, level});
    mLockedBoxes.erase(box);
    return D3D_OK;
}

// ---- surfaces

D3D9Surface::D3D9Surface(D3D9Device* pDevice, D3D9SurfaceKind kind, D3DFORMAT format, UINT width, UINT height,
                         bool holdsDevice)
    : D3D9Object(pDevice, holdsDevice), mKind(kind), mFormat(format), mWidth(width), mHeight(height)
{
    // A surface of the texture level kind falls through both branches: it allocates nothing, and
    // its maker fills in the texture and level afterwards.
    if (kind == D3D9_SURFACE_RENDERBUFFER)
    {
        glCreateRenderbuffers(1, &mRenderbuffer);
        // The format has to be one that kFormats lists, because the result of the lookup is used
        // directly.
        glNamedRenderbufferStorage(mRenderbuffer, D3D9FindFormat(format)->mInternal, (GLsizei)width, (GLsizei)height);
    }
    // Four bytes a pixel whatever the format, which fits the two formats that
    // CreateOffscreenPlainSurface accepts. LockRect and GetRenderTargetData count on the same
    // layout.
    if (kind == D3D9_SURFACE_SYSTEM_MEMORY)
        mMemory.assign((size_t)width * height * 4, 0);
}

D3D9Surface::~D3D9Surface()
{
    if (mRenderbuffer != 0)
        glDeleteRenderbuffers(1, &mRenderbuffer);
    // Gives back the reference taken in GetSurfaceLevel, which may destroy the texture if it was
    // the last.
    if (mpTexture != nullptr)
        mpTexture->Release();
}

HRESULT D3D9Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    if (locked == nullptr || rect != nullptr || mKind != D3D9_SURFACE_SYSTEM_MEMORY || mLocked)
        return D3DERR_INVALIDCALL;
    // The pointer leads straight into mMemory, with no staging copy, so the caller sees the
    // current pixels and UnlockRect has nothing to transfer.
    mLocked = true;
    *locked = D3DLOCKED_RECT{(int)mWidth * 4, mMemory.data()};
    return D3D_OK;
}

HRESULT D3D9Surface::UnlockRect()
{
    if (!mLocked)
        return D3DERR_INVALIDCALL;
    mLocked = false;
    return D3D_OK;
}

// ---- the device's makers

HRESULT D3D9Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                       HANDLE*)
{
    // The makers log before they check, so the call log also shows the calls that are refused.
    Log("CreateVertexBuffer(%u, 0x%x, %d)", length, usage, pool);
    if (buffer == nullptr || length == 0)
        return D3DERR_INVALIDCALL;
    *buffer = new D3D9VertexBuffer(this, length, usage, pool);
    return D3D_OK;
}

HRESULT D3D9Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    Log("CreateIndexBuffer(%u, 0x%x, %u, %d)", length, usage, (unsigned)format, pool);
    if (buffer == nullptr || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new D3D9IndexBuffer(this, length, usage & ~D3DUSAGE_DYNAMIC, format, pool);
    return D3D_OK;
}

HRESULT D3D9Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, HANDLE*)
{
    Log("CreateTexture(%u, %u, %u, 0x%x, %u, %d)", width, height, levels, usage, (unsigned)format, pool);
    const D3D9Format* pFormat = D3D9FindFormat(format);
    HRESULT result = sCheckTexture(this, pFormat, width, height, 1, levels, usage, pool);
    // A failure from sCheckTexture takes precedence, so an unsupported format is reported as such
    // even when the output pointer is null too.
    if (texture == nullptr || result < 0)
        return result < 0 ? result : D3DERR_INVALIDCALL;
    D3D9Texture2D* pTexture = new D3D9Texture2D(this);
    // A render target gets exactly one level whatever count was asked for, though the count still
    // had to pass the check above.
    sMakeTexture(&pTexture->mStore, GL_TEXTURE_2D, pFormat, width, height, 1,
                 (usage & D3DUSAGE_RENDERTARGET) != 0 ? 1 : levels, usage, pool);
    // Textures are counted here and not in their constructors, unlike buffers, while their
    // destructors count them down. A new way of making textures has to make this call as well.
    CountDefaultPoolObject(pool, 1);
    *texture = pTexture;
    return D3D_OK;
}

HRESULT D3D9Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture, HANDLE*)
{
    Log("CreateCubeTexture(%u, %u, 0x%x, %u, %d)", edgeLength, levels, usage, (unsigned)format, pool);
    const D3D9Format* pFormat = D3D9FindFormat(format);
    HRESULT result = sCheckTexture(this, pFormat, edgeLength, edgeLength, 1, levels, usage, pool);
    // Cube textures can't be render targets here, even with a format and pool that sCheckTexture
    // would accept for one.
    if (texture == nullptr || result < 0 || (usage & D3DUSAGE_RENDERTARGET) != 0)
        return result < 0 ? result : D3DERR_INVALIDCALL;
    D3D9CubeTexture* pTexture = new D3D9CubeTexture(this);
    sMakeTexture(&pTexture->mStore, GL_TEXTURE_CUBE_MAP, pFormat, edgeLength, edgeLength, 1, levels, usage, pool);
    CountDefaultPoolObject(pool, 1);
    *texture = pTexture;
    return D3D_OK;
}

HRESULT D3D9Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE*)
{
    Log("CreateVolumeTexture(%u, %u, %u, %u, 0x%x, %u, %d)", width, height, depth, levels, usage, (unsigned)format,
        pool);
    const D3D9Format* pFormat = D3D9FindFormat(format);
    // The real depth goes in, so a volume's level limit follows its largest side of the three: 16
    // x 16 x 64 may have 7 levels.
    HRESULT result = sCheckTexture(this, pFormat, width, height, depth, levels, usage, pool);
    if (texture == nullptr || result < 0 || (usage & D3DUSAGE_RENDERTARGET) != 0)
        return result < 0 ? result : D3DERR_INVALIDCALL;
    D3D9VolumeTexture* pTexture = new D3D9VolumeTexture(this);
    sMakeTexture(&pTexture->mStore, GL_TEXTURE_3D, pFormat, width, height, depth, levels, usage, pool);
    CountDefaultPoolObject(pool, 1);
    *texture = pTexture;
    return D3D_OK;
}

HRESULT D3D9Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, HANDLE*)
{
    Log("CreateOffscreenPlainSurface(%u, %u, %u, %d)", width, height, (unsigned)format, pool);
    // Only system memory and the two formats of four bytes with blue first are accepted, which is
    // what lets GetRenderTargetData read pixels straight into the surface.
    if (surface == nullptr || width == 0 || height == 0 || pool != D3DPOOL_SYSTEMMEM ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    *surface = new D3D9Surface(this, D3D9_SURFACE_SYSTEM_MEMORY, format, width, height);
    return D3D_OK;
}

// Both keep their top row first, so the rows come across as they are.
HRESULT D3D9Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface)
{
    Log("GetRenderTargetData()");
    D3D9Surface* pSource = static_cast<D3D9Surface*>(renderTarget);
    D3D9Surface* pDest = static_cast<D3D9Surface*>(destSurface);
    // The sizes must match exactly, as glReadPixels writes width x height x 4 bytes into the
    // destination without knowing how large it is: 640 x 480 needs 1,228,800.
    if (!D3D9IsColorTarget(pSource) || pDest == nullptr || pDest->mKind != D3D9_SURFACE_SYSTEM_MEMORY ||
        pDest->mWidth != pSource->mWidth || pDest->mHeight != pSource->mHeight)
        return D3DERR_INVALIDCALL;
    // A target's pixels live either in its own renderbuffer or in a level of its texture, and each
    // is attached by a different call.
    if (pSource->mKind == D3D9_SURFACE_RENDERBUFFER)
        glNamedFramebufferRenderbuffer(mReadFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pSource->mRenderbuffer);
    else
        glNamedFramebufferTexture(mReadFramebuffer, GL_COLOR_ATTACHMENT0, pSource->mpTexture->mStore.mName,
                                  (GLint)pSource->mLevel);
    // glReadPixels reads from the bound read framebuffer, so this binding is needed even though
    // the attachment calls work by name. It is still bound on return.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFramebuffer);
    glReadPixels(0, 0, (GLsizei)pSource->mWidth, (GLsizei)pSource->mHeight, GL_BGRA, GL_UNSIGNED_BYTE,
                 pDest->mMemory.data());
    return D3D_OK;
}
