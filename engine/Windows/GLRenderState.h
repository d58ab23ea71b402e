// Material render states on OpenGL: the Material table's values are Direct3D 9 numbers, turned
// into GL values when a material state is built, and applied through the state cache per draw.
#pragma once

#include <GL/glew.h>

struct AttribMap;
struct MaterialFunctionalRenderState;

// Material value to GL value; an unknown value is an assertion.
GLenum GLWrapModeFromDx(int value);
GLenum GLBlendModeFromDx(int value);
GLenum GLBlendEquationFromDx(int value);
GLenum GLCompareModeFromDx(int value);
GLenum GLFillModeFromDx(int value);

// Rewrites the item's values into GL's; false drops the item (logged when the material asked
// for something GL cannot do here).
bool GLRenderStateSpecialValueFromConstant(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem);
// Applies kept items in list order; a tag the translation never keeps is an assertion.
void GLSetFunctionRenderState(const MaterialFunctionalRenderState* pItems, int count);
