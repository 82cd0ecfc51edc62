/*
 * Fills the credits panel from its category data and leads back to the main panel. When the scene
 * starts, CreateInfoToShow instantiates the rows under one container and keeps a binding in
 * `entries` for each person's button. Those callbacks hold a plain `this`, so OnDestroy has to
 * unbind them, while the back button's callback goes through a Ref that it checks at each press.
 */
#include "game/menus/UICredits.h"

#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace {
constexpr float kPopupSpeed = 1.5f;
}  // namespace

void UICredits::OnCreate() {
  popup = Object().GetComponent<UIPopup>();
  // Never left. Should the button outlive the panel, the call finds the panel gone.
  if (Button* back = backButton.Get()) {
    back->onClick.Join([self = Ref<UICredits>(this)] {
      if (UICredits* credits = self.Get()) credits->ToMainMenu();
    });
  }
}

void UICredits::BeforeFirstFrame() { CreateInfoToShow(); }

// An entry may outlive the panel (taken elsewhere, or destroyed after it): it
// must then call nothing.
void UICredits::OnDestroy() {
  for (ButtonBinding& entry : entries) entry.Unbind();
  entries.clear();
}

void UICredits::CreateInfoToShow() {
  SceneObject* holder = container.Get();
  if (categories.empty() || !holder) return;
  Transform* parent = &holder->transform;
  World& world = GetWorld();
  // Rows are made in reading order: a category of two people and one of a single person give
  // heading, entry, entry, heading, entry.
  for (const Category& category : categories) {
    SceneObject& heading = world.Instantiate(plainTextPref, parent);
    if (TextLabel* text = heading.GetComponent<TextLabel>()) text->SetText("\n" + category.name);
    for (const Person& person : category.people) {
      SceneObject& entry = world.Instantiate(textButtonPref, parent);
      if (TextLabel* text = entry.GetComponent<TextLabel>()) text->SetText("<u>" + person.name + "</u>");
      // The link is copied into the callback, so a press does not look the person up in
      // `categories` again.
      entries.emplace_back().Bind(entry.GetComponent<Button>(), [this, url = person.url] { OpenUrl(url); });
    }
  }
}

void UICredits::OpenUrl(const std::string& url) {
  clickSfx.Post(Object());
  Application::OpenURL(url);
}

void UICredits::ToMainMenu() {
  backSfx.Post(Object());
  if (UIPopup* own = popup.Get()) own->Hide({}, {}, kPopupSpeed);
  if (UIPopup* mainMenu = mainMenuPopup.Get()) mainMenu->Show({}, {}, kPopupSpeed);
}
