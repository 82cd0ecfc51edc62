// Queries over the recorded audio calls.
#include "engine/audio/AudioRecorder.h"

namespace engine {

int AudioRecorder::Count(AudioCall call, std::string_view name, Handle object) const {
  int n = 0;
  for (const AudioRecord& r : records_) {
    if (r.call != call) continue;
    if (!name.empty() && r.name.View() != name) continue;
    if (object && r.object != object) continue;
    ++n;
  }
  return n;
}

const AudioRecord* AudioRecorder::Last(AudioCall call) const {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->call == call) return &*it;
  }
  return nullptr;
}

}  // namespace engine
