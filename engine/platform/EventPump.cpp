#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

EventPump::EventPump(Window* window) : window_(window) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Gamepads are not available: ") + SDL_GetError());
    SDL_InitSubSystem(SDL_INIT_EVENTS);
  }
  // Pads present at start arrive as "added" events too; nothing to open here.
}

EventPump::~EventPump() {
  for (auto& p : pads_) SDL_GameControllerClose(p.controller);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void EventPump::Pump(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, world);
  if (Application::IsQuitRequested()) closeRequested_ = true;
}

void EventPump::Handle(const SDL_Event& e, World& world) {
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e, world);
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat && window_) window_->ToggleFullscreen();
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      break;
    default:
      break;
  }
}

void EventPump::HandleWindowEvent(const SDL_Event& e, World& world) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Application::SetFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Application::SetFocused(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      Log::Info("Window minimised: drawing paused");
      Application::SetFocused(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (minimised_) Log::Info("Window restored");
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (e.window.data1 <= 0 || e.window.data2 <= 0) {
        Log::Info("Window reported a size of " + std::to_string(e.window.data1) + "x" + std::to_string(e.window.data2) +
                  ": keeping " + std::to_string(world.screen.width) + "x" + std::to_string(world.screen.height));
      } else if (window_) {
        window_->UpdateScreen(world.screen);
      }
      break;
    default:
      break;
  }
}

void EventPump::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) {
    Log::Info(std::string("Ignored a joystick without a gamepad mapping: ") + SDL_JoystickNameForIndex(deviceIndex));
    return;
  }
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  for (const auto& p : pads_) {
    if (p.instanceId == id) {
      SDL_GameControllerClose(c);  // already open (it was there at start and announced twice)
      return;
    }
  }
  const char* name = SDL_GameControllerName(c);
  pads_.push_back({id, c, name ? name : "Gamepad"});
  Log::Info("Gamepad connected: " + pads_.back().name + " (id " + std::to_string(id) + ")");
}

void EventPump::ClosePad(int instanceId) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->instanceId != instanceId) continue;
    Log::Info("Gamepad disconnected: " + it->name + " (id " + std::to_string(instanceId) + ")");
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    return;
  }
  Log::Info("A gamepad that was never opened went away (id " + std::to_string(instanceId) + ")");
}

std::string EventPump::DescribeGamepads() const {
  if (pads_.empty()) return "no gamepads";
  std::string s;
  for (const auto& p : pads_) s += (s.empty() ? "" : ", ") + p.name;
  return s;
}

}  // namespace engine
