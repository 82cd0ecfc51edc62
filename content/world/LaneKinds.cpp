/*
 * Registers the four standard lane kinds with the game's tile data. Each helper takes the game's
 * standard description and adds only meshes, materials and sounds from the shared looks, so the
 * rules of a lane stay with StandardLaneKinds.
 */
#include "content/world/LaneKinds.h"

#include "content/audio/GameAudio.h"
#include "content/world/WorldLooks.h"
#include "game/world/StandardLaneKinds.h"
#include "game/world/TileData.h"

namespace content {

namespace {

using Velloran::LaneKind;
using Velloran::StandardLaneKinds;

LaneKind Road(const WorldLooks& l) {
  LaneKind kind = StandardLaneKinds::Road();
  kind.looks = {.mesh = {l.road}, .material = {l.world}};
  return kind;
}

LaneKind Grass(const WorldLooks& l) {
  LaneKind kind = StandardLaneKinds::Grass();
  kind.looks = {.mesh = {l.grass[0], l.grass[1]}, .material = {l.world}};
  return kind;
}

LaneKind Water(const WorldLooks& l) {
  LaneKind kind = StandardLaneKinds::Water();
  kind.looks = {.mesh = {l.water[0], l.water[1]}, .material = {l.waterSurface}};
  // Deep water has its own mesh but shares the surface material with ordinary water, so a change
  // to that material shows on both.
  kind.deepLooks = {.mesh = {l.deepWater}, .material = {l.waterSurface}};
  kind.dropSfx = Sounds().splash;
  return kind;
}

LaneKind Rails(const WorldLooks& l) {
  LaneKind kind = StandardLaneKinds::Train();
  kind.looks = {.mesh = {l.rails}, .material = {l.world}};
  return kind;
}

}  // namespace

void RegisterLaneKinds(Velloran::TileData& tileData) {
  const WorldLooks& l = GetWorldLooks();
  // Keep this order: it has to follow TypeOfTile.
  tileData.Register(Road(l));
  tileData.Register(Grass(l));
  tileData.Register(Water(l));
  tileData.Register(Rails(l));
}

}  // namespace content
