#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/core/FileCaps.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlDevices.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr int kMousePointer = 0;  // the UI's id for the mouse; touches count from 1
void QueuePointer(World& world, int id, PointerPhase phase, Vec2 at) {
  world.GetSubsystem<UiSystem>().QueuePointer(id, phase, at);
}
}  // namespace

EventPump::EventPump(Window* window) : window_(window) {
  // Touches arrive as touches only: no mouse copies of them, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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

void EventPump::LoadGamepadMappings(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // the usual case: the player has no mappings of their own
  std::string why;
  const auto text = ReadFile(path, kMaxGamepadMappingsFileBytes, &why);
  if (!text) {
    Log::Warning("Gamepad mappings in " + path + " could not be read: " + why);
    return;
  }
  const int added =
      SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text->data(), static_cast<int>(text->size())), 1);
  if (added < 0) {
    Log::Warning("Gamepad mappings in " + path + " could not be read: " + SDL_GetError());
  } else {
    Log::Info("Gamepad mappings from " + path + ": " + std::to_string(added));
  }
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
    case SDL_KEYUP: {
      if (e.key.repeat) break;  // a held key is one press
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.keysym.scancode == SDL_SCANCODE_F11 && window_) window_->ToggleFullscreen();
      if (const Key key = KeyFromScancode(e.key.keysym.scancode); key != Key::Unknown) Input::QueueKey(key, down);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton button;
      if (GamepadButtonFromSdl(e.cbutton.button, button)) {
        Input::QueueGamepadButton(e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis;
      if (GamepadAxisFromSdl(e.caxis.axis, axis)) {
        Input::QueueGamepadAxis(e.caxis.which, axis, GamepadAxisValue(axis, e.caxis.value));
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      HandleMouse(e, world);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      HandleTouch(e, world);
      break;
    default:
      break;
  }
}

namespace {
// A replay gives the focus it recorded: the window's own changes stay out of it.
void ReportFocus(World& world, bool focused) {
  if (const auto* input = world.FindSubsystem<InputSystem>(); input && !input->TakesQueuedEvents()) return;
  Application::SetFocused(focused);
}
}  // namespace

void EventPump::HandleWindowEvent(const SDL_Event& e, World& world) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      LetGoOfHeldInput();
      ReportFocus(world, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      ReportFocus(world, true);
      break;
#ifdef __EMSCRIPTEN__
    case SDL_WINDOWEVENT_HIDDEN:  // the page went behind another tab or app: as a lost focus
      LetGoOfHeldInput();
      ReportFocus(world, false);
      break;
#endif
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      Log::Info("Window minimised: drawing paused");
      LetGoOfHeldInput();
      ReportFocus(world, false);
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

// Releases made while another window has the focus never reach us (SDL drops
// gamepad events in the background too): whatever is held now is let go of.
// Releasing a button that is up, or centring a centred stick, does nothing.
void EventPump::LetGoOfHeldInput() {
  Input::QueueFocusLost();
  for (const Pad& p : pads_) {
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
      Input::QueueGamepadButton(p.instanceId, static_cast<GamepadButton>(b), false);
    }
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
      Input::QueueGamepadAxis(p.instanceId, static_cast<GamepadAxis>(a), 0.0f);
    }
  }
}

Vec2 EventPump::ToScreen(int x, int y, const World& world) const {
  int w = world.screen.width, h = world.screen.height;
  if (window_) SDL_GetWindowSize(window_->Handle(), &w, &h);
  const float sx = w > 0 ? static_cast<float>(world.screen.width) / static_cast<float>(w) : 1.0f;
  const float sy = h > 0 ? static_cast<float>(world.screen.height) / static_cast<float>(h) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(world.screen.height) - static_cast<float>(y) * sy};
}

void EventPump::HandleMouse(const SDL_Event& e, World& world) {
  // The left button is a pointer for the UI, and so a touch for on-screen controls too.
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    QueuePointer(world, kMousePointer, PointerPhase::Move, ToScreen(e.motion.x, e.motion.y, world));
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (down == mouseDown_) return;  // a release without its press (focus came back mid-click)
  mouseDown_ = down;
  QueuePointer(world, kMousePointer, down ? PointerPhase::Down : PointerPhase::Up,
               ToScreen(e.button.x, e.button.y, world));
}

void EventPump::HandleTouch(const SDL_Event& e, World& world) {
  // Finger positions are 0..1 of the window, top left first.
  const Vec2 at{e.tfinger.x * static_cast<float>(world.screen.width),
                (1.0f - e.tfinger.y) * static_cast<float>(world.screen.height)};
  const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
  // Finger ids are small counters on every driver we know; keep them clear of the mouse's id.
  const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
  QueuePointer(world, id, phase, at);
}

void EventPump::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) {
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    Log::Info(std::string("Ignored a joystick without a gamepad mapping: ") + (name ? name : "(gone already)"));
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
  Input::QueueGamepadAdded(id, pads_.back().name);
}

void EventPump::ClosePad(int instanceId) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->instanceId != instanceId) continue;
    Log::Info("Gamepad disconnected: " + it->name + " (id " + std::to_string(instanceId) + ")");
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    Input::QueueGamepadRemoved(instanceId);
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
