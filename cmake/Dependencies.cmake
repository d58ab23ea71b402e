# Debian packages the tree links against (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
# The HLSL compiler of the Direct3D stand-in: glslang's front end, then SPIRV-Cross to GLSL.
find_package(Threads REQUIRED)
find_package(glslang CONFIG REQUIRED)
pkg_check_modules(SPIRV_CROSS REQUIRED IMPORTED_TARGET spirv-cross-c-shared)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
find_package(ZLIB REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The GDI stand-in's glyphs: faces found by fontconfig, rasterised by FreeType.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The D3DX stand-in's text meshes fill glyph outlines with GLU's tessellator.
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
# The developer tools' windows: Dear ImGui and its OpenGL 3 renderer (a static library).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The window's size in full screen is read back from the X server; tests read its pixels too.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
if(GORB_TESTS)
  find_package(GTest REQUIRED)
  find_package(glm REQUIRED)          # header-only reference of the camera tests
endif()
if(GORB_BENCH)
  find_package(benchmark REQUIRED)
  # Only a baseline of the container benchmarks; they leave it out when it is missing.
  find_package(absl QUIET)
  find_package(glm REQUIRED)          # header-only baseline of the math benchmarks
  # Only a baseline of the text-definition benchmarks; they leave it out when it is missing.
  find_package(pugixml QUIET)
  # Only the baseline of the physics benchmarks; they leave it out when it is missing.
  find_package(box2d CONFIG QUIET)
endif()
