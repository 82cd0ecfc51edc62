#pragma once
// Renderers under one object, tested against the cameras together, by one box
// in the object's own space, instead of one by one: a lane of 34 cells costs
// one test a camera. A member is seen exactly when the group's box is (for
// the layers of all its members together), and reports OnBecameVisible as any
// renderer does. A renderer joins the nearest active group above it when it
// becomes active; when a group goes, its members are tested on their own.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PlacedSphere.h"

namespace engine {

class Renderer;

class RenderGroup : public Component {
 public:
  explicit RenderGroup(Bounds localBounds = {}) : bounds(localBounds) {}

  Bounds bounds;  // holds every member, in this object's space

  int MemberCount() const { return static_cast<int>(members_.size()); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  std::vector<Renderer*> members_;
  PlacedSphere sphere_;         // the box's sphere in the world, as last placed
  std::size_t everJoined_ = 0;  // distinct renderers that have joined: the room kept in members_
  std::uint32_t layers_ = 0;    // the layer bits of the members it has had
  bool seen_ = false;           // in the last test; the members' flags follow it
  bool joined_ = false;         // a member joined since the last test
  int slot_ = -1;               // index in the RenderSystem's list of groups
};

}  // namespace engine
