#pragma once
// The looks of one kind of lane: the cell shapes (one picked at random per
// cell) and the material list every cell of that kind receives.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Velloran {

struct TileStruct {
  std::vector<std::shared_ptr<engine::Mesh>> mesh;
  std::vector<std::shared_ptr<engine::Material>> material;
};

}  // namespace Velloran
