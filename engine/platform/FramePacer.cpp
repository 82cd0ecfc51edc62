#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::Interval(const PacingSettings& s) {
  const double refresh = s.refreshRate > 0.0 ? s.refreshRate : 60.0;
  if (s.vSyncCount > 0) return s.vSyncActive ? 0.0 : s.vSyncCount / refresh;
  const double fps = s.targetFrameRate > 0 ? s.targetFrameRate : refresh;
  return 1.0 / std::clamp(fps, 1.0, 1000.0);
}

// Judged window by window for the whole run, each window on its own: slow
// frames at start-up (loading, shader builds) cannot hide a swap that stops
// waiting later, or one that never waited.
void FramePacer::ProbeSwap(double now, const PacingSettings& s) {
  if (swapIgnoresVSync_) return;
  if (probeStart_ < 0.0) {
    probeStart_ = now;
    probeFrames_ = 0;
    return;
  }
  if (++probeFrames_ < kProbeFrames) return;
  PacingSettings unsynced = s;
  unsynced.vSyncActive = false;
  const double mean = (now - probeStart_) / kProbeFrames;
  swapIgnoresVSync_ = mean < 0.75 * Interval(unsynced);
  probeStart_ = now;
  probeFrames_ = 0;
}

double FramePacer::WaitBeforeNextFrame(double now, PacingSettings s) {
  if (s.vSyncCount > 0 && s.vSyncActive) {
    ProbeSwap(now, s);
  } else {
    probeStart_ = -1.0;  // a window of frames is judged only while the swap should pace them
  }
  if (swapIgnoresVSync_) s.vSyncActive = false;
  const double interval = Interval(s);
  if (interval <= 0.0) {
    next_ = -1.0;
    return 0.0;
  }
  if (next_ < 0.0) {  // the first paced frame: the schedule starts now
    next_ = now;
    return 0.0;
  }
  next_ += interval;
  if (next_ < now - interval) next_ = now;  // more than a frame late: restart, do not race
  return std::max(0.0, next_ - now);
}

}  // namespace engine
