/*
 * Gives a timeline's length: a positive `duration` as it is, else the latest clip end, never below
 * 0.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

namespace engine {

double TimelineAsset::Duration() const {
  if (duration > 0.0) return duration;
  double end = 0.0;
  for (const TimelineTrack& t : tracks) end = std::max(end, t.start + std::max(t.length, 0.0));
  return end;
}

}  // namespace engine
