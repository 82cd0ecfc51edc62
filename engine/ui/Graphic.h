#pragma once
// Something the UI draws: a colour, a pointer-target switch and a kind, on a
// scene object with a RectTransform. Image and TextLabel are the two kinds the
// UI lays out and draws.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class GraphicKind { Image, Label };

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // hit by the pointer (and so blocks what lies behind)

  GraphicKind Kind() const { return kind_; }
  RectTransform* GetRectTransform() const;

 protected:
  explicit Graphic(GraphicKind kind) : kind_(kind) {}
  void OnCreate() override;

 private:
  GraphicKind kind_;
};

}  // namespace engine
