// A replay from a stranger is read within ReplayLimits: a file past any cap is
// refused with the cap named, before anything of it is built beyond the cap,
// and a file at every cap is still taken.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "app/ReplayFile.h"
#include "app/ReplayLimits.h"

using app::ReplayFile;
using Limits = app::ReplayLimits;
using testing::HasSubstr;

namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  // The cast makes a byte such as 0xff count as 255. Where char is signed it would otherwise widen
  // to a negative number and flip the upper bits of the hash as well.
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// A header's fields that a case may change; the body's length and hash always match it.
struct Header {
  // Has to agree with the body's t lines: the body "t 0 1" used by many cases is one frame of 0
  // seconds, which fits this default.
  std::uint64_t frames = 1;
  std::string data = "{}";
  std::string texts = "[]";
  std::string more;  // extra fields, each with its leading comma
};

// Builds a whole replay: the header on one line, then the body. The texts, data and extra fields
// go in as raw JSON, so a case can make them as large as it likes, while length and hash are
// worked out from the body given. Doubled braces are fmt's way of writing one.
std::string WithHeader(const std::string& body, const Header& h = {}) {
  return fmt::format(
      "{{\"format\":\"lanehop-replay\",\"version\":1,\"game\":\"test\",\"seed\":1,\"clockEpochMs\":0,"
      "\"device\":\"desktop\",\"scene\":\"Playground\",\"frames\":{},\"endHash\":\"0000000000000000\","
      "\"texts\":{},\"data\":{}{},\"body\":{{\"bytes\":{},\"fnv1a64\":\"{:016x}\"}}}}\n{}",
      h.frames, h.texts, h.data, h.more, body.size(), Fnv1a(body), body);
}

// "{"name0":"","name1":"",...}" with `count` names of `length` characters.
std::string DataFiles(std::size_t count, std::size_t length) {
  std::string data = "{";
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = fmt::format("{}", i);
    // Pads at the front, so number 7 at length 8 becomes "fffffff7". The names stay distinct
    // because the digits differ, and length must be at least the number of digits or the
    // subtraction wraps round.
    name.insert(0, length - name.size(), 'f');
    data += fmt::format("{}\"{}\":\"\"", i ? "," : "", name);
  }
  return data + "}";
}

std::string Repeated(std::string_view piece, std::size_t times, std::string_view separator = "") {
  std::string out;
  out.reserve(times * (piece.size() + separator.size()));
  for (std::size_t i = 0; i < times; ++i) {
    // The separator goes only between pieces: "0" three times with "," gives "0,0,0", which a JSON
    // list needs, as it allows no trailing comma.
    if (i && !separator.empty()) out += separator;
    out += piece;
  }
  return out;
}

struct Case {
  const char* name;
  // A function, so each large text is built only when its case runs and is freed before the next.
  std::function<std::string()> make;
  std::string says;  // names the cap
};

