#pragma once
// Materials: a look shared by many renderers, with named colour properties.
//
// The drawing module reads these properties:
//   "_Color"            multiplies the vertex colours (white by default)
//   "_RedChannelColor"  when present, the parts of a mesh painted pure red
//                       (vertex colour with no green or blue) take this colour,
//                       scaled by their red value: one mesh, many paint jobs
//   "_EmissionColor"    added unlit (glowing lava, headlights)
// Any other name may be set and read back; it has no look of its own.
// A material is a data asset, shared by std::shared_ptr: changing it changes
// every renderer that holds it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

// A surface that moves without moving its objects: worked out per vertex by
// the drawing module from the vertex's world place and the game time, so the
// scene and the game's state stay as they are.
enum class SurfaceMotion {
  None,
  Shimmer,  // slow light waves run across what faces up (water)
  Flow,     // the glow brightens in bands that roll along (lava)
};

class Material : public Asset {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kRedChannelColor = "_RedChannelColor";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";

  explicit Material(std::string materialName = "Material", Color color = Color::White());
  static std::shared_ptr<Material> Make(std::string materialName, Color color = Color::White()) {
    return std::make_shared<Material>(std::move(materialName), color);
  }

  void SetColor(std::string_view property, Color value);
  // The property's value, or `fallback` when the material has no such property.
  Color GetColor(std::string_view property, Color fallback = Color::Black()) const;
  bool HasColor(std::string_view property) const;
  Color MainColor() const { return GetColor(kColor, Color::White()); }

  std::shared_ptr<Texture> mainTexture;  // null: white
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;  // no light and no shadow on it
  // A shadow catcher shows nothing of itself: drawn over what lies under it, it
  // only darkens where the sun's shadow falls on it (as much as a lit surface
  // would lose there), and it is not drawn at all with shadows off. Its
  // renderer receives shadows and casts none.
  bool shadowCatcher = false;
  SurfaceMotion motion = SurfaceMotion::None;

 private:
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
