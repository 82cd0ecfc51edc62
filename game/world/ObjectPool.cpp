#include "game/world/ObjectPool.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velloran {

void ObjectPool::InitPool(const engine::Template& obj, std::int32_t amount) {
  maxPoolSize = amount;
  template_ = &obj;
  pool.clear();
  GrowPool();
}

void ObjectPool::InitPool(std::span<const engine::Template* const> objs, std::int32_t amount) {
  maxPoolSize = amount;
  template_ = objs.empty() ? nullptr : objs.front();
  pool.clear();
  GrowPool(objs);
}

engine::SceneObject& ObjectPool::MakeCopy(const engine::Template& t) {
  // An active template's copy runs its creation moments before it is put away
  // inactive: in a batch of its own, so that even a pool filled while a scene
  // is being built (whose moments wait for the scene's end) has its copies
  // created, registered and given their physics now, not at their first hand-out.
  engine::SceneObject* copy = nullptr;
  GetWorld().Build([&] { copy = &GetWorld().Instantiate(t, &GetTransform()); });
  copy->SetActive(false);
  return *copy;
}

void ObjectPool::GrowPool() {
  if (!template_) return;
  for (std::int32_t i = 0; i < maxPoolSize; ++i) pool.push_back(MakeCopy(*template_));
}

void ObjectPool::GrowPool(std::span<const engine::Template* const> objs) {
  if (objs.empty()) return;
  for (std::int32_t i = 0; i < maxPoolSize; ++i) {
    const int pick = engine::Random::Range(0, static_cast<int>(objs.size()));
    pool.push_back(MakeCopy(*objs[static_cast<std::size_t>(pick)]));
  }
}

engine::SceneObject* ObjectPool::GetFromPool() {
  // A copy someone destroyed (or is destroying this frame) is skipped rather
  // than handed out; a queue of nothing else counts as empty and grows.
  for (bool grown = false;;) {
    if (pool.empty()) {
      if (grown) return nullptr;  // initialised with nothing to grow from
      GrowPool();
      grown = true;
      continue;
    }
    engine::SceneObject* obj = pool.front().Get();
    pool.pop_front();
    if (!obj || obj->IsDestroyed()) continue;
    obj->SetActive(true);
    return obj;
  }
}

void ObjectPool::ReturnToPool(engine::SceneObject& obj, bool active) {
  obj.transform.SetAsLastSibling();
  obj.SetActive(active);
  pool.push_back(engine::Ref<engine::SceneObject>(obj));
}

void ObjectPool::ResetPool(bool active) {
  pool.clear();
  // Returning moves each child to the end, so take the order first.
  resetOrder_.clear();
  for (engine::Transform* child : GetTransform().Children()) resetOrder_.push_back(&child->Object());
  for (engine::SceneObject* child : resetOrder_) ReturnToPool(*child, active);
}

std::int32_t ObjectPool::GetAmountActiveObjects() const {
  std::int32_t count = 0;
  for (const engine::Transform* child : GetTransform().Children()) count += child->Object().ActiveInHierarchy();
  return count;
}

}  // namespace Velloran
