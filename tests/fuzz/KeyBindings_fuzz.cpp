// Rebound keys as kept in the preferences: the text of each keyboard binding
// ("W,S,A,D", "Space"), one line of the input per binding.
// Promises: loading never crashes; each binding ends as its default or as the
// keys the text names, of the same kind; what was loaded saves and loads again
// to the same bindings.
#include <array>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
using engine::InputBinding;
using engine::Key;

// The keyboard bindings looked up, in the order the input's lines fill them.
constexpr std::array<const char*, 4> kBindingKeys = {"Input/Move/1", "Input/Move/2", "Input/Jump/0", "Input/Jump/1"};

// Actions of a player as the game makes them: gamepad bindings between keyboard ones.
void AddActions(engine::InputSystem& input) {
  engine::InputAction& move = input.AddAction("Move", 0);
  move.AddBinding(InputBinding::StickDirection(engine::GamepadStick::Left));
  move.AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
  move.AddBinding(InputBinding::Composite(Key::Up, Key::Down, Key::Left, Key::Right));
  engine::InputAction& jump = input.AddAction("Jump", 0);
  jump.AddBinding(InputBinding::SingleKey(Key::Space));
  jump.AddBinding(InputBinding::SingleKey(Key::Enter));
  jump.AddBinding(InputBinding::Button(engine::GamepadButton::South));
}

bool SameBinding(const InputBinding& a, const InputBinding& b) {
  return a.kind == b.kind && a.keys == b.keys && a.stick == b.stick && a.button == b.button &&
         a.controlPath == b.controlPath;
}

bool ValidKeys(const InputBinding& b) {
  const std::size_t used = b.kind == engine::BindingKind::Keys ? 4 : 1;
  for (std::size_t k = 0; k < 4; ++k) {
    if ((b.keys[k] != Key::Unknown) != (k < used)) return false;
  }
  return true;
}

std::string Describe(const engine::InputSystem& input) {
  std::string out;
  for (const char* name : {"Move", "Jump"}) out += input.FindAction(name)->DisplayString() + "\n";
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  engine::World& world = fuzz::TheWorld();
  engine::PreferenceStore saved;
  std::size_t start = 0;
  for (const char* key : kBindingKeys) {
    if (start > input.size()) break;
    const std::size_t end = std::min(input.find('\n', start), input.size());
    saved.SetString(key, std::string(input.substr(start, end - start)));
    start = end + 1;
  }

  engine::InputSystem defaults(world), loaded(world), reloaded(world);
  AddActions(defaults);
  AddActions(loaded);
  AddActions(reloaded);
  loaded.LoadKeyBindings(saved);
  for (const char* name : {"Move", "Jump"}) {
    const auto before = defaults.FindAction(name)->Bindings();
    const auto after = loaded.FindAction(name)->Bindings();
    FUZZ_CHECK(before.size() == after.size(), "loading changed the number of bindings");
    for (std::size_t i = 0; i < after.size(); ++i) {
      const bool asBefore = SameBinding(before[i], after[i]);
      const bool keyboard = before[i].kind == engine::BindingKind::Keys || before[i].kind == engine::BindingKind::Key;
      FUZZ_CHECK(asBefore || (keyboard && after[i].kind == before[i].kind && ValidKeys(after[i])),
                 "a binding was loaded as something it never was: " + Describe(loaded));
    }
  }

  engine::PreferenceStore resaved;
  loaded.SaveKeyBindings(resaved);
  reloaded.LoadKeyBindings(resaved);
  FUZZ_CHECK(Describe(loaded) == Describe(reloaded),
             "saved keys load back otherwise: " + Describe(loaded) + " became " + Describe(reloaded));
  for (const char* name : {"Move", "Jump"}) {
    const auto a = loaded.FindAction(name)->Bindings();
    const auto b = reloaded.FindAction(name)->Bindings();
    for (std::size_t i = 0; i < a.size(); ++i) FUZZ_CHECK(SameBinding(a[i], b[i]), "saved keys load back otherwise");
  }
  return 0;
}
