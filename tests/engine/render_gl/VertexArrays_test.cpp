// Every vertex array the drawing makes is complete: each attribute it
// switches on reads from a buffer. Desktop drivers forgive an attribute with
// no buffer behind it; strict ones (WebGL among them) refuse every draw made
// with that vertex array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/Gl.h"
#include "engine/ui/Ui.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;

namespace {

// "vertex array N: attribute A" for each attribute switched on with no buffer.
std::vector<std::string> AttributesWithoutBuffer() {
  std::vector<std::string> bare;
  GLint count = 0;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
  for (GLuint vao = 1; vao < 4096; ++vao) {
    if (!glIsVertexArray(vao)) continue;
    glBindVertexArray(vao);
    for (GLint a = 0; a < count; ++a) {
      GLint on = 0, buffer = 0;
      glGetVertexAttribiv(static_cast<GLuint>(a), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
      glGetVertexAttribiv(static_cast<GLuint>(a), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
      if (on && !buffer) bare.push_back("vertex array " + std::to_string(vao) + ": attribute " + std::to_string(a));
    }
  }
  glBindVertexArray(0);
  return bare;
}

// Checked after each frame: a vertex array may be completed later by a draw
// that came after one made with it incomplete.
TEST_F(GlTest, EveryAttributeSwitchedOnReadsABuffer) {
  MakeCamera({0, 0, 1, 1}, {0.3f, 0.5f, 0.7f, 1});
  MakeBox({-1, 0, 0}, Material::Make("Box"));
  SceneObject& s = World().CreateObject("Sprite");
  s.transform.SetPosition({0, -1, 0});
  s.AddComponent<SpriteRenderer>(std::make_shared<Sprite>(Texture::Solid(Color::White()), 1.0f));
  SceneObject& canvas = World().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& label = World().CreateObject("Label", &canvas.transform);
  label.AddComponent<RectTransform>().sizeDelta = {200, 40};
  label.AddComponent<TextLabel>().SetText("Play");
  SceneObject& image = World().CreateObject("Image", &canvas.transform);
  image.AddComponent<RectTransform>().sizeDelta = {60, 60};
  image.AddComponent<Image>();
  auto addParticles = [&] {
    SceneObject& p = World().CreateObject("Particles");
    p.transform.SetPosition({1.5f, 1, 0});
    auto& particles = p.AddComponent<ParticleSystem>();
    particles.emission.rateOverTime = 0;
    particles.emission.burstCount = 1;
    particles.startSpeed = 0;
    particles.startLifetime = 100;
    p.AddComponent<ParticleSystemRenderer>();
  };

  for (const char* frame : {"meshes, a sprite and the UI", "particles added"}) {
    if (std::string(frame) == "particles added") addParticles();
    Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << frame;
    const std::vector<std::string> bare = AttributesWithoutBuffer();
    EXPECT_TRUE(bare.empty()) << frame << ": " << bare.size() << " attributes without a buffer, first " << bare.front();
  }
}

}  // namespace
