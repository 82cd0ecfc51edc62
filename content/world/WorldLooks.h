#pragma once
// The world's meshes and materials: low-poly, flat-coloured blocks made once
// per run. Cells are unit cubes centred on their origin (the collider's
// shape), trees stand on their origin, vehicles sit on y 0 of their road.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

struct WorldLooks {
  std::shared_ptr<engine::Material> world;      // vertex colours, lit
  std::shared_ptr<engine::Material> waterSurface;  // as the world's, shimmering
  std::shared_ptr<engine::Material> lavaGlow;   // unlit, glowing
  std::shared_ptr<engine::Material> paints[4];  // the red parts of a vehicle take its paint
  // The cells take no shadows; a sheet over each lane shows the sun's shadows on it.
  std::shared_ptr<engine::Material> shadowCatcher;
  std::shared_ptr<engine::Mesh> laneShadowSheet;
  std::shared_ptr<engine::Mesh> grass[2], road, water[2], deepWater, rails;
  std::shared_ptr<engine::Mesh> treeSmall, treeTall, treeRound, bigTree;
  std::shared_ptr<engine::Mesh> log, lilyPad;
  std::shared_ptr<engine::Mesh> car, truck;
};

const WorldLooks& GetWorldLooks();
// The lava strip, made on first use: of its many small squares the menu needs none.
const std::shared_ptr<engine::Mesh>& LavaLook();

}  // namespace content
