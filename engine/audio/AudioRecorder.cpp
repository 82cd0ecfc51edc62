// Queries over the recorded audio calls.
#include "engine/audio/AudioRecorder.h"

#include "engine/core/Log.h"

namespace engine {

void AudioRecorder::Add(const AudioRecord& record) {
  if (!enabled) return;
  // Staying below the capacity the constructor reserved means push_back never reallocates, so
  // pointers from Last and spans from Records hold until Clear.
  if (records_.size() < kCapacity) {
    records_.push_back(record);
  } else if (!full_) {
    full_ = true;
    Log::Info("The audio recorder is full; later audio calls are not recorded until it is cleared");
  }
}

int AudioRecorder::Count(AudioCall call, std::string_view name, Handle object) const {
  int n = 0;
  for (const AudioRecord& r : records_) {
    if (r.call != call) continue;
    // Stored names hold at most 47 characters, and the comparison is exact, case included.
    if (!name.empty() && r.name.View() != name) continue;
    if (object && r.object != object) continue;
    ++n;
  }
  return n;
}

const AudioRecord* AudioRecorder::Last(AudioCall call) const {
  // Walks from the newest record back, so the first match is the latest.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->call == call) return &*it;
  }
  return nullptr;
}

}  // namespace engine
