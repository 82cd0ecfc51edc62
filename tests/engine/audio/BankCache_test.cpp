// A sound bank kept between runs: read back to the last bit, never a file of
// another build or bank, a damaged file ignored (built again) without a crash,
// and the audio engine reading a kept shared bank instead of building it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/audio/BankCache.h"
#include "engine/core/FileCaps.h"
#include "engine/core/Paths.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The tone bank with samples that only a copy of the bits keeps: a NaN with a payload,
// a negative zero, the smallest subnormal, an infinity.
SoundBankDefinition OddBank() {
  SoundBankDefinition d;
  audio_test::BuildToneBank(d);
  // The exponent bits are all ones and the top fraction bit is set, so this is a quiet NaN, with
  // 0x1234 as its payload. The bits go in through memcpy because a conversion from the integer
  // would give an ordinary large number.
  std::uint32_t nanBits = 0x7fc01234u;
  float nan;
  std::memcpy(&nan, &nanBits, sizeof nan);
  d.sounds.push_back({"odd", {nan, -0.0f, std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(), 0.5f}});
  // A sound of no samples must come back as a sound of no samples, with its name and its place in
  // the list kept.
  d.sounds.push_back({"empty", {}});
  return d;
}

// Compares bytes because == on floats would fail for the NaN, which differs from itself, and would
// let -0.0 pass for 0.0. Two empty vectors match before memcmp is reached, since their data() may
// be null.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Order counts: entries are paired by index. Each size is asserted before its loop, so a shorter
// list in b is never read past its end. A failed ASSERT leaves this helper only, and the calling
// test runs on.
void ExpectSame(const SoundBankDefinition& a, const SoundBankDefinition& b) {
  ASSERT_EQ(a.sounds.size(), b.sounds.size());
  for (std::size_t i = 0; i < a.sounds.size(); ++i) {
    EXPECT_EQ(a.sounds[i].name, b.sounds[i].name);
    EXPECT_TRUE(SameBits(a.sounds[i].samples, b.sounds[i].samples)) << a.sounds[i].name;
  }
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const EventDefinition &x = a.events[i], &y = b.events[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.sound, y.sound);
    EXPECT_EQ(x.switchGroup, y.switchGroup);
    ASSERT_EQ(x.cases.size(), y.cases.size());
    for (std::size_t c = 0; c < x.cases.size(); ++c) {
      EXPECT_EQ(x.cases[c].state, y.cases[c].state);
      EXPECT_EQ(x.cases[c].sound, y.cases[c].sound);
    }
    EXPECT_EQ(x.bus, y.bus);
    // Plain equality is enough for the numbers of events and parameters, as the odd values sit in
    // the samples alone; a NaN here would fail even against its own copy.
    EXPECT_EQ(x.gain, y.gain);
    EXPECT_EQ(x.loop, y.loop);
    EXPECT_EQ(x.positional, y.positional);
    EXPECT_EQ(x.maxDistance, y.maxDistance);
    EXPECT_EQ(x.pitchVariation, y.pitchVariation);
    EXPECT_EQ(x.crossfadeSeconds, y.crossfadeSeconds);
  }
  ASSERT_EQ(a.parameters.size(), b.parameters.size());
  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    EXPECT_EQ(a.parameters[i].name, b.parameters[i].name);
    EXPECT_EQ(a.parameters[i].defaultValue, b.parameters[i].defaultValue);
    EXPECT_EQ(a.parameters[i].drivesBusVolume, b.parameters[i].drivesBusVolume);
    EXPECT_EQ(a.parameters[i].bus, b.parameters[i].bus);
  }
}

class BankCacheTest : public testing_support::WorldTest {
 protected:
  // Each call makes a new cache object over the same directory, so what one call writes and the
  // next reads has to pass through the file. The argument takes the place of the program's build
  // id.
  BankCache Cache(std::string program = "build-a") const { return BankCache(DataDir() / "banks", program); }
};

TEST_F(BankCacheTest, AKeptBankReadsBackToTheLastBitForItsOwnBuildAndName) {
  const SoundBankDefinition bank = OddBank();
  ASSERT_TRUE(Cache().Write("Tones", bank));
  const auto read = Cache().Read("Tones");
  ASSERT_TRUE(read);
  ExpectSame(bank, *read);

  EXPECT_FALSE(Cache("build-b").Read("Tones")) << "another build's file";
  EXPECT_FALSE(Cache().Read("Other")) << "no file of that bank";
  // Both builds use the same file for a bank of one name, so this write replaces the first build's
  // copy and the read after it must find nothing.
  ASSERT_TRUE(Cache("build-b").Write("Tones", bank));
  EXPECT_FALSE(Cache().Read("Tones")) << "replaced by the other build's";
  EXPECT_TRUE(Cache("build-b").Read("Tones"));

  EXPECT_FALSE(Cache("").Write("Tones", bank)) << "a program without a build id keeps nothing";
  EXPECT_FALSE(Cache("").Read("Tones"));
  EXPECT_FALSE(Cache().Write("../Tones", bank)) << "a name that is not one plain file name";
  // From the "banks" directory, "../Tones" would have landed here, one level up.
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "Tones.bank"));
  // Another build's file, a missing file, an empty build id and a refused name are ordinary
  // misses, so none of them may log a warning or worse.
  for (const auto& line : World().log.Captured()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
}

