// The voice pool on its own: which voices end, when, and that each start of a
// slot ends once, whether the voices are advanced silently or mixed.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace engine;

namespace {

const std::vector<float> kSamples(2000, 0.25f);

MixerCommand StartOf(int voice, std::uint32_t serial, std::uint32_t length, bool loop = false) {
  MixerCommand c;
  c.type = MixerCommand::Type::Start;
  c.voice = static_cast<std::uint16_t>(voice);
  c.serial = serial;
  c.samples = length > 0 ? kSamples.data() : nullptr;
  c.length = length;
  c.loop = loop;
  return c;
}

MixerCommand StopOf(int voice, std::uint32_t serial) {
  MixerCommand c;
  c.type = MixerCommand::Type::Stop;
  c.voice = static_cast<std::uint16_t>(voice);
  c.serial = serial;
  return c;
}

using EndList = std::vector<std::pair<int, std::uint32_t>>;

EndList Ends(Mixer& m) {
  EndList out;
  VoiceEnd e;
  while (m.TakeEnd(e)) out.emplace_back(e.voice, e.serial);
  return out;
}

// Runs the same story through Advance and through Mix: the ends must agree, block by block.
class MixerTest : public testing::TestWithParam<bool> {
 protected:
  void Step(int frames) {
    if (GetParam()) {
      std::vector<float> out(static_cast<std::size_t>(2 * frames));
      mixer->Mix(out.data(), frames);
    } else {
      mixer->Advance(frames);
    }
  }
  std::unique_ptr<Mixer> mixer = std::make_unique<Mixer>();
};

TEST_P(MixerTest, VoicesEndInSlotOrderOncePerStart) {
  mixer->Send(StartOf(40, 1, 600));
  mixer->Send(StartOf(5, 1, 300));
  mixer->Send(StartOf(2, 1, 100));
  mixer->Send(StartOf(9, 1, 50, true));  // a loop plays on
  Step(256);
  EXPECT_EQ(Ends(*mixer), (EndList{{2, 1}}));
  Step(256);
  EXPECT_EQ(Ends(*mixer), (EndList{{5, 1}}));
  Step(256);
  EXPECT_EQ(Ends(*mixer), (EndList{{40, 1}}));
  Step(1024);
  EXPECT_EQ(Ends(*mixer), EndList{});
  mixer->Send(StopOf(9, 1));
  Step(256);
  EXPECT_EQ(Ends(*mixer), (EndList{{9, 1}}));
}

TEST_P(MixerTest, ARestartedSlotEndsOnlyForItsNewStart) {
  mixer->Send(StartOf(3, 1, 200));
  mixer->Send(StartOf(3, 2, 1500));  // takes the slot over before it ends
  mixer->Send(StartOf(7, 1, 1500));
  mixer->Send(StartOf(7, 2, 0));  // nothing to play: ends at once and leaves the slot idle
  Step(256);
  EXPECT_EQ(Ends(*mixer), (EndList{{7, 2}}));
  Step(1280);
  EXPECT_EQ(Ends(*mixer), (EndList{{3, 2}}));
  mixer->Send(StopOf(3, 2));  // too late: already ended
  mixer->Send(StartOf(3, 3, 100));
  Step(1024);
  EXPECT_EQ(Ends(*mixer), (EndList{{3, 3}}));
}

INSTANTIATE_TEST_SUITE_P(AdvancedAndMixed, MixerTest, testing::Bool());

// A frame's worth of silent advance at once must leave the voices where advancing
// them block by block does: the same ends in the same order (by block, then by
// slot) and the same positions and fades, heard in the mix that follows.
TEST(MixerAdvance, OneLongStepMatchesItsBlocks) {
  std::vector<float> ramp(3000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
  auto start = [&](int voice, std::uint32_t length, bool loop, float rate, float fade) {
    MixerCommand c = StartOf(voice, 1, length, loop);
    c.samples = ramp.data();
    c.rate = rate;
    c.fadeSeconds = fade;
    c.gain = 0.3f;
    return c;
  };
  auto story = [&](Mixer& m) {
    m.Send(start(40, 300, false, 1.0f, 0.0f));    // ends in the second block
    m.Send(start(6, 2900, false, 3.7f, 0.0f));    // ends in the fourth
    m.Send(start(2, 2900, false, 4.8f, 0.0f));    // ends in the third: after 40, before 6
    m.Send(start(11, 1000, true, 1.0594f, 0.01f));  // a detuned loop fading in
    m.Send(start(12, 700, true, 0.9439f, 0.0f));
  };
  Mixer whole, blocks;
  story(whole);
  story(blocks);
  auto stop = [](Mixer& m) {
    MixerCommand c = StopOf(12, 1);
    c.fadeSeconds = 0.012f;  // ends part way through the next frame
    m.Send(c);
  };
  auto blockwise = [](Mixer& m, int frames) {
    for (; frames > 0; frames -= Mixer::kBlock) m.Advance(std::min(frames, Mixer::kBlock));
  };
  EndList wholeEnds, blockEnds;
  for (int frame = 0; frame < 3; ++frame) {
    if (frame == 1) {
      stop(whole);
      stop(blocks);
    }
    whole.Advance(800);
    blockwise(blocks, 800);
    for (const auto& e : Ends(whole)) wholeEnds.push_back(e);
    for (const auto& e : Ends(blocks)) blockEnds.push_back(e);
  }
  EXPECT_EQ(wholeEnds, (EndList{{40, 1}, {2, 1}, {6, 1}, {12, 1}}));
  EXPECT_EQ(wholeEnds, blockEnds);
  std::vector<float> a(2 * 700), b(2 * 700);
  whole.Mix(a.data(), 700);
  blocks.Mix(b.data(), 700);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, std::vector<float>(a.size(), 0.0f));  // the loop still sounds
}

}  // namespace

// Sounds piled up far past full scale come out under the ceiling, and a quiet
// sound after them plays at its own level, scaled by the headroom alone.
TEST(MixerLimit, APileOfLoudSoundsStaysUnderFullScaleAndAQuietOneAfterIsLeftAlone) {
  constexpr int kLoud = 12;
  std::vector<float> tone(48000);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.9f * std::sin(static_cast<float>(i) * 0.05f);
  const std::vector<float> quiet(48000, 0.25f);
  auto mixer = std::make_unique<Mixer>();
  for (int v = 0; v < kLoud; ++v) {
    MixerCommand c = StartOf(v, 1, 9600);
    c.samples = tone.data();
    mixer->Send(c);
  }
  std::vector<float> out(2 * 9600);
  mixer->Mix(out.data(), 9600);
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_LT(peak, Mixer::kLimitCeiling);
  EXPECT_GT(peak, Mixer::kLimitThreshold * 0.9f);  // limited, not silenced

  MixerCommand q = StartOf(20, 1, 24000);
  q.samples = quiet.data();
  mixer->Send(q);
  std::vector<float> after(2 * 24000);
  mixer->Mix(after.data(), 24000);
  EXPECT_NEAR(after.back(), 0.25f * Mixer::kHeadroom, 0.002f);
}
