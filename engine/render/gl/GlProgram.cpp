// GLSL programs and the renderer's shader sources.
#include "engine/render/gl/GlProgram.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::gl {
namespace {

// Compiles one stage and returns its shader object, which the caller must delete, or 0 after
// logging the compiler's message under `name`.
GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
#ifdef LANEHOP_GLES
  // Declared at function level, not in a block, because `source` points into it until
  // glShaderSource has copied the text.
  const std::string es = EsShaderSource(source);
  source = es.c_str();
#endif
  // The null lengths mean the source is read up to its terminating zero.
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer message is cut to fit by GL, which also terminates it; the zeroed buffer reads as
    // empty if GL writes nothing.
    char text[2048] = {};
    glGetShaderInfoLog(s, sizeof text, nullptr, text);
    Log::Error(std::string("Shader ") + name + " does not compile: " + text);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Swaps the version line only when the source starts with exactly that text; other sources come
// back unchanged. The raw strings below therefore open with #version straight after the
// parenthesis, as a line break before it would prevent the match. The lit bodies carry no version
// line, so one has to be put in front, before their defines.
std::string EsShaderSource(std::string_view source) {
  const std::string_view desktop = kDesktopShaderVersion;
  std::string es(source);
  if (es.starts_with(desktop)) es.replace(0, desktop.size(), kEsShaderHeader);
  return es;
}

// Needs the context the program was built in to be current.
GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

// Compiles both stages, links them, and stores the program in id_ only once the link has
// succeeded, so a failed build leaves id_ as it was. A context must be current.
bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Checked after both have compiled, so one run logs the errors of both stages. If only one
  // failed, the other still has to be deleted.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL keeps an attached shader until its program goes, so these deletes only drop our hold on
  // them. Done before the link check, they serve both ways out.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(p, sizeof text, nullptr, text);
    Log::Error(std::string("Shader ") + name + " does not link: " + text);
    // The shaders go with the program here, as they are already marked for deletion.
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

namespace shaders {

// Mesh vertices (0-3) and per-instance placement and tint (4-8).
#define LANEHOP_MESH_INPUTS                   \
  "layout(location = 0) in vec3 aPosition;\n" \
  "layout(location = 1) in vec3 aNormal;\n"   \
  "layout(location = 2) in vec4 aColor;\n"    \
  "layout(location = 3) in vec2 aUv;\n"       \
  "layout(location = 4) in vec4 aModel0;\n"   \
  "layout(location = 5) in vec4 aModel1;\n"   \
  "layout(location = 6) in vec4 aModel2;\n"   \
  "layout(location = 7) in vec4 aModel3;\n"   \
  "layout(location = 8) in vec4 aTint;\n"

// The lit look, one program per variant: TEXTURED, SHADOWED (WIDE_FILTER: 3x3
// taps) and CATCHER are defined before the body as a variant needs them, so a
// fragment runs only the work its batch needs (a software rasteriser runs
// every branch of a shader under a mask). The faces of the meshes are flat, so
// light and paint are worked out per vertex; a fragment adds the shadow only.
const char* kLitVertexBody = LANEHOP_MESH_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uColor;
uniform vec4 uRedChannelColor;
uniform int uHasRedChannel;
uniform vec4 uEmission;
uniform vec3 uToLight;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform float uShadowStrength;
uniform int uUnlit;
uniform int uMotion;  // the material's SurfaceMotion: 0 still, 1 shimmer, 2 flow
uniform float uTime;  // game seconds, wrapped so that the waves keep their precision
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWED
out vec3 vShadowCoord;  // in the shadow map: uv and the biased depth
#endif
#ifdef CATCHER
out float vCatch;  // the share of the light a full shadow takes here
#else
out vec4 vLit;     // the colour fully lit, alpha
#ifdef SHADOWED
out vec3 vShade;  // what a full shadow takes from it
#endif
#endif

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose up to a positive factor: cofactors, signed by the determinant.
  vec3 m0 = model[0].xyz, m1 = model[1].xyz, m2 = model[2].xyz;
  vec3 c0 = cross(m1, m2);
  mat3 cofactors = mat3(c0, cross(m2, m0), cross(m0, m1));
  vec3 n = normalize(cofactors * aNormal) * (dot(m0, c0) < 0.0 ? -1.0 : 1.0);
  float diffuse = max(dot(n, uToLight), 0.0);
  // A moving surface, from the world place alone: neighbouring cells share their
  // corners' waves, and the waves are broad enough to read across a cell's four.
  float wave = 0.0;
  if (uMotion == 1) {
    wave = sin(world.x * 0.9 + uTime * 1.1) * sin(world.z * 1.3 - uTime * 0.7) * max(n.y, 0.0);
  } else if (uMotion == 2) {
    wave = sin(world.x * 0.7 + world.z * 1.9 - uTime * 1.6) * 0.6 + sin(world.x * 1.9 - world.z * 0.8 + uTime * 0.9) * 0.4;
  }
  gl_Position = uViewProjection * world;
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef SHADOWED
  vec4 l = uLightViewProjection * world;  // orthographic: w is 1
  vShadowCoord = l.xyz * 0.5 + 0.5 - vec3(0.0, 0.0, 0.0015);
#endif
#ifdef CATCHER
  // As opaque as the share of the light that the shadow takes from a lit surface here.
  float sunLight = diffuse * dot(uLightColor.rgb, vec3(0.333));
  float total = sunLight + dot(uAmbient.rgb, vec3(0.333));
  vCatch = uShadowStrength * sunLight / max(total, 0.001);
#else
  vec4 base = aColor * aTint;
  // Pure red paint takes the material's red-channel colour, scaled by its red.
  if (uHasRedChannel != 0 && base.g < 0.01 && base.b < 0.01) base.rgb = uRedChannelColor.rgb * base.r;
  base *= uColor;
  if (uMotion == 1) base.rgb *= 1.0 + 0.14 * wave;
  vec3 sun = uUnlit != 0 ? vec3(0.0) : base.rgb * uLightColor.rgb * diffuse;
  vec3 lit = uUnlit != 0 ? base.rgb : base.rgb * uAmbient.rgb + sun;
#ifndef TEXTURED
  lit += uEmission.rgb;
#endif
  // Flowing rock: darker troughs, and crests that glow towards yellow-white.
  if (uMotion == 2) lit = mix(lit * (0.8 + 0.25 * wave), vec3(1.0, 0.86, 0.42), smoothstep(0.45, 1.0, wave) * 0.7);
  vLit = vec4(lit, base.a);
#ifdef SHADOWED
  vShade = sun * uShadowStrength;
#endif
#endif
}
)";

