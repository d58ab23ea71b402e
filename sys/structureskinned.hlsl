// The structure shader skinned through gBones (Direct3D 9 only).
#define SKINNED
#include "structure.hlsl"
