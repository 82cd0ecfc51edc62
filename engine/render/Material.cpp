// Materials and their named colour properties.
#include "engine/render/Material.h"

namespace engine {

// Keeps colours in a list searched by exact name; setting replaces or appends, so a name occurs at
// most once.
Material::Material(std::string materialName, Color color) : Asset(std::move(materialName)) { SetColor(kColor, color); }

void Material::SetColor(std::string_view property, Color value) {
  for (auto& [key, c] : colors_) {
    if (key == property) {
      c = value;
      return;
    }
  }
  // The name is copied into a string of its own, so the caller's view need not outlive the call.
  colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property, Color fallback) const {
  for (const auto& [key, c] : colors_) {
    if (key == property) return c;
  }
  return fallback;
}

bool Material::HasColor(std::string_view property) const {
  for (const auto& entry : colors_) {
    if (entry.first == property) return true;
  }
  return false;
}

}  // namespace engine
