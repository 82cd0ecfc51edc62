#include "engine/render/PlacedSphere.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PlacedSphere::Recompute(const Mat4& m, const Bounds& local) {
  placement_ = m;
  local_ = local;
  valid_ = true;
  center = PlacedCenter(m, local);
  // The box's half diagonal, stretched by the longest axis of the matrix.
  const float scale2 =
      std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))});
  radius = glm::length(local.Size()) * 0.5f * std::sqrt(scale2);
}

}  // namespace engine
