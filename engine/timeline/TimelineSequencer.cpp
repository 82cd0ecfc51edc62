/*
 * Advances a playing timeline's time and writes each track's blended value into UI components.
 * RebindOutputs turns the tracks' paths into one Binding per track; Evaluate pairs tracks and
 * bindings by index and Apply does the writing. Evaluate does nothing while the bindings were made
 * for another asset, so after assigning `playableAsset` directly, call Play, RebindOutputs or
 * RebuildGraph before its tracks can show.
 */
#include "engine/timeline/TimelineSequencer.h"

#include <algorithm>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Follows a path of child names ("Panel/Title") down from `from`.
SceneObject* FindByPath(SceneObject& from, std::string_view path) {
  SceneObject* at = &from;
  // "Panel/Title" looks for "Panel" and leaves "Title" for the next round. An empty path returns
  // `from` itself; a name without a match makes `at` null, which ends the walk.
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    SceneObject* next = nullptr;
    for (Transform* child : at->transform.Children()) {
      if (child->Object().name == name) {
        next = &child->Object();
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

}  // namespace

void TimelineSequencer::OnCreate() {
  if (playOnCreate && playableAsset) Play();
}

void TimelineSequencer::Play(const TimelineAsset& asset) {
  playableAsset = &asset;
  Play();
}

void TimelineSequencer::Play() {
  if (!playableAsset) return;
  RebindOutputs();  // a few look-ups by name, and the bound objects may have been made again
  time_ = 0.0;
  state_ = PlayState::Playing;
  Evaluate();
}

void TimelineSequencer::Stop() {
  if (state_ == PlayState::Stopped) return;
  state_ = PlayState::Stopped;
  time_ = 0.0;
  // Raised last, so a handler that calls Play() again is not overwritten. The reset time is not
  // evaluated: the UI keeps the values last applied.
  stopped.Raise(*this);
}

void TimelineSequencer::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelineSequencer::Resume() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

// Works in any state and leaves the state as it is, so a stopped or paused timeline can be
// scrubbed.
void TimelineSequencer::SetTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, Duration());
  Evaluate();
}

void TimelineSequencer::RebindOutputs() {
  bindings_.clear();
  boundAsset_ = playableAsset;
  if (!playableAsset) return;
  bindings_.reserve(playableAsset->tracks.size());
  for (const TimelineTrack& track : playableAsset->tracks) {
    Binding b;
    if (SceneObject* target = FindByPath(Object(), track.target)) {
      b.object = target;
      b.rect = target->GetComponent<RectTransform>();
      b.group = target->GetComponent<CanvasGroup>();
      b.graphic = target->GetComponent<Graphic>();
    }
    // Pushed even when no object was found: Evaluate matches bindings to tracks by index, and a
    // gap would shift the ones after it.
    bindings_.push_back(b);
  }
}

void TimelineSequencer::RebuildGraph() {
  RebindOutputs();
  if (state_ != PlayState::Stopped) Evaluate();
}

void TimelineSequencer::Evaluate() {
  if (!playableAsset || boundAsset_ != playableAsset) return;
  const auto& tracks = playableAsset->tracks;
  for (std::size_t i = 0; i < tracks.size() && i < bindings_.size(); ++i) Apply(tracks[i], bindings_[i]);
}

void TimelineSequencer::Apply(const TimelineTrack& track, const Binding& b) const {
  const double into = time_ - track.start;
  // With start 2 and length 4, time 3 gives 0.25. A clip without length would divide by zero, so
  // it jumps from 0 to 1 at its start.
  const double t = track.length > 0.0 ? std::clamp(into / track.length, 0.0, 1.0) : (into >= 0.0 ? 1.0 : 0.0);
  const float k = track.curve.Evaluate(static_cast<float>(t));
  const Vec4 v = track.from + (track.to - track.from) * k;
  switch (track.property) {
    case TrackProperty::AnchoredPosition:
      if (RectTransform* r = b.rect.Get()) r->anchoredPosition = Vec2(v);
      break;
    case TrackProperty::AnchorMin:
      if (RectTransform* r = b.rect.Get()) r->anchorMin = Vec2(v);
      break;
    case TrackProperty::AnchorMax:
      if (RectTransform* r = b.rect.Get()) r->anchorMax = Vec2(v);
      break;
    case TrackProperty::Scale:
      if (SceneObject* o = b.object.Get()) o->transform.SetLocalScale(Vec3(v));
      break;
    case TrackProperty::Alpha:
      if (CanvasGroup* g = b.group.Get()) {
        g->alpha = v.x;
      } else if (Graphic* gr = b.graphic.Get()) {
        gr->color.a = v.x;
      }
      break;
    case TrackProperty::Color:
      if (Graphic* gr = b.graphic.Get()) gr->color = {v.x, v.y, v.z, v.w};
      break;
    case TrackProperty::Interactive:
      if (CanvasGroup* g = b.group.Get()) g->interactable = g->blocksRaycasts = v.x >= 0.5f;
      break;
  }
}

void TimelineSequencer::Update() {
  if (state_ != PlayState::Playing || !playableAsset) return;
  const float dt = clock == TimelineClock::RealTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  const double duration = Duration();
  time_ += static_cast<double>(dt) * rootSpeed_;
  // A negative root speed runs backwards and then waits at 0, still playing.
  if (time_ < 0.0) time_ = 0.0;
  if (time_ < duration) {
    Evaluate();
    return;
  }
  time_ = duration;
  // The last frame is applied before Stop(), which sets the time back to 0.
  Evaluate();
  if (playableAsset->end == TimelineEnd::Stop) Stop();
}

}  // namespace engine
