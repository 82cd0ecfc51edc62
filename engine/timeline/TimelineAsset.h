#pragma once
// A timeline: tracks that animate UI properties over a duration. Each track
// drives one property of one object, found by a path of child names from the
// sequencer's object ("" is that object itself, "Panel/Title" a grandchild),
// from `from` to `to` along a curve over its clip [start, start + length].
// Before its clip a track holds `from`'s curve value, after it `to`'s.
//
// At the end a timeline either holds its last frame (the sequencer keeps
// playing with its time at the duration) or stops (the sequencer stops and
// reports it).
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

namespace engine {

enum class TrackProperty {
  AnchoredPosition,  // RectTransform, x y
  AnchorMin,         // RectTransform, x y
  AnchorMax,         // RectTransform, x y
  Scale,             // the transform's local scale, x y z
  Alpha,             // the object's CanvasGroup alpha, else its graphic's colour alpha; x
  Color,             // the object's graphic colour, r g b a
  Interactive,       // the object's CanvasGroup takes the pointer and reacts while x >= 0.5
};

struct TimelineTrack {
  std::string target;
  TrackProperty property = TrackProperty::Alpha;
  double start = 0.0;                                   // seconds
  double length = 1.0;                                  // seconds
  Curve curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // blend from `from` (0) to `to` (1)
  Vec4 from{0.0f};
  Vec4 to{0.0f};
};

enum class TimelineEnd { Hold, Stop };

class TimelineAsset : public Asset {
 public:
  TimelineAsset() = default;
  explicit TimelineAsset(std::string n) : Asset(std::move(n)) {}

  std::vector<TimelineTrack> tracks;
  double duration = 0.0;  // 0: the end of the last clip
  TimelineEnd end = TimelineEnd::Hold;

  double Duration() const;
};

}  // namespace engine
