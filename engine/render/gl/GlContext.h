#pragma once
// OpenGL contexts: the attributes every lanehop context asks for, an offscreen
// context with a framebuffer of its own (no window shown, no X server needed:
// without a display SDL's offscreen video driver finds Mesa's EGL), and
// reading the pixels of the bound framebuffer into a PNG.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine::gl {

// Before SDL_CreateWindow with SDL_WINDOW_OPENGL: a 3.3 core context with
// 8-bit RGB (Mesa may pick a 10-bit one otherwise), a 24-bit depth buffer.
void SetContextAttributes();
// "vendor / renderer / version" of the current context, for the start-up log.
std::string DescribeCurrentContext();

// The pixels of the bound read framebuffer, RGBA rows from the top.
void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);
// Writes RGBA rows from the top as an opaque (RGB) PNG; false (and a warning) on failure.
bool WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height);

class OffscreenContext {
 public:
  // A hidden window, a GL 3.3 core context and a framebuffer of that size,
  // bound for drawing. Null, with the reason in `error`, when no context can be made.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void MakeCurrent();  // and binds the framebuffer
  void ReadPixels(std::vector<std::uint8_t>& rgba);
  bool SavePng(const std::filesystem::path& path);

 private:
  OffscreenContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool ownsVideo_ = false;
};

}  // namespace engine::gl
