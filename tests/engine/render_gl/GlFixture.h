#pragma once
// An offscreen GL context shared by a test suite, a renderer, and pixel
// helpers. Without any GL context at all the tests skip, saying why.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/TestWorld.h"

namespace gl_testing {

struct Rgba {
  int r, g, b, a;
};

class GlTest : public testing_support::WorldTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite() {
    if (!context_ && reason_.empty()) {
      context_ = engine::gl::OffscreenContext::Create(kWidth, kHeight, reason_).release();
    }
  }
  // The context lives until the process ends: closing it unloads the GL
  // driver, whose own allocations would then read as leaks of unknown origin.
  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no OpenGL context can be made here: " << reason_;
    context_->MakeCurrent();
    World().screen.SetSize(kWidth, kHeight);
    renderer_ = std::make_unique<engine::gl::GlRenderer>();
    ASSERT_TRUE(renderer_->Ok());
  }
  void TearDown() override {
    renderer_.reset();
    WorldTest::TearDown();
  }

  // One frame of the world, drawn and read back.
  void Draw() {
    World().RunFrames(1);
    renderer_->Render(World(), kWidth, kHeight);
    ReadBack();
  }
  // Reads what was drawn into the pixels At() looks at.
  void ReadBack() { context_->ReadPixels(pixels_); }
  // A pixel, x from the left and y from the bottom, as the viewports count.
  Rgba At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }
  static int Brightness(Rgba p) { return p.r + p.g + p.b; }

  engine::Camera& MakeCamera(engine::Rect rect, engine::Color background, engine::Vec3 position = {0, 0, -5}) {
    engine::SceneObject& o = World().CreateObject("Camera");
    o.transform.SetPosition(position);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.rect = rect;
    camera.backgroundColor = background;
    return camera;
  }
  engine::SceneObject& MakeBox(engine::Vec3 position, std::shared_ptr<engine::Material> material,
                               engine::Vec3 size = {1, 1, 1}) {
    engine::SceneObject& o = World().CreateObject("Box");
    o.transform.SetPosition(position);
    o.AddComponent<engine::MeshHolder>(engine::MeshBuilder().Box({0, 0, 0}, size, engine::Color::White()).Build("Box"));
    o.AddComponent<engine::MeshRenderer>(std::move(material));
    return o;
  }

  engine::gl::GlRenderer& Renderer() { return *renderer_; }
  // A renderer made afresh, as a screenshot makes one to draw a single frame.
  void ResetRenderer() {
    renderer_.reset();
    renderer_ = std::make_unique<engine::gl::GlRenderer>();
  }
  static engine::gl::OffscreenContext* Context() { return context_; }

 private:
  static inline engine::gl::OffscreenContext* context_ = nullptr;
  static inline std::string reason_;
  std::unique_ptr<engine::gl::GlRenderer> renderer_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace gl_testing
