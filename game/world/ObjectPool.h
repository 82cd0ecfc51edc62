#pragma once
// Makes copies of a template ahead of time, keeps them as children of its own
// scene object, hands them out and takes them back, so that lanes, trees,
// vehicles and pickups are reused instead of made and destroyed during play.
//
// The pool keeps no record of which copies are out: returning a copy at most
// once per hand-out is its user's duty.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RingQueue.h"
#include "engine/core/Template.h"

#include "engine/core/SceneObject.h"

namespace Velloran {

class ObjectPool : public engine::Component {
 public:
  // Sets the growth amount and the template, starts a new queue and grows once.
  void InitPool(const engine::Template& obj, std::int32_t amount);
  // As above from a list: the template is the list's first entry, and the first
  // growth picks each copy's template at random.
  void InitPool(std::span<const engine::Template* const> objs, std::int32_t amount);

  // Hands out the copy at the head of the queue (growing first if it is empty), activated.
  engine::SceneObject* GetFromPool();
  // Moves the copy to the last sibling place, sets its active state and queues it.
  void ReturnToPool(engine::SceneObject& obj, bool active);
  // Empties the queue, then returns every child once, in their order before the reset.
  void ResetPool(bool active);
  // How many of the pool's children are active in the scene.
  std::int32_t GetAmountActiveObjects() const;
  // The copies waiting in the queue (not the number made).
  std::int32_t Size() const { return static_cast<std::int32_t>(pool.size()); }

  std::int32_t maxPoolSize = 0;

 private:
  void GrowPool();
  void GrowPool(std::span<const engine::Template* const> objs);
  engine::SceneObject& MakeCopy(const engine::Template& t);

  const engine::Template* template_ = nullptr;
  engine::RingQueue<engine::Ref<engine::SceneObject>> pool;
  std::vector<engine::SceneObject*> resetOrder_;  // scratch for ResetPool
};

}  // namespace Velloran
