#pragma once
// Drains SDL's event queue once a frame, before the world's frame: window
// events become screen facts, focus changes and quit requests; F11 toggles
// desktop fullscreen; keys, gamepads (opened and closed as they come and go,
// with SDL's controller mappings) are queued with the engine's input module;
// the mouse and touches with the UI's event system, where on-screen controls
// receive them.
#include <string>
#include <vector>

#include "engine/platform/Window.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class World;

class EventPump {
 public:
  // `window` may be null (no video: tests feed SDL events without a window).
  explicit EventPump(Window* window);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Adds gamepad mappings (SDL's text format, one pad a line) to SDL's own; a
  // missing file is fine, a broken one is logged.
  void LoadGamepadMappings(const std::string& path);
  // Handles every queued SDL event; then `CloseRequested()` tells if the loop should end.
  void Pump(World& world);
  bool CloseRequested() const { return closeRequested_; }
  std::size_t OpenGamepadCount() const { return pads_.size(); }
  // One line per open gamepad, for the start-up log.
  std::string DescribeGamepads() const;

 private:
  struct Pad {
    int instanceId;
    _SDL_GameController* controller;
    std::string name;
  };
  void Handle(const SDL_Event& e, World& world);
  void HandleWindowEvent(const SDL_Event& e, World& world);
  void HandleMouse(const SDL_Event& e, World& world);
  void HandleTouch(const SDL_Event& e, World& world);
  void LetGoOfHeldInput();
  // Window coordinates (origin top left) to screen pixels (origin lower left).
  Vec2 ToScreen(int x, int y, const World& world) const;
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);

  Window* window_;
  std::vector<Pad> pads_;
  bool closeRequested_ = false;
  bool minimised_ = false;
  bool mouseDown_ = false;
};

}  // namespace engine
