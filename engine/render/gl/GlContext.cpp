// Offscreen GL contexts, pixel read-back and PNG writing.
#include "engine/render/gl/GlContext.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

void SetContextAttributes() {
#ifdef LANEHOP_GLES  // WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL takes these sizes as minimums when it picks a pixel format.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::string DescribeCurrentContext() {
  auto text = [](GLenum name) {
    // glGetString gives null when no context is current, and a std::string cannot be built from
    // null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  return text(GL_VENDOR) + " / " + text(GL_RENDERER) + " / " + text(GL_VERSION);
}

void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
  // Negative sizes become 0 before the cast, which would otherwise turn -1 into a huge buffer
  // size. An empty result returns before any GL call.
  const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
  const auto h = static_cast<std::size_t>(height > 0 ? height : 0);
  rgba.resize(w * h * 4);
  if (rgba.empty()) return;
  // Rows must be packed without padding. Had other code left the alignment at 8, a row 3 pixels
  // wide (12 bytes) would take 16 and run past the buffer. The setting stays at 1 afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows start at the bottom; images start at the top.
  const std::size_t row = w * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places, and the
  // middle one stays.
  for (std::size_t y = 0; y < h / 2; ++y) {
    std::uint8_t* a = rgba.data() + y * row;
    std::uint8_t* b = rgba.data() + (h - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

bool WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  // A buffer shorter than the size claims is refused here, since the copy below would read past
  // its end; a longer one is accepted and its tail ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Warning("Screenshot not written: the image is empty");
    return false;
  }
  // A picture of the frame is opaque: its RGB, whatever the target's alpha holds.
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
  // This flag is global to stb_image_write, so it is set each time: the rows already run from the
  // top.
  stbi_flip_vertically_on_write(0);
  std::string png;
  // The encoder hands over its output in pieces, with &png as `into`. Encoding into memory first
  // means a failed encoding never touches the file.
  const auto append = [](void* into, void* data, int size) {
    static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
    Log::Warning("Screenshot not written: the image could not be encoded");
    return false;
  }
  // A failed write arrives as an exception and leaves as a warning and false, so callers need only
  // check the result.
  try {
    WriteFileAtomic(path, png, AtomicFile::Folder::MustExist);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Screenshot not written: ") + e.what());
    return false;
  }
  return true;
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the size must be positive";
    return nullptr;
  }
  // Without a display, SDL's offscreen driver renders through EGL with no X server.
  const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // The driver is chosen when the video subsystem starts, so the hint has to come first. A driver
  // named in the environment is left to win.
  if (!haveDisplay && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // From here on each early return destroys c, and the destructor frees just what was made so far.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after the start succeeded, so the destructor's quit pairs with exactly one init; SDL
  // counts them.
  c->ownsVideo_ = true;
  SetContextAttributes();
  // SDL needs a window to make a context, but nothing is drawn to this one: a hidden window's
  // pixels are not guaranteed to be kept, hence the framebuffer below.
  c->window_ = SDL_CreateWindow("lanehop offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!c->window_) {
    error = std::string("no GL window: ") + SDL_GetError();
    return nullptr;
  }
  c->context_ = SDL_GL_CreateContext(c->window_);
  if (!c->context_) {
    error = std::string("no GL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(c->window_, c->context_);
  c->width_ = width;
  c->height_ = height;
  glGenFramebuffers(1, &c->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, c->framebuffer_);
  // Renderbuffers are enough, because the picture is only read back and never sampled as a
  // texture.
  glGenRenderbuffers(1, &c->colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, c->colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->colorBuffer_);
  glGenRenderbuffers(1, &c->depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, c->depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c->depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  // MakeCurrent does not set the viewport again, so code that changes it must put it back itself.
  glViewport(0, 0, width, height);
  return c;
}

// Undoes Create in reverse: GL objects can be deleted only while their context is current, the
// context goes before its window, and the window before the video subsystem. Each check allows for
// a context that was only partly made.
OffscreenContext::~OffscreenContext() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void OffscreenContext::ReadPixels(std::vector<std::uint8_t>& rgba) {
  // Binds for reading only, so the draw target stays as it was. The context must already be
  // current.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // The gl:: is needed, as the member of the same name hides the free function.
  gl::ReadPixels(width_, height_, rgba);
}

bool OffscreenContext::SavePng(const std::filesystem::path& path) {
  std::vector<std::uint8_t> rgba;
  ReadPixels(rgba);
  return WritePng(path, rgba, width_, height_);
}

}  // namespace engine::gl