// Must be built with the same defines as kLitVertexBody, since its inputs are that body's outputs.
// Lit() is the share of light that gets through, and the rest of vShade is subtracted: if vShade
// is 0.3 and Lit() gives one third, 0.2 is taken away. The texture multiplies the shaded colour
// and emission comes after it, so the texture does not dim the glow; without TEXTURED the vertex
// stage has already added emission. A catcher darkens by blending black over what is behind it,
// and drops fragments too faint to show.
const char* kLitFragmentBody = R"(
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // one texel of the shadow map, in uv
uniform sampler2D uTexture;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef SHADOWED
in vec3 vShadowCoord;
#endif
#ifdef CATCHER
in float vCatch;
#else
in vec4 vLit;
#ifdef SHADOWED
in vec3 vShade;
#endif
#endif
out vec4 fragColor;

#ifdef SHADOWED
// 1 in the light, 0 in full shadow; lit outside the map.
float Lit() {
  vec3 p = vShadowCoord;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#ifdef WIDE_FILTER
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.5, p.z));
  return sum / 9.0;
#else
  return texture(uShadowMap, p);
#endif
}
#endif

void main() {
#ifdef CATCHER
  // Black, as opaque as the share of light the shadow takes from a lit surface here.
  float shade = (1.0 - Lit()) * vCatch;
  if (shade < 0.004) discard;
  fragColor = vec4(0.0, 0.0, 0.0, shade * uColor.a);
#else
  vec4 color = vLit;
#ifdef SHADOWED
  color.rgb -= vShade * (1.0 - Lit());
#endif
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
  color.rgb += uEmission.rgb;
#endif
  fragColor = color;
#endif
}
)";

