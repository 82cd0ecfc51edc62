// The effect catalogue, the names and toasts a pickup shows, the authored
// catalogues, and the time-scale owner that pause, match end and slow motion share.
#include <gmock/gmock.h>

#include <typeinfo>

#include "content/audio/GameAudio.h"
#include "content/powerups/PowerUps.h"
#include "game/powerups/BuffPickup.h"
#include "game/powerups/FreezingBehavior.h"
#include "game/powerups/InkBehavior.h"
#include "game/powerups/SlowMotionBehavior.h"
#include "game/powerups/SwapPositionsBehavior.h"
#include "game/powerups/TeleportBehavior.h"
#include "game/results/GameTimeScale.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using Velloran::BuffPickup;
using Velloran::EffectBehaviorList;

namespace {

// Only the name and the duration are set here; a test that needs a sound or an icon adds it to the
// returned asset, which it shares with the list it builds.
std::shared_ptr<Velloran::InkBehavior> Ink(const char* name, float seconds) {
  auto ink = std::make_shared<Velloran::InkBehavior>(name);
  ink->effectDuration = seconds;
  return ink;
}

TEST(EffectBehaviorList, CopiesAreNewNamedAfterTheAssetAndKeepItsSettings) {
  auto ink = Ink("Ink", 3.0f);
  ink->effectSfx = AudioEvent("Play_Ink");
  const EffectBehaviorList list("List", {ink});
  auto copy = list.GetEffectBehaviorInstance(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), ink.get());
  EXPECT_EQ(copy->name, "Ink(Clone)");
  // typeid on a dereferenced polymorphic object gives its run-time type, so a copy cut down to the
  // base class would fail here. The cast on the next line relies on that type.
  EXPECT_EQ(typeid(*copy.get()), typeid(Velloran::InkBehavior));
  EXPECT_FLOAT_EQ(static_cast<Velloran::InkBehavior&>(*copy).effectDuration, 3.0f);
  EXPECT_EQ(copy->effectSfx.name, "Play_Ink");
  EXPECT_EQ(ink->name, "Ink");  // the asset itself never changes
}

TEST(EffectBehaviorList, NamesAndIconsInListOrderAndNothingOutsideIt) {
  auto a = Ink("A", 1.0f), b = Ink("B", 1.0f);
  // Only A gets an icon, so the sprite check below compares against a real object and not against
  // null.
  a->effectIcon = std::make_shared<Sprite>(Texture::Solid(Color::White()));
  const EffectBehaviorList list("List", {a, b});
  EXPECT_THAT(list.GetBehaviorNames(), testing::ElementsAre("A", "B"));
  EXPECT_EQ(list.GetNameByIndex(1), "B");
  EXPECT_EQ(list.GetEffectSprite(0), a->effectIcon);
  EXPECT_EQ(list.GetEffectList().size(), 2u);
  // The list holds indices 0 and 1, so -1 and 2 are the nearest misses on either side. Both must
  // give null or an empty name instead of reading past the ends.
  for (int outside : {-1, 2}) {
    EXPECT_EQ(list.GetEffectBehaviorInstance(outside), nullptr);
    EXPECT_EQ(list.GetEffectSprite(outside), nullptr);
    EXPECT_EQ(list.GetNameByIndex(outside), "");
  }
}

