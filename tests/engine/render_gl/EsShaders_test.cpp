// Every shader of the renderer compiles and links as OpenGL ES 3.0 (WebGL 2)
// takes it, here on the desktop driver, which accepts ES 3.0 shaders too: a
// construct ES refuses (an int where a float belongs, a missing precision)
// shows without a browser.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/LitPrograms.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using namespace engine::gl;
using gl_testing::GlTest;

namespace {

TEST_F(GlTest, EveryShaderBuildsAsOpenGlEs) {
  const std::string lit =
      std::string(kDesktopShaderVersion) + "#define TEXTURED\n#define SHADOWED\n#define WIDE_FILTER\n";
  const std::string litVertex = lit + shaders::kLitVertexBody, litFragment = lit + shaders::kLitFragmentBody;
  const std::string catcher = std::string(kDesktopShaderVersion) + "#define SHADOWED\n#define CATCHER\n";
  const std::string catcherVertex = catcher + shaders::kLitVertexBody;
  const std::string catcherFragment = catcher + shaders::kLitFragmentBody;
  struct Pair {
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  const Pair programs[] = {
      {"lit", litVertex.c_str(), litFragment.c_str()},
      {"catcher", catcherVertex.c_str(), catcherFragment.c_str()},
      {"shadow", shaders::kShadowVertex, shaders::kShadowFragment},
      {"sprite", shaders::kSpriteVertex, shaders::kSpriteFragment},
      {"billboard", shaders::kBillboardVertex, shaders::kSpriteFragment},
      {"vignette", shaders::kVignetteVertex, shaders::kVignetteFragment},
      {"ui", shaders::kUiVertex, shaders::kUiFragment},
  };
  for (const Pair& p : programs) {
    const std::string vertex = EsShaderSource(p.vertex), fragment = EsShaderSource(p.fragment);
    ASSERT_EQ(vertex.rfind("#version 300 es\n", 0), 0u) << p.name;
    ASSERT_EQ(fragment.rfind("#version 300 es\n", 0), 0u) << p.name;
    GlProgram program;
    EXPECT_TRUE(program.Build(p.name, vertex.c_str(), fragment.c_str())) << p.name;
  }
}

}  // namespace
