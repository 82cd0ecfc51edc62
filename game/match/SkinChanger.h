#pragma once
// Dresses the character in the skin of the avatar chosen for a one-player
// match: before its first frame it reads "player" from the preferences (1 or
// 2; a missing key reads 0) and puts skins[0] on its skinned mesh for 1,
// skins[1] for anything else.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

class SkinChanger : public engine::Component {
 public:
  static constexpr const char* kPlayerKey = "player";

  std::vector<std::shared_ptr<engine::Material>> skins;  // 0: the first avatar's, 1: the second's

 protected:
  void BeforeFirstFrame() override;

 private:
  engine::Ref<engine::SkinnedMeshRenderer> mr;
};
