#pragma once
// Managers that exist once per run and are made on first use from the built-in
// resource of their own name (the screen fade, the toasts).
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// The live component held by `instance`; if there is none (or it is being
// destroyed), a copy of the resource `resourceName` is made and its component
// of type T kept in `instance`. Nothing, with a warning, if that fails.
template <class T>
T* InstanceFromResource(Ref<T>& instance, std::string_view resourceName) {
  if (T* live = instance.Get(); live && !live->IsDestroyed()) return live;
  const Template* resource = Resources::Load(resourceName);
  if (!resource) return nullptr;
  instance = World::Current().Instantiate(*resource).template GetComponent<T>();
  if (!instance) {
    Log::Warning("The built-in resource \"" + std::string(resourceName) + "\" has no component of its kind");
  }
  return instance.Get();
}

}  // namespace engine
