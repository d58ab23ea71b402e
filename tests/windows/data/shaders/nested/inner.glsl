inner 1
	#include "deep.glsl"
inner 2
