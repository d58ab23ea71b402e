/*
 * Keeps the device's colour target, depth surface and viewport, and passes each change on to
 * OpenGL at once. The setters check their argument, swap the held reference, and then
 * AttachTargets builds both attachments of the draw framebuffer from the stored pointers. Those
 * pointers must therefore be updated before AttachTargets runs, and the colour pointer must not be
 * null by then, as it is dereferenced unchecked. A new colour target also resets the viewport; a
 * new depth surface leaves it alone.
 */
#include "D3D9Local.h"

// Render targets, depth surfaces and the viewport.

bool D3D9IsColorTarget(const D3D9Surface* pSurface)
{
    if (pSurface == nullptr || pSurface->mFormat == D3DFMT_D16)
        return false;
    return pSurface->mKind == D3D9_SURFACE_RENDERBUFFER ||
           (pSurface->mKind == D3D9_SURFACE_TEXTURE_LEVEL &&
            (pSurface->mpTexture->mStore.mUsage & D3DUSAGE_RENDERTARGET) != 0);
}

static void sHold(D3D9Surface** ppHeld, D3D9Surface* pSurface)
{
    // The new surface gains its reference before the old one loses its own, so storing the surface
    // already held cannot drop its count to zero in between. SetRenderTarget depends on this when
    // it passes mpDepthStencil back in.
    if (pSurface != nullptr)
        pSurface->AddRef();
    if (*ppHeld != nullptr)
        (*ppHeld)->Release();
    *ppHeld = pSurface;
}

void D3D9Device::AttachTargets()
{
    D3D9Surface* pColor = mpRenderTarget;
    if (pColor->mKind == D3D9_SURFACE_RENDERBUFFER)
        glNamedFramebufferRenderbuffer(mDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pColor->mRenderbuffer);
    else
        glNamedFramebufferTexture(mDrawFramebuffer, GL_COLOR_ATTACHMENT0, pColor->mpTexture->mStore.mName,
                                  (GLint)pColor->mLevel);
    // Without a depth surface the name 0 detaches the previous one, which would otherwise stay
    // attached.
    glNamedFramebufferRenderbuffer(mDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                   mpDepthStencil != nullptr ? mpDepthStencil->mRenderbuffer : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mDrawFramebuffer);
}

// A new colour target brings a viewport over all of it.
void D3D9Device::UseTargets(D3D9Surface* pColor, D3D9Surface* pDepth)
{
    sHold(&mpRenderTarget, pColor);
    sHold(&mpDepthStencil, pDepth);
    AttachTargets();
    // The depth range returns to 0..1 too, so a custom viewport has to be set again after a target
    // change.
    UseViewport(D3DVIEWPORT9{0, 0, pColor->mWidth, pColor->mHeight, 0.0f, 1.0f});
}

HRESULT D3D9Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    Log("GetRenderTarget(%u)", index);
    if (index != 0 || surface == nullptr)
        return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and has to release it.
    mpRenderTarget->AddRef();
    *surface = mpRenderTarget;
    return D3D_OK;
}

HRESULT D3D9Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    Log("SetRenderTarget(%u, %s)", index, surface == mpBackBuffer ? "back buffer" : "surface");
    D3D9Surface* pSurface = static_cast<D3D9Surface*>(surface);
    if (index != 0 || !D3D9IsColorTarget(pSurface))
        return D3DERR_INVALIDCALL;
    UseTargets(pSurface, mpDepthStencil);
    return D3D_OK;
}

HRESULT D3D9Device::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    Log("GetDepthStencilSurface()");
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = mpDepthStencil;
    // The output is already null here, so a caller that ignores the result does not read a stale
    // pointer.
    if (mpDepthStencil == nullptr)
        return D3DERR_NOTFOUND;
    mpDepthStencil->AddRef();
    return D3D_OK;
}

HRESULT D3D9Device::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    Log("SetDepthStencilSurface(%s)", surface != nullptr ? "surface" : "null");
    D3D9Surface* pSurface = static_cast<D3D9Surface*>(surface);
    // Null passes this test and unbinds the depth surface.
    if (pSurface != nullptr && pSurface->mFormat != D3DFMT_D16)
        return D3DERR_INVALIDCALL;
    sHold(&mpDepthStencil, pSurface);
    AttachTargets();
    return D3D_OK;
}

// The vertex stage's pixel-centre terms follow the viewport's size.
void D3D9Device::UseViewport(const D3DVIEWPORT9& viewport)
{
    mViewport = viewport;
    glViewport((GLint)viewport.X, (GLint)viewport.Y, (GLsizei)viewport.Width, (GLsizei)viewport.Height);
    glDepthRangef(viewport.MinZ, viewport.MaxZ);
    // Clip space is 2 wide, so 1/width is half a pixel: 640 by 480 gives 0.0015625 and about
    // 0.00208. Neither size may be zero.
    const float terms[4] = {1.0f / (float)viewport.Width, 1.0f / (float)viewport.Height, 0.0f, 0.0f};
    glNamedBufferSubData(mRasterBuffer, 0, sizeof(terms), terms);
}

// The viewport must lie inside the target, as Direct3D requires.
HRESULT D3D9Device::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    Log("SetViewport(%u, %u, %u, %u)", viewport->X, viewport->Y, viewport->Width, viewport->Height);
    bool inside = viewport->Width != 0 && viewport->Height != 0 && viewport->X + viewport->Width <= mpRenderTarget->mWidth &&
                  viewport->Y + viewport->Height <= mpRenderTarget->mHeight && viewport->MinZ >= 0.0f &&
                  viewport->MaxZ <= 1.0f && viewport->MinZ <= viewport->MaxZ;
    if (!inside)
        return D3DERR_INVALIDCALL;
    UseViewport(*viewport);
    return D3D_OK;
}
