// The credits panel: a heading per category and a link button per entry,
// each opening its own link; the entries' bindings go with the panel while
// its back button's stays.
#include <gmock/gmock.h>

#include "engine/core/Platform.h"
#include "engine/ui/Ui.h"
#include "game/menus/UICredits.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Builds a credits panel that fills a list outside its own hierarchy, then clicks the entries and
// reads the links recorded by the world's application. The prefabs, container and categories must
// all be set before the constructor's one frame, because the list's children are collected right
// after it. Entries are then found by position: 0 and 3 are headings, 1 and 2 are links.
class CreditsTest : public testing_support::WorldTest {
 protected:
  CreditsTest() {
    SceneObject& panel = World().CreateObject("Credits");
    panel.AddComponent<RectTransform>();
    SceneObject& list = World().CreateObject("List");  // apart from the panel: it may outlive it
    // A child of the panel, so it is destroyed along with it, unlike the entries in the list.
    back = World().CreateObject("Back", &panel.transform).AddComponent<Button>();
    credits = &panel.AddComponent<UICredits>();
    credits->plainTextPref = {.name = "Heading", .build = [](SceneObject& o) { o.AddComponent<TextLabel>(); }};
    credits->textButtonPref = {.name = "Entry", .build = [](SceneObject& o) {
                                 o.AddComponent<TextLabel>();
                                 o.AddComponent<Button>();
                               }};
    credits->container = list;
    credits->backButton = back;
    credits->categories = {{.name = "Made with", .people = {{.name = "A", .url = "https://a.example/"},
                                                            {.name = "B", .url = "https://b.example/"}}},
                           {.name = "Fonts", .people = {}}};
    World().RunFrames(1);
    for (Transform* child : list.transform.Children()) entries.push_back(&child->Object());
  }
  // Meant for 1 and 2 only: the heading prefab adds a label and no button.
  Button* EntryButton(std::size_t i) { return entries[i]->GetComponent<Button>(); }

  // A Ref and not a plain pointer, because a test asks whether the button still exists once the
  // panel is gone.
  Ref<Button> back;
  UICredits* credits = nullptr;
  std::vector<SceneObject*> entries;
};

TEST_F(CreditsTest, HeadingsAndLinksInOrderEachOpeningItsOwnLink) {
  std::vector<std::string> texts;
  for (SceneObject* e : entries) texts.emplace_back(e->GetComponent<TextLabel>()->Text());
  // The "Fonts" category has no people and still gets its heading.
  EXPECT_THAT(texts, testing::ElementsAre("\nMade with", "<u>A</u>", "<u>B</u>", "\nFonts"));
  // Clicked in reverse order, so the recorded links prove that each button carries its own and not
  // just the next in line.
  EntryButton(2)->onClick.Raise();
  EntryButton(1)->onClick.Raise();
  EXPECT_THAT(World().application.openedUrls, testing::ElementsAre("https://b.example/", "https://a.example/"));
}

TEST_F(CreditsTest, EntriesOutlivingThePanelAreLetGoAndOpenNothing) {
  World().Destroy(credits->Object());
  World().RunFrames(1);
  ASSERT_FALSE(back);  // the back button went with the panel
  // The list is not under the panel, so these pointers are still valid here.
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(EntryButton(i)->onClick.ListenerCount(), 0u);
    EntryButton(i)->onClick.Raise();
  }
  EXPECT_TRUE(World().application.openedUrls.empty());
}

}  // namespace
