// Rich-text markup parsed into plain text and runs of one style.
#include <gmock/gmock.h>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace {

struct RunCase {
  const char* markup;
  const char* plain;
  std::vector<TextRun> runs;
};

const Color kRed{1, 0, 0, 1};
const Color kHex{1, 0x80 / 255.0f, 0, 1};

class RichTextTest : public testing::TestWithParam<RunCase> {};

TEST_P(RichTextTest, SplitsTheTextIntoStyledRuns) {
  std::string plain;
  std::vector<TextRun> runs;
  ParseRichText(GetParam().markup, plain, runs);
  EXPECT_EQ(plain, GetParam().plain);
  EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    testing::Values(RunCase{"plain", "plain", {{0, 5}}},
                    RunCase{"a<b>bold</b>c", "aboldc", {{0, 1}, {1, 4, true}, {5, 1}}},
                    RunCase{"<u><b>x</b></u>", "x", {{0, 1, true, true}}},
                    RunCase{"File not found: <color=red>x.save</color>",
                            "File not found: x.save",
                            {{0, 16}, {16, 6, false, false, true, kRed}}},
                    RunCase{"<color=#FF8000>o</color><color=#00000080>h</color>",
                            "oh",
                            {{0, 1, false, false, true, kHex}, {1, 1, false, false, true, {0, 0, 0, 128 / 255.0f}}}},
                    RunCase{"<color=red>a<color=blue>b</color>c</color>",
                            "abc",
                            {{0, 1, false, false, true, kRed},
                             {1, 1, false, false, true, {0, 0, 1, 1}},
                             {2, 1, false, false, true, kRed}}},
                    RunCase{"2 < 3 <i>", "2 < 3 <i>", {{0, 9}}},  // unknown tags and stray '<' stay
                    RunCase{"<color=nope>x", "<color=nope>x", {{0, 13}}}, RunCase{"", "", {}}));

TEST(TextLabelTest, SettingTheTextParsesItAndPlainLabelsKeepTheirTags) {
  TextLabel label;
  label.SetText("<b>Go</b>!");
  EXPECT_EQ(label.PlainText(), "Go!");
  ASSERT_EQ(label.Runs().size(), 2u);
  EXPECT_TRUE(label.Runs()[0].bold);
  label.richText = false;
  label.SetText("<b>Go</b>");
  EXPECT_EQ(label.PlainText(), "<b>Go</b>");
}

TEST(TextLabelTest, SwitchingRichTextShowsTheSameTextTheNewWay) {
  TextLabel label;
  label.SetText("<b>Go</b>");
  label.richText = false;
  label.SetText("<b>Go</b>");
  EXPECT_EQ(label.PlainText(), "<b>Go</b>");
  EXPECT_EQ(label.Runs().size(), 1u);
  EXPECT_FALSE(label.Runs()[0].bold);
  label.richText = true;  // read without setting the text again
  EXPECT_EQ(label.PlainText(), "Go");
  EXPECT_TRUE(label.Runs()[0].bold);
}

}  // namespace

namespace {

struct RevisionStep {
  const char* text;  // nullptr: not set this step
  bool richText;
  bool changed;  // a new revision
};

// A label set again and again (as a score is, every frame) keeps its revision
// while what it shows stands, so whatever was laid out for it can stay.
TEST(TextLabelTest, TakesANewRevisionOnlyWhenWhatItShowsChanges) {
  const RevisionStep steps[] = {
      {"12", true, true},     {"12", true, false},        {"12", true, false},       {"13", true, true},
      {nullptr, true, false}, {nullptr, false, true},  // the same text, its tags read another way
      {"13", false, false},   {"<b>13</b>", false, true}, {"<b>13</b>", true, true}, {"<b>13</b>", true, false},
      {"", true, true},       {"", true, false},
  };
  TextLabel label;
  std::uint64_t last = label.Revision();
  for (const RevisionStep& step : steps) {
    label.richText = step.richText;
    if (step.text) label.SetText(step.text);
    const std::uint64_t now = label.Revision();
    EXPECT_EQ(now != last, step.changed) << (step.text ? step.text : "(unset)") << " rich " << step.richText;
    last = now;
  }
}

}  // namespace