TEST(BuffPickupNames, EveryCloneMarkGoesAndWhiteSpaceIsTrimmed) {
  // Marks go wherever they stand, not just at the end: "Sl(Clone)ow(Clone)" closes up to "Slow".
  // Trimming has to see the text after the mark is gone, since "  Slow Motion (Clone)\t" still has
  // a space and a tab behind the name at that point. The space inside the name stays, and a name
  // made of marks alone ends up empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Ink(Clone)", "Ink"},  {"Sl(Clone)ow(Clone)", "Slow"}, {"  Slow Motion (Clone)\t", "Slow Motion"},
      {"(Clone)(Clone)", ""}, {"Teleport", "Teleport"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(BuffPickup::DisplayName(in), out) << in;
}

TEST(BuffPickupToasts, NameThePlayerInItsColourAndTheEffectInGreen) {
  EXPECT_EQ(BuffPickup::ActivateMessage("Player1", "Ink"),
            "<b><color=#0000FF>Player1</color></b> activate <b><color=green>Ink</color></b>");
  EXPECT_EQ(BuffPickup::DuplicateMessage("Player2", "Slow Motion"),
            "<b><color=#FF0000>Player2</color></b> destroy <b><color=green>Slow Motion</color></b>");
  // Only a 1 anywhere in the name makes blue.
  const std::pair<const char*, const char*> colours[] = {
      {"Player21", "0000FF"}, {"1", "0000FF"}, {"Player", "FF0000"}, {"PlayerOne", "FF0000"}};
  for (const auto& [name, colour] : colours) {
    // The effect name plays no part in this check: only the opening tags are compared, up to the
    // end of the colour.
    EXPECT_THAT(BuffPickup::ActivateMessage(name, "X"), testing::StartsWith(std::string("<b><color=#") + colour + ">"))
        << name;
  }
}

TEST(PowerUpContent, OnePlayerGetsOnlyEffectsThatNeedNoOtherPlayer) {
  const auto& single = content::SinglePlayerEffects();
  const auto& multi = content::MultiPlayerEffects();
  EXPECT_THAT(single.GetBehaviorNames(), testing::ElementsAre("Freezing", "Slow Motion", "Teleport"));
  EXPECT_THAT(multi.GetBehaviorNames(), testing::ElementsAre("Freezing", "Ink", "Slow Motion", "Swap", "Teleport"));
  // Same order as the names expected above. The loop below indexes this array by the catalogue's
  // count, so an effect added to the catalogue needs its type added here at the same place.
  const std::type_info* kinds[] = {&typeid(Velloran::FreezingBehavior), &typeid(Velloran::InkBehavior),
                                   &typeid(Velloran::SlowMotionBehavior), &typeid(Velloran::SwapPositionsBehavior),
                                   &typeid(Velloran::TeleportBehavior)};
  for (int i = 0; i < multi.Count(); ++i) {
    const Velloran::EffectBehavior& effect = *multi.GetEffectList()[static_cast<std::size_t>(i)];
    EXPECT_EQ(typeid(effect), *kinds[i]) << effect.name;
    EXPECT_TRUE(effect.effectSfx.IsValid()) << effect.name;
    // Stops the test on a null icon, because the next line reads through it.
    ASSERT_NE(effect.EffectIcon(), nullptr) << effect.name;
    EXPECT_EQ(effect.EffectIcon()->texture->Width(), 64);
  }
  // The shared assets are the same in both catalogues.
  EXPECT_EQ(single.GetEffectList()[0], multi.GetEffectList()[0]);
}

TEST(PowerUpContent, IconsAreDistinctBadgesWithClearCorners) {
  const auto& effects = content::MultiPlayerEffects().GetEffectList();
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const Texture& t = *effects[i]->EffectIcon()->texture;
    EXPECT_FLOAT_EQ(t.GetPixel(0, 0).a, 0.0f);
    EXPECT_FLOAT_EQ(t.GetPixel(32, 32).a, 1.0f);
    // Comparing with earlier icons only takes each pair once: five effects make 0+1+2+3+4 = 10
    // comparisons.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(t.Pixels(), effects[j]->EffectIcon()->texture->Pixels()) << i << " looks like " << j;
    }
  }
}

TEST(PowerUpContent, EffectsCarryTheirTuning) {
  const content::PowerUpTuning& t = content::PowerUpSettings();
  const auto& list = content::MultiPlayerEffects().GetEffectList();
  // The static casts here and below are unchecked and trust the catalogue order: freezing, ink,
  // slow motion, swap, teleport. If that order changes, these indices must change too, or an
  // effect is read as the wrong type.
  EXPECT_EQ(static_cast<const Velloran::FreezingBehavior&>(*list[0]).interactionAmount, t.freezeInputs);
  EXPECT_NE(static_cast<const Velloran::FreezingBehavior&>(*list[0]).effect, nullptr);
  EXPECT_FLOAT_EQ(static_cast<const Velloran::InkBehavior&>(*list[1]).effectDuration, t.inkSeconds);
  EXPECT_FLOAT_EQ(static_cast<const Velloran::SlowMotionBehavior&>(*list[2]).effectDuration, t.slowMotionSeconds);
  EXPECT_EQ(static_cast<const Velloran::SwapPositionsBehavior&>(*list[3]).otherPlayersTag, "Player");
  const auto& teleport = static_cast<const Velloran::TeleportBehavior&>(*list[4]);
  EXPECT_FLOAT_EQ(teleport.minDistance, t.teleportMinDistance);
  EXPECT_FLOAT_EQ(teleport.maxDistance, t.teleportMaxDistance);
  // Compares addresses: the effect must point at the one shared trail template, not at a copy of
  // it.
  EXPECT_EQ(teleport.effectPref, &content::TrailTemplate());
}

