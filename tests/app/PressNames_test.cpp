// --press takes a key's name in any case, and --help lists the names.
#include <gmock/gmock.h>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;

namespace {

// Checks the key names from both sides: those that --help prints, and those that --press accepts
// on a short headless run or refuses with exit code 2.
TEST(PressNames, HelpListsTheKeyNames) {
  testing_support::TempDir home;
  const auto help = testing_support::RunLanehop({"--help"}, home.Path());
  EXPECT_EQ(help.exitCode, 0);
  for (const char* name : {"Escape", "Enter", "Space", "Up Arrow", "Left Shift", "F12"}) {
    EXPECT_THAT(help.output, HasSubstr(name));
  }
}

TEST(PressNames, AKeysNameIsTakenInAnyCase) {
  testing_support::TempDir home;
  const auto run = testing_support::RunLanehop(
      {"--headless", "--scene", "Playground", "--frames", "30", "--press", "up arrow@0.1", "--press", "ESCAPE@0.2"},
      home.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The log gives the key's listed spelling, not the typed one: "up arrow" comes back as "Up
  // Arrow", which shows that the name was matched to a known key.
  EXPECT_THAT(run.output, HasSubstr("Scripted press: Up Arrow"));
  EXPECT_THAT(run.output, HasSubstr("Scripted press: Escape"));
  const auto bad = testing_support::RunLanehop({"--press", "upp arrow@0.1"}, home.Path());
  EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
