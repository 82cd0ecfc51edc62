#pragma once
// Authored references into the audio engine: an event, a switch (group and
// state), a global parameter and a sound bank. Each is a name plus the id
// hashed from it once, so that posting never hashes or allocates.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// FNV-1a of a name, case-sensitive; never 0 for a non-empty name (0 means "none").
constexpr std::uint32_t AudioId(std::string_view name) {
  if (name.empty()) return 0;
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h == 0 ? 1 : h;
}

// Identifies one playing instance of an event; 0 when nothing plays.
using PlayingId = std::uint32_t;
inline constexpr PlayingId kInvalidPlayingId = 0;

// The mixer's buses; global parameters may drive their volumes.
enum class AudioBus : std::uint8_t { Music, Effects };

struct AudioEvent {
  AudioEvent() = default;
  explicit AudioEvent(std::string_view eventName) : name(eventName), id(AudioId(eventName)) {}
  bool IsValid() const { return id != 0; }

  // Posts the event on `object` through the current world's audio engine.
  PlayingId Post(SceneObject& object) const;
  // Stops this event's instances on `object`, fading out over `fadeSeconds`.
  void Stop(SceneObject& object, float fadeSeconds = 0.0f) const;

  std::string name;
  std::uint32_t id = 0;
};

struct AudioSwitch {
  AudioSwitch() = default;
  AudioSwitch(std::string_view groupName, std::string_view stateName)
      : group(groupName), state(stateName), groupId(AudioId(groupName)), stateId(AudioId(stateName)) {}
  bool IsValid() const { return groupId != 0 && stateId != 0; }

  // Sets this state of the group on `object` through the current world's audio engine.
  void Set(SceneObject& object) const;

  std::string group;
  std::string state;
  std::uint32_t groupId = 0;
  std::uint32_t stateId = 0;
};

struct AudioParameter {
  AudioParameter() = default;
  explicit AudioParameter(std::string_view parameterName) : name(parameterName), id(AudioId(parameterName)) {}
  bool IsValid() const { return id != 0; }

  // Sets the global value through the current world's audio engine.
  void Set(float value) const;

  std::string name;
  std::uint32_t id = 0;
};

struct SoundBank {
  SoundBank() = default;
  explicit SoundBank(std::string_view bankName) : name(bankName), id(AudioId(bankName)) {}
  bool IsValid() const { return id != 0; }

  // Loads the bank into the current world's audio engine (once; later loads do nothing).
  bool Load() const;

  std::string name;
  std::uint32_t id = 0;
};

// A name kept inline (cut at 47 characters), so that records never allocate.
class ShortName {
 public:
  ShortName() = default;
  explicit ShortName(std::string_view text) {
    const std::size_t n = text.size() < chars_.size() - 1 ? text.size() : chars_.size() - 1;
    for (std::size_t i = 0; i < n; ++i) chars_[i] = text[i];
    size_ = static_cast<std::uint8_t>(n);
  }
  std::string_view View() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return View(); }  // NOLINT
  bool operator==(std::string_view other) const { return View() == other; }

 private:
  std::array<char, 48> chars_{};
  std::uint8_t size_ = 0;
};

}  // namespace engine
