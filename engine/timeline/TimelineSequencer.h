#pragma once
// Plays a timeline asset on its scene object's UI. Time advances every frame
// (in Update) by the game or real frame time times the root playback speed;
// time and duration are double-precision seconds. The tracks are bound to
// their objects each time a timeline starts (or on RebindOutputs), so a replay
// finds objects made again since; an object that has gone since is skipped.
//
// `stopped` is raised when a timeline that stops at its end reaches it, and by
// Stop() while playing or paused. A new Play() is not a stop. A holding
// timeline never stops by itself: it keeps playing with its time at the duration.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class Graphic;

enum class TimelineClock { GameTime, RealTime };
enum class PlayState { Stopped, Playing, Paused };

class TimelineSequencer : public Component {
 public:
  const TimelineAsset* playableAsset = nullptr;  // owned by the content
  TimelineClock clock = TimelineClock::GameTime;
  bool playOnCreate = false;

  // Plays from the start (the current asset, or this one, which becomes current).
  void Play();
  void Play(const TimelineAsset& asset);
  void Stop();
  void Pause();
  void Resume();

  PlayState State() const { return state_; }
  bool IsPlaying() const { return state_ == PlayState::Playing; }
  double Time() const { return time_; }
  void SetTime(double seconds);
  double Duration() const { return playableAsset ? playableAsset->Duration() : 0.0; }

  // The root playback speed; it persists across Play, RebuildGraph and Stop.
  float RootSpeed() const { return rootSpeed_; }
  void SetRootSpeed(float speed) { rootSpeed_ = speed; }

  // Finds the tracks' objects again.
  void RebindOutputs();
  // Rebinds and re-applies the current time.
  void RebuildGraph();
  // Applies every track at the current time.
  void Evaluate();

  Event<TimelineSequencer&> stopped;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  struct Binding {
    Ref<RectTransform> rect;
    Ref<CanvasGroup> group;
    Ref<Graphic> graphic;
    Ref<SceneObject> object;
  };
  void Apply(const TimelineTrack& track, const Binding& binding) const;

  std::vector<Binding> bindings_;
  const TimelineAsset* boundAsset_ = nullptr;
  double time_ = 0.0;
  float rootSpeed_ = 1.0f;
  PlayState state_ = PlayState::Stopped;
};

}  // namespace engine