// ---- the time-scale owner

class TimeScaleTest : public testing_support::WorldTest {};

TEST_F(TimeScaleTest, WorkedOutFromEveryPartyThatStopsOrSlowsTheGame) {
  struct Case {
    const char* steps;  // P pause, R resume, M match over, S slow motion starts, E slow motion ends, X reset
    float scale;
  };
  // Each party is remembered apart from the others. In "SPER" the slow motion ends during the
  // pause, so the scale stays 0 until the resume gives 1, not 0.1. "SSE" shows that starts are not
  // counted, as one end undoes two of them. In "SME" and "MPR" the finished match holds 0 whatever
  // else ends.
  const Case cases[] = {
      {"", 1.0f},     {"S", 0.1f},   {"SE", 1.0f}, {"SP", 0.0f},   {"SPR", 0.1f},
      {"SPER", 1.0f}, {"PSR", 0.1f}, {"SM", 0.0f}, {"SME", 0.0f},  {"SMEX", 1.0f},
      {"MX", 1.0f},   {"SSE", 1.0f}, {"PE", 0.0f}, {"SPEX", 1.0f}, {"MPR", 0.0f},
  };
  for (const Case& c : cases) {
    // The owner's state outlives a case, so without this reset a pause or match end from one row
    // would carry into the next.
    GameTimeScale::Reset();
    for (const char* s = c.steps; *s; ++s) {
      switch (*s) {
        case 'P':
          GameTimeScale::Pause();
          break;
        case 'R':
          GameTimeScale::Resume();
          break;
        case 'M':
          GameTimeScale::EndMatch();
          break;
        case 'S':
          GameTimeScale::StartSlowMotion();
          break;
        case 'E':
          GameTimeScale::EndSlowMotion();
          break;
        case 'X':
          GameTimeScale::Reset();
          break;
      }
    }
    EXPECT_FLOAT_EQ(Time::Scale(), c.scale) << c.steps;
    // The scale in force and the one the owner works out must agree after the last step.
    EXPECT_FLOAT_EQ(GameTimeScale::Wanted(), c.scale) << c.steps;
  }
}

TEST_F(TimeScaleTest, TheEndOfASlowMotionLeavesAGameStoppedByAnyoneElseStopped) {
  GameTimeScale::StartSlowMotion();
  Time::SetScale(0.0f);  // someone who does not go through the owner
  // Ending must not write 1 over a 0 that the owner did not set itself, yet its own slow-motion
  // flag still has to clear, as the last check shows.
  GameTimeScale::EndSlowMotion();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_FALSE(GameTimeScale::InSlowMotion());
}

TEST_F(TimeScaleTest, ASceneLoadForgetsTheLastScenesPauseAndMatchEnd) {
  // The scene builds nothing, so no object in it can clear the pause or the match end; the load
  // itself has to.
  World().RegisterScene("Next", [](engine::World&) {});
  GameTimeScale::Pause();
  GameTimeScale::EndMatch();
  World().OpenScene("Next");
  EXPECT_FALSE(GameTimeScale::Paused());
  EXPECT_FALSE(GameTimeScale::MatchOver());
  // Sets a running scale by hand, since ending a slow motion leaves a stopped game stopped. The
  // start and end that follow make the owner work the scale out again, and a remembered pause or
  // match end would then show as 0 instead of 1.
  Time::SetScale(1.0f);
  GameTimeScale::StartSlowMotion();
  GameTimeScale::EndSlowMotion();
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

}  // namespace
