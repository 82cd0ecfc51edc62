#pragma once
// A full-screen UI image that records the presses and releases reaching it,
// and a left mouse button event as the window system sends it.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace platform_test {

class PointerLog : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  struct Heard {
    int id;
    bool down;
    engine::Vec2 at;
  };
  std::vector<Heard> heard;
  void OnPointerDown(engine::PointerEventData& d) override { heard.push_back({d.pointerId, true, d.position}); }
  void OnPointerUp(engine::PointerEventData& d) override { heard.push_back({d.pointerId, false, d.position}); }
};

inline PointerLog& AddFullScreenTarget(engine::World& world) {
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& target = world.CreateObject("Target", &canvas.transform);
  target.AddComponent<engine::RectTransform>().Stretch();
  target.AddComponent<engine::Image>();
  return target.AddComponent<PointerLog>();
}

// Window coordinates: points from the top left.
inline void PushLeftButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

}  // namespace platform_test
