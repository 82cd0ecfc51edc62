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
    if (valid_ && SameAxes(m) && SameBox(local)) {
      if (SameBits(&m[3], &placement_[3])) return;
      placement_[3] = m[3];
      center = PlacedCenter(m, local);
      return;
    }
    Recompute(m, local);
  }

 private:
  using Bits = std::uint64_t __attribute__((vector_size(16)));
  static Bits Load(const void* p) {
    Bits v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static bool SameBits(const void* a, const void* b) {
    const Bits d = Load(a) ^ Load(b);
    return (d[0] | d[1]) == 0;
  }
  // The matrix's first three columns (turn and scale) against the last placement's.
  bool SameAxes(const Mat4& m) const {
    const Bits d = (Load(&m[0]) ^ Load(&placement_[0])) | (Load(&m[1]) ^ Load(&placement_[1])) |
                   (Load(&m[2]) ^ Load(&placement_[2]));
    return (d[0] | d[1]) == 0;
  }
  bool SameBox(const Bounds& local) const {
    static_assert(sizeof(Bounds) == 24);
    std::uint64_t a, b;
    std::memcpy(&a, reinterpret_cast<const char*>(&local) + 16, sizeof a);
    std::memcpy(&b, reinterpret_cast<const char*>(&local_) + 16, sizeof b);
    return a == b && SameBits(&local, &local_);
  }
  static Vec3 PlacedCenter(const Mat4& m, const Bounds& local) { return Vec3(m * Vec4(local.Center(), 1.0f)); }
  void Recompute(const Mat4& m, const Bounds& local);

  Mat4 placement_{1.0f};
  Bounds local_;
  bool valid_ = false;
};

}  // namespace engine
