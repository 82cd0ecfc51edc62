#include "content/scenes/MainMenu.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace content {

namespace {

// For now a title over the whole screen; the menu's panels are built here.
void BuildMainMenu(engine::World& world) {
  auto& canvasObject = world.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.referenceResolution = {1280, 720};
  auto& title = world.CreateObject("Title", &canvasObject.transform);
  auto& rect = title.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  auto& text = title.AddComponent<engine::TextLabel>();
  text.fontSize = 72.0f;
  text.alignment = engine::TextAlignment::Center;
  text.color = engine::Color::White();
  text.SetText("<b>lanehop</b>");
}

}  // namespace

void RegisterMainMenu(engine::World& world) { world.RegisterScene("MainMenu", BuildMainMenu); }

}  // namespace content
