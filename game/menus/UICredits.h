#pragma once
// The credits panel: built once, when the scene starts, from its categories:
// a plain heading per category and an underlined text button per entry that
// opens the entry's link (through the platform's checked URL opener). Its
// back button returns to the main panel; that binding stays for the panel's
// whole life, while the entries' bindings are left when the panel goes.
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/menus/ButtonBinding.h"
#include "game/menus/Category.h"
#include "game/results/UIPopup.h"

class UICredits : public engine::Component {
 public:
  engine::Template plainTextPref;              // a TextLabel on its root
  engine::Template textButtonPref;             // a Button with a TextLabel on its root
  engine::Ref<engine::SceneObject> container;  // parent of the headings and entries
  engine::Ref<engine::Button> backButton;
  engine::Ref<UIPopup> mainMenuPopup;
  std::vector<Category> categories;
  engine::AudioEvent backSfx;
  engine::AudioEvent clickSfx;

 protected:
  void OnCreate() override;
  void BeforeFirstFrame() override;
  void OnDestroy() override;

 private:
  void ToMainMenu();
  void CreateInfoToShow();
  void OpenUrl(const std::string& url);

  engine::Ref<UIPopup> popup;
  std::vector<ButtonBinding> entries;  // one per person, in creation order
};
