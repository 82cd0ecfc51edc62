#pragma once
// Every call made to the audio engine, in order, for tests to read: what was
// loaded, posted, stopped and set, on which scene object, in which frame.
// Records are plain values with inline names; the list stops growing at its
// capacity, so a long run neither allocates nor grows without end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Handle.h"

namespace engine {

enum class AudioCall : std::uint8_t { LoadBank, Post, Stop, SetSwitch, SetParameter };

struct AudioRecord {
  AudioCall call;
  ShortName name;                           // the bank, event or parameter, or the switch's group
  ShortName state;                          // the switch's state
  Handle object;                            // the scene object posted, stopped or switched on; null otherwise
  float value = 0.0f;                       // the stop's fade seconds or the parameter's value
  PlayingId playingId = kInvalidPlayingId;  // what a post started (0 if nothing plays)
  std::uint64_t frame = 0;
};

class AudioRecorder {
 public:
  static constexpr std::size_t kCapacity = 2048;

  AudioRecorder() { records_.reserve(kCapacity); }

  // Keeps the record; once full, says so in the log (once) and keeps no more until cleared.
  void Add(const AudioRecord& record);
  std::span<const AudioRecord> Records() const { return records_; }
  void Clear() {
    records_.clear();
    full_ = false;
  }

  // How many calls of this kind named `name` (any name if empty); `object` null means any object.
  int Count(AudioCall call, std::string_view name = {}, Handle object = {}) const;
  // The last record of this kind, or nullptr.
  const AudioRecord* Last(AudioCall call) const;

  bool enabled = true;

 private:
  std::vector<AudioRecord> records_;
  bool full_ = false;
};

}  // namespace engine