TEST_F(BankCacheTest, ADamagedFileIsIgnoredWithAWarning) {
  ASSERT_TRUE(Cache().Write("Tones", OddBank()));
  const std::filesystem::path file = Cache().FileOf("Tones");
  const std::string good = *ReadFile(file, kMaxSoundBankFileBytes);
  // 49 bytes in all: the 7 and the 5 are the lengths of "build-a" and "Tones", so the sum must
  // change with either name. The first count of the bank's contents starts at this offset.
  const std::size_t header = 21 + 8 + 7 + 8 + 5;  // the format's line, the program's and the bank's names
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string flipped = good, huge = good;
  // One bit changes and the length stays the same, so the file's size cannot give the damage away.
  flipped[good.size() / 2] ^= 0x10;
  // The largest 64-bit value: multiplied by an element size it would wrap round, so the reader has
  // to reject it before it sizes anything by it. It is copied in with memcpy because offset 49 is
  // not aligned for a 64-bit write.
  const std::uint64_t many = ~0ull;
  std::memcpy(huge.data() + header, &many, sizeof many);
  const Case cases[] = {
      {"cut in the samples", good.substr(0, good.size() / 2)},
      {"cut before its checksum", good.substr(0, good.size() - 3)},
      {"a sample's bit flipped", flipped},
      {"a count beyond the file", huge},
      {"bytes after its end", good + "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileAtomic(file, c.bytes);
    // Cleared for each case, so that the warning found below was logged by this read and not by
    // the one before.
    World().log.ClearCaptured();
    EXPECT_FALSE(Cache().Read("Tones"));
    EXPECT_TRUE(World().log.Contains("is damaged", LogLevel::Warning));
  }
  // Cuts inside the format's line, right after the names, and one byte short of the full 8-byte
  // count. Only the failed read is required here, not a warning.
  for (std::size_t cut : {std::size_t{10}, header, header + 7}) {
    WriteFileAtomic(file, good.substr(0, cut));
    EXPECT_FALSE(Cache().Read("Tones")) << "cut at " << cut;
  }
  WriteFileAtomic(file, good);
  EXPECT_TRUE(Cache().Read("Tones")) << "the cases above spoil only their copy";
}

// The engine keeps shared banks only, and reads a kept one instead of building it.
TEST_F(BankCacheTest, TheEngineBuildsASharedBankOnceAndReadsItBackAfter) {
  if (ProgramBuildId().empty()) GTEST_SKIP() << "this program has no build id";
  auto& audio = World().GetSubsystem<AudioEngine>();
  const std::filesystem::path dir = DataDir() / "kept";
  audio.KeepBanksIn(dir);
  // Same directory and build id as the engine uses, so this cache can read what the engine keeps
  // and write what the engine will accept.
  const BankCache cache(dir, ProgramBuildId());
  int builds = 0;
  auto build = [&builds](SoundBankDefinition& d) {
    ++builds;
    audio_test::BuildToneBank(d);
  };

  audio.RegisterBank("KeptOnce", build, /*shared=*/true);
  ASSERT_TRUE(SoundBank("KeptOnce").Load());
  EXPECT_EQ(builds, 1);
  // The file must already be there when Load returns, as nothing runs in between.
  const auto kept = cache.Read("KeptOnce");
  ASSERT_TRUE(kept);
  SoundBankDefinition built;
  audio_test::BuildToneBank(built);
  ExpectSame(built, *kept);

  // A bank kept by an earlier run: its own event is there, the builder never runs.
  SoundBankDefinition earlier;
  audio_test::BuildToneBank(earlier);
  // The builder never makes this event, so posting it successfully further down proves that the
  // bank came from the file.
  earlier.events.push_back({.name = "OnlyInTheKeptCopy", .sound = "beep"});
  ASSERT_TRUE(cache.Write("KeptEarlier", earlier));
  audio.RegisterBank("KeptEarlier", build, /*shared=*/true);
  ASSERT_TRUE(SoundBank("KeptEarlier").Load());
  EXPECT_EQ(builds, 1);
  EXPECT_NE(AudioEvent("OnlyInTheKeptCopy").Post(World().CreateObject("Emitter")), kInvalidPlayingId);

  audio.RegisterBank("NotShared", build);
  ASSERT_TRUE(SoundBank("NotShared").Load());
  // One build for "KeptOnce" and one for this bank; "KeptEarlier" added none.
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(std::filesystem::exists(cache.FileOf("NotShared")));
}

}  // namespace
