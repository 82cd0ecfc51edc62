// The voice pool on its own: which voices end, when, and that each start of a
// slot ends once, whether the voices are advanced silently or mixed.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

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

}  // namespace
