// Material set-up on OpenGL: the program, its uniforms (special ones from the draw context, the
// rest from the material's values), textures with their sampler states, and functional states.
#pragma once

#include "render/GraphicsInterface.h"

#include <GL/glew.h>

struct MaterialRenderState;

// The rest of GraphicsMaterialSetup once the shader's program is known.
void GLMaterialSetupProgram(GraphicsHandle program, const MaterialSetupParams* pContext);
bool GLGraphicsSetSpecialRenderState(const MaterialRenderState* pItem, const MaterialSetupParams* pContext);
void GLGraphicsSetGenericRenderState(const MaterialRenderState* pItem, const MaterialSetupParams* pContext);
// A texture on a unit for a sampler uniform, with the material's sampler states of that unit.
void GLSetTextureUniform(GraphicsHandle texture, int unit, GLint location, const MaterialState* pMaterialState);