// Draws depth from the light's view, from the same attribute locations as the lit vertex body, so
// the same mesh and instance buffers fit both. The transform must stay equal to the lit body's
// uLightViewProjection * world: the lit pass looks up this depth at the place it computes itself,
// less a bias of 0.0015, and any difference beyond that would show as false shadows or gaps. The
// macro joins the string literals around it and is undefined after the last shader.
const char* kShadowVertex = "#version 330 core\n" LANEHOP_MESH_INPUTS R"(
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Writes no colour, as the depth comes from rasterising alone. It still has to exist, because
// Build links two stages and ES does not link a program without a fragment shader.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Sprites: a unit quad placed by a model matrix, its corners and uvs as uniforms.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;  // 0..1
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uQuad;    // min x, min y, max x, max y in object space
uniform vec4 uUvRect;  // u0, v0, u1, v1
out vec2 vUv;
out vec4 vTint;
void main() {
  vec2 p = mix(uQuad.xy, uQuad.zw, aCorner);
  vTint = vec4(1.0);
  vUv = mix(uUvRect.xy, uUvRect.zw, aCorner);
  gl_Position = uViewProjection * uModel * vec4(p, 0.0, 1.0);
}
)";

// Its inputs match the outputs of both the sprite and the billboard vertex shaders. uColor tints
// the whole draw and vTint one instance; the sprite shader passes white, so only uColor counts
// there. Alphas multiply: a texel of 0.5 under a colour of 0.5 gives 0.25. The limit of 0.004 lies
// just above 1/255, so fragments that would round to almost nothing are dropped and leave no depth
// behind either.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * uColor * vTint;
  if (fragColor.a < 0.004) discard;
}
)";

// Camera-facing particle quads: per instance a centre and size (4) and a colour (8).
const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 aCenterSize;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vTint;
void main() {
  vec2 c = aCorner - 0.5;
  vec3 p = aCenterSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * aCenterSize.w;
  vUv = aCorner;
  vTint = aTint;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// A triangle covering the viewport.
const char* kVignetteVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The dark border: none inside radius 1 - intensity (1 reaches the corners),
// full after a fade of `smoothness`; an intensity of 1 leaves the middle clear
// and turns the corners fully to the vignette's colour.
const char* kVignetteFragment = R"(#version 330 core
in vec2 vUv;
uniform float uIntensity;
uniform float uSmoothness;
uniform vec4 uColor;
uniform vec2 uCenter;
out vec4 fragColor;
void main() {
  float r = length((vUv - uCenter) * 2.0) / 1.41421356;
  float start = 1.0 - uIntensity;
  float a = clamp((r - start) / max(uSmoothness, 0.001), 0.0, 1.0) * step(0.001, uIntensity);
  fragColor = vec4(uColor.rgb, a * uColor.a);
}
)";

// UI quads in pixels (origin lower left), textured and tinted per vertex.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uMode 0: RGBA texture; 1: a glyph atlas (alpha in the red channel).
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
#ifdef GL_ES
  // ES has no bias on the texture: the glyph atlas's finer level is asked for here.
  vec4 t = texture(uTexture, vUv, uMode == 1 ? -1.0 : 0.0);
#else
  vec4 t = texture(uTexture, vUv);
#endif
  fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

#undef LANEHOP_MESH_INPUTS

}  // namespace shaders
}  // namespace engine::gl
