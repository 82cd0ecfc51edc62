#pragma once
// On every cell of a lane: a character that drops into the cell while it is
// deep (a trigger) gets the drop sound of the lane's kind there. Solid cells
// report no entries.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Velloran {

class TileGenerator;

class DeepWaterSplash : public engine::Component {
 public:
  engine::Ref<TileGenerator> lane;  // the lane the cell belongs to

 protected:
  void OnTriggerEntry(engine::Collider& other) override;
};

}  // namespace Velloran
