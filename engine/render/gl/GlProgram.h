#pragma once
// A linked GLSL program with its uniform locations looked up once (internal).

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

// A GLSL 3.30 source as OpenGL ES 3.0 (WebGL 2) takes it: the version line
// and the precisions swapped in (what the ES build compiles).
std::string EsShaderSource(std::string_view source);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the compiler's words in the log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool Ok() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

inline void SetUniform(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }
inline void SetUniform(GLint at, Vec4 v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
inline void SetUniform(GLint at, Color c) { glUniform4f(at, c.r, c.g, c.b, c.a); }
inline void SetUniform(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }
inline void SetUniform(GLint at, Vec2 v) { glUniform2f(at, v.x, v.y); }
inline void SetUniform(GLint at, float v) { glUniform1f(at, v); }
inline void SetUniform(GLint at, int v) { glUniform1i(at, v); }

// The shader sources of the renderer.
namespace shaders {
// Bodies without the #version line: LitPrograms puts it and the variant's defines first.
extern const char* kLitVertexBody;
extern const char* kLitFragmentBody;
extern const char* kShadowVertex;
extern const char* kShadowFragment;
extern const char* kSpriteVertex;
extern const char* kSpriteFragment;
extern const char* kBillboardVertex;
extern const char* kVignetteVertex;
extern const char* kVignetteFragment;
extern const char* kUiVertex;
extern const char* kUiFragment;
}  // namespace shaders

}  // namespace engine::gl
