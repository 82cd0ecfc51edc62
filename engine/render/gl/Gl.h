#pragma once
// The OpenGL API the drawing uses: desktop OpenGL 3.3 core through libepoxy,
// or OpenGL ES 3.0 (WebGL 2) in a browser. Shaders are written in GLSL 3.30;
// on ES their version line is swapped for kEsShaderHeader, the only change they need.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define LANEHOP_GLES 1
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The version line every shader source starts with.
inline constexpr char kDesktopShaderVersion[] = "#version 330 core\n";
// ES has no default precision for floats in fragment shaders, nor for shadow samplers.
inline constexpr char kEsShaderHeader[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";

}  // namespace engine::gl
