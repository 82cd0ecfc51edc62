#pragma once
// A sphere around a box in an object's own space, placed in the world by the
// object's matrix, kept until the matrix or the box changes. Most of what the
// cameras test each frame stands still (a lane, a tree, a parked log), and
// comparing the inputs costs less than placing the sphere again. What moves
// mostly slides (traffic, a character's hop): while the matrix keeps its axes,
// the radius stays and only the centre is placed again.
#include <cstdint>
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
    if (valid_) {
      // The turn and scale, and the box, then the place: compared at once.
      const Bits turned = Diff(&m[0], &placement_[0]) | Diff(&m[1], &placement_[1]) | Diff(&m[2], &placement_[2]) |
                          Diff(&local, &local_);
      const Bits moved = Diff(&m[3], &placement_[3]);
      std::uint64_t boxRest, lastRest;  // the box's last 8 bytes
      std::memcpy(&boxRest, reinterpret_cast<const char*>(&local) + 16, sizeof boxRest);
      std::memcpy(&lastRest, reinterpret_cast<const char*>(&local_) + 16, sizeof lastRest);
      if (boxRest == lastRest && IsZero(turned | moved)) return;
      if (boxRest == lastRest && IsZero(turned)) {
        placement_[3] = m[3];
        center = PlacedCenter(m, local);
        return;
      }
    }
    Recompute(m, local);
  }

 private:
  static_assert(sizeof(Bounds) == 24);
  using Bits = std::uint64_t __attribute__((vector_size(16)));
  static Bits Diff(const void* a, const void* b) {
    Bits x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x ^ y;
  }
  static bool IsZero(Bits d) { return (d[0] | d[1]) == 0; }
  static Vec3 PlacedCenter(const Mat4& m, const Bounds& local) { return Vec3(m * Vec4(local.Center(), 1.0f)); }
  void Recompute(const Mat4& m, const Bounds& local);

  Mat4 placement_{1.0f};
  Bounds local_;
  bool valid_ = false;
};

}  // namespace engine