TEST(ReplayLimitsTest, AFilePastACapIsRefusedWithTheCapNamed) {
  const Case cases[] = {
      {"a header longer than its cap", [] { return std::string(Limits::kMaxHeaderBytes + 1, ' ') + "\n"; },
       fmt::format("longer than the {} bytes a replay's header", Limits::kMaxHeaderBytes)},
      {"a header of nested brackets", [] { return std::string(1 << 20, '[') + "\n"; },
       fmt::format("nests deeper than the {} levels", Limits::kMaxHeaderNesting)},
      {"a header of many values",
       [] { return WithHeader("t 0 1\n", {.more = ",\"x\":[" + Repeated("0", 20000, ",") + "]"}); },
       fmt::format("more than the {} values", Limits::kMaxHeaderValues)},
      {"more data files than the game writes",
       [] { return WithHeader("t 0 1\n", {.data = DataFiles(Limits::kMaxDataFiles + 1, 8)}); },
       fmt::format("more than the {} data files", Limits::kMaxDataFiles)},
      {"a data file name too long to write", [] { return WithHeader("t 0 1\n", {.data = DataFiles(1, 255)}); },
       fmt::format("longer than the {} a data file name may have", Limits::kMaxDataFileNameBytes)},
      {"more texts than a replay holds",
       [] { return WithHeader("t 0 1\n", {.texts = fmt::format("[{}]", Repeated("\"Pad\"", Limits::kMaxTexts + 1, ","))}); },
       fmt::format("more than the {} texts", Limits::kMaxTexts)},
      {"more frames than a recording holds, in a small file",
       [] { return WithHeader("t 0.016 60000000\n", {.frames = 60'000'000}); },
       fmt::format("more than the {} a replay may hold", Limits::kMaxFrames)},
      {"a frame longer than a real frame", [] { return WithHeader("t 1000000 1\n"); },
       fmt::format("longer than the {} s a frame may take", Limits::kMaxFrameSeconds)},
      {"frames longer in all than a recording",
       [] {
         // One frame of 1 s more than the total allows. The header gets the same count, so the
         // total is what is wrong and not a mismatch between header and body.
         const auto frames = static_cast<std::uint64_t>(Limits::kMaxSeconds) + 1;
         return WithHeader(fmt::format("t 1 {}\n", frames), {.frames = frames});
       },
       fmt::format("longer in all than the {} s a replay may last", Limits::kMaxSeconds)},
      {"a line of spaces", [] { return WithHeader("t 0 1\n@1\n" + std::string(1 << 20, ' ') + "\n"); },
       fmt::format("line 4: longer than the {} bytes a record may hold", Limits::kMaxRecordLineBytes)},
      {"more records than a recording holds",
       [] { return WithHeader("t 0 1\n@1\n" + Repeated("k 1 1\n", Limits::kMaxRecords + 1)); },
       fmt::format("more than the {} input records", Limits::kMaxRecords)},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto file = ReplayFile::Parse(c.make(), error);
    EXPECT_FALSE(file.has_value()) << c.name;
    // The message is checked as well as the refusal, since a file refused for some other reason
    // would say nothing about this cap.
    EXPECT_THAT(error, HasSubstr(c.says)) << c.name;
  }
}

TEST(ReplayLimitsTest, AFileAtEveryCapIsTaken) {
  // A number of frames, despite its name: as many of the longest frames as fit the total. Caps of
  // 3600 s in all and 10 s a frame would give 360. The cast rounds down, so the total is never
  // passed.
  const auto seconds = static_cast<std::uint64_t>(Limits::kMaxSeconds / Limits::kMaxFrameSeconds);
  const std::string texts =
      fmt::format("[{}]", Repeated(fmt::format("\"{}\"", std::string(Limits::kMaxTextBytes, 'p')), Limits::kMaxTexts, ","));
  // One t line covers all the frames; a key goes down in the first and up in the last, so records
  // at both ends of the range are read.
  const std::string body = fmt::format("t {} {}\n@1\nk 1 1\n@{}\nk 1 0\n", Limits::kMaxFrameSeconds, seconds, seconds);
  std::string error;
  const auto file = ReplayFile::Parse(
      WithHeader(
          body,
          {.frames = seconds, .data = DataFiles(Limits::kMaxDataFiles, Limits::kMaxDataFileNameBytes), .texts = texts}),
      error);
  ASSERT_TRUE(file.has_value()) << error;
  EXPECT_EQ(file->header.dataFiles.size(), Limits::kMaxDataFiles);
  EXPECT_EQ(file->texts.size(), Limits::kMaxTexts);
  EXPECT_EQ(file->header.frames, seconds);

  // The longest record the recorder writes fits a line.
  ReplayFile screen = *file;
  app::ReplayEvent e{.frame = 1, .kind = app::ReplayEvent::Kind::Screen};
  // Values chosen for their printed length: the smallest int takes 11 characters, the floats 14
  // each and the double 24. The int is written as a subtraction because 2147483648 does not fit an
  // int before the minus is applied.
  e.screen = {.width = -2147483647 - 1,
              .height = -2147483647 - 1,
              .safeArea = {-1.1754944e-38f, -1.1754944e-38f, -1.1754944e-38f, -1.1754944e-38f},
              .refreshRate = -2.2250738585072014e-308,
              .dpi = -1.1754944e-38f};
  screen.events = {e};
  const std::string text = screen.Serialize();
  // The newline in the search makes it match only at the start of a line; adding 1 steps past it
  // to the record itself.
  const std::size_t line = text.find("\ns ") + 1;
  EXPECT_LT(text.find('\n', line) - line, Limits::kMaxRecordLineBytes);
}

}  // namespace
