#pragma once
// Post-processing volumes and their profiles.
//
// A profile is a data asset that may hold effect overrides; today the one
// effect is the vignette, a dark border whose intensity (0..1) sets how far it
// reaches in towards the middle of the picture. A volume applies its profile
// to every camera whose volumeMask holds the volume's object's layer; volumes
// blend in order of priority, each by its weight.
//
// A volume's `sharedProfile` may be shared with other volumes; Profile() gives
// the volume's own profile, copied from the shared one on first use, so that
// changing it changes this volume alone.
#include <memory>
#include <optional>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

struct Vignette {
  bool active = true;
  float intensity = 0.0f;   // 0: none, 1: the border reaches the middle
  float smoothness = 0.4f;  // width of the fade from clear to dark
  Color color = Color::Black();
  Vec2 center{0.5f, 0.5f};
};

class PostProcessProfile : public Asset {
 public:
  explicit PostProcessProfile(std::string profileName = "PostProcessProfile") : Asset(std::move(profileName)) {}
  std::optional<Vignette> vignette;

  // The vignette override, or null when the profile has none.
  Vignette* TryGetVignette() { return vignette ? &*vignette : nullptr; }
  const Vignette* TryGetVignette() const { return vignette ? &*vignette : nullptr; }
};

class PostProcessVolume : public Component {
 public:
  std::shared_ptr<PostProcessProfile> sharedProfile;
  float weight = 1.0f;
  float priority = 0.0f;

  // The volume's own profile: made on first use as a copy of the shared one
  // (or empty without one), and from then on the one that applies.
  PostProcessProfile* Profile();
  void SetProfile(std::shared_ptr<PostProcessProfile> own) { own_ = std::move(own); }
  bool HasOwnProfile() const { return own_ != nullptr; }
  // The profile that applies: the own one once made, else the shared one (may be null).
  const PostProcessProfile* ActiveProfile() const { return own_ ? own_.get() : sharedProfile.get(); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<PostProcessProfile> own_;
  int slot_ = -1;
};

// What the volumes make of one camera's picture.
struct CameraEffects {
  float vignetteIntensity = 0.0f;
  float vignetteSmoothness = 0.4f;
  Color vignetteColor = Color::Black();
  Vec2 vignetteCenter{0.5f, 0.5f};
};

}  // namespace engine
