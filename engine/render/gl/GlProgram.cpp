// GLSL programs and the renderer's shader sources.
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine::gl {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetShaderInfoLog(s, sizeof text, nullptr, text);
    Log::Error(std::string("Shader ") + name + " does not compile: " + text);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(p, sizeof text, nullptr, text);
    Log::Error(std::string("Shader ") + name + " does not link: " + text);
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

const char* kLitVertex = "#version 330 core\n" LANEHOP_MESH_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLightSpace;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
  vColor = aColor * aTint;
  vUv = aUv;
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform vec4 uRedChannelColor;
uniform int uHasRedChannel;
uniform vec4 uEmission;
uniform vec3 uToLight;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform float uShadowStrength;
uniform int uReceiveShadows;
uniform int uShadowTaps;
uniform int uUnlit;
uniform int uShadowCatcher;
uniform int uUseTexture;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
out vec4 fragColor;

float Lit() {
  if (uReceiveShadows == 0 || uShadowTaps == 0) return 1.0;
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = 0.0015;
  if (uShadowTaps == 1) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  int r = uShadowTaps == 2 ? 0 : 1;
  float sum = 0.0;
  float n = 0.0;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, p.z - bias));
      n += 1.0;
    }
  return sum / n;
}

void main() {
  if (uShadowCatcher != 0) {
    // Black, as opaque as the share of light the shadow takes from a lit surface here.
    float sunLight = max(dot(normalize(vNormal), uToLight), 0.0) * dot(uLightColor.rgb, vec3(0.333));
    float total = sunLight + dot(uAmbient.rgb, vec3(0.333));
    float shade = (1.0 - Lit()) * uShadowStrength * sunLight / max(total, 0.001);
    if (shade < 0.004) discard;
    fragColor = vec4(0.0, 0.0, 0.0, shade * uColor.a);
    return;
  }
  vec4 base = vColor;
  // Pure red paint takes the material's red-channel colour, scaled by its red.
  if (uHasRedChannel != 0 && base.g < 0.01 && base.b < 0.01) base.rgb = uRedChannelColor.rgb * base.r;
  base *= uColor;
  if (uUseTexture != 0) base *= texture(uTexture, vUv);
  vec3 color = base.rgb;
  if (uUnlit == 0) {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    float light = mix(1.0, Lit(), uShadowStrength);
    color = base.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse * light);
  }
  fragColor = vec4(color + uEmission.rgb, base.a);
}
)";

const char* kShadowVertex = "#version 330 core\n" LANEHOP_MESH_INPUTS R"(
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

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
  vec4 t = texture(uTexture, vUv);
  fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

#undef LANEHOP_MESH_INPUTS

}  // namespace shaders
}  // namespace engine::gl
