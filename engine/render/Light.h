#pragma once
// The scene's sun: a directional light shining along its object's forward
// (+z) axis, with the ambient light and the strength of the shadows it casts.
// The first active one is used; without one a default sun lights the scene.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 0.6f;
  Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
  float shadowStrength = 0.55f;  // 0: no darkening, 1: black shadows

  Vec3 Direction() const;
  // The default sun: from above, behind and to the left.
  static Vec3 DefaultDirection();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace engine
