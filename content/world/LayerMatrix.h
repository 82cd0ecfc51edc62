#pragma once
// The collision matrix of a match, from the playfield's named layers.
namespace content {

// Vehicles and pickups meet only characters; cells and obstacles meet only
// characters too (they never move against each other). Called by every scene
// that has physics, before its colliders are made.
void ApplyLayerMatrix();

}  // namespace content
