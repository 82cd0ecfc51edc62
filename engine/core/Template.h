#pragma once
// Templates (authored scene objects stored as assets) and the registry of
// built-in resources, which are templates looked up by name.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// A copy's name: its template's name followed by this suffix.
inline constexpr std::string_view kCopySuffix = "(Clone)";
// Whether `name` is that of a copy made from the template named `templateName`.
constexpr bool IsCopyName(std::string_view name, std::string_view templateName) {
  return name.size() == templateName.size() + kCopySuffix.size() && name.starts_with(templateName) &&
         name.ends_with(kCopySuffix);
}

struct Template {
  std::string name;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  bool active = true;
  std::string tag = "Untagged";
  int layer = 0;
  // Adds the children and components of a copy and sets their authored fields.
  // Creation moments run after it returns, so fields are set before they run.
  std::function<void(SceneObject& root)> build;
};

class ResourceRegistry {
 public:
  void Register(Template t) {
    std::string key = t.name;
    templates_.insert_or_assign(std::move(key), std::move(t));
  }
  const Template* Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Template, std::less<>> templates_;
};

// Facade over the current world's built-in resources.
struct Resources {
  // The template of that name, or nullptr with a warning.
  static const Template* Load(std::string_view name);
};

}  // namespace engine
