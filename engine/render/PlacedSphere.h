#pragma once
// A sphere around a box in an object's own space, placed in the world by the
// object's matrix, kept until the matrix or the box changes. Most of what the
// cameras test each frame stands still (a lane, a tree, a parked log), and
// comparing the inputs costs less than placing the sphere again.
#include <cstring>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class PlacedSphere {
 public:
  Vec3 center{0.0f};
  float radius = 0.0f;

  // Places the sphere around `local` by `m`, unless both are, bit for bit, those of the last call.
  void Place(const Mat4& m, const Bounds& local) {
    if (valid_ && std::memcmp(&m, &placement_, sizeof(Mat4)) == 0 &&
        std::memcmp(&local, &local_, sizeof(Bounds)) == 0) {
      return;
    }
    Recompute(m, local);
  }

 private:
  void Recompute(const Mat4& m, const Bounds& local);

  Mat4 placement_{1.0f};
  Bounds local_;
  bool valid_ = false;
};

}  // namespace engine
