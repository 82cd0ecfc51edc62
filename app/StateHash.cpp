/*
 * Folds a world into one 64-bit number, byte by byte, so the order of the values matters as well
 * as the values. Frame count, game time and the random draw go in first, then each root's tree,
 * parents before children.
 */
#include "app/StateHash.h"

#include <cstring>

#include "engine/core/World.h"

namespace app {

namespace {

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the raw bytes, so a type with padding would bring in bytes that are not part of its
    // value.
    Bytes(&v, sizeof v);
  }
};

void HashTree(const engine::Transform& t, Fnv& f) {
  const engine::SceneObject& o = t.Object();
  // Leaves out the whole subtree, children included.
  if (o.presentationOnly) return;
  f.Bytes(o.name.data(), o.name.size());
  f.Value(o.ActiveSelf());
  const engine::Vec3 p = t.Position(), s = t.LocalScale();
  const engine::Quat r = t.Rotation();
  f.Value(p);
  f.Value(s);
  f.Value(r);
  for (const engine::Transform* child : t.Children()) HashTree(*child, f);
}

}  // namespace

std::uint64_t StateHash(const engine::World& world) {
  Fnv f;
  f.Value(world.time.frameCount);
  f.Value(world.time.gameTime);
  engine::RandomGenerator next = world.random;  // a copy: hashing draws nothing from the game's
  f.Value(next.NextUInt());
  for (const engine::Transform* root : world.Roots()) HashTree(*root, f);
  return f.h;
}

}  // namespace app
