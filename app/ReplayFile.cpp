/*
 * Turns a recorded run into a replay file's text and back, refusing input that breaks the format
 * or its caps. Writing builds the body first, since the header line carries the body's length and
 * hash. Reading goes the other way: the header line is parsed under caps and copied into the
 * ReplayFile, the body is hashed in blocks, and the source is then rewound so that BodyReader can
 * read its records. BodyReader checks them against the header's frame count and texts, so the
 * header must be filled in first. The source must therefore be seekable. Reasons for a refusal
 * travel back in `error`.
 */
#include "app/ReplayFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <streambuf>
#include <utility>

#include "app/ReplayLimits.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/PointerEvents.h"
#include "game/variables/SaveEncoding.h"

namespace app {

namespace {

namespace sv = Quillmoss::ScriptableVariables;
using engine::InputEventKind;
using Limits = ReplayLimits;
// Serialize writes this name and ReadHeader demands it, so changing it makes replays already
// written unreadable.
constexpr const char* kFormatName = "lanehop-replay";
constexpr std::uint64_t kFnvStart = 1469598103934665603ull;

// Passing an earlier result as `h` carries the hash on: Fnv1a("b", Fnv1a("a")) equals Fnv1a("ab").
// BodyMatches relies on this to get, block by block, the value Serialize gets from the whole body
// at once.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = kFnvStart) {
  // Without the cast, a byte above 127 would be sign-extended where char is signed and change the
  // upper bits too, so the hash would differ between platforms. The product wraps modulo 2^64, as
  // unsigned arithmetic does.
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string MiB(std::uint64_t bytes) { return fmt::format("{:.0f} MiB", static_cast<double>(bytes) / (1 << 20)); }

// Unterminated means that bytes came but the stream ended before a '\n'; None means that it ended
// with no byte at all, the clean end of a body. After TooLong the rest of the line is still in the
// stream.
enum class LineEnd { Newline, Unterminated, TooLong, None };

// The next line, without its '\n', of at most `cap` bytes: never more in memory.
LineEnd ReadLine(std::streambuf& in, std::string& line, std::size_t cap) {
  line.clear();
  for (;;) {
    // Kept as an int, since eof lies outside the values a byte can have; in a char, the byte 0xFF
    // could be taken for the end.
    const int c = in.sbumpc();
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineEnd::None : LineEnd::Unterminated;
    if (c == '\n') return LineEnd::Newline;
    // Tested after the newline, so a line of exactly `cap` bytes followed by '\n' still passes.
    if (line.size() == cap) return LineEnd::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

// A text as a stream that can be read twice, without a copy.
class ViewBuffer : public std::streambuf {
 public:
  // Only pointers into `text` are kept, so its bytes must outlive the buffer.
  explicit ViewBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());  // only ever read
    setg(begin, begin, begin + text.size());
  }

 protected:
  // Turns each kind of seek into an offset from the start. With 40 of 100 bytes read, a seek of 0
  // from the current place gives 40, which is how Read learns where the body begins. The base
  // class's seekoff just fails, and Read would then call every text damaged.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    const off_type base = dir == std::ios_base::beg   ? 0
                          : dir == std::ios_base::cur ? gptr() - eback()
                                                      : egptr() - eback();
    return seekpos(pos_type(base + off), which);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
    const off_type at = pos;
    // The end itself is a valid place, as for an empty body. A refused seek leaves the read
    // position where it was.
    if (at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return pos;
  }
};

// Padded with zeros because ParseHex takes exactly 16 digits: 255 becomes "00000000000000ff".
std::string Hex(std::uint64_t v) { return fmt::format("{:016x}", v); }

// Sixteen hex digits fill 64 bits exactly, so the value cannot overflow. The test of `end` refuses
// a text whose digits stop early; `out` may already be written by then, so use it only when this
// returns true.
bool ParseHex(const std::string& text, std::uint64_t& out) {
  if (text.size() != 16) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

// std::from_chars, also for floats where the library has none (the browser
// build's libc++): strtod and strtof round correctly too, and the same digits
// read as the same bits. What from_chars refuses (spaces, hex) is refused first.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& out) {
#if defined(_LIBCPP_VERSION)
  if constexpr (std::is_floating_point_v<T>) {
    // strtof and strtod need a terminating zero, and a token is a view into the middle of a line.
    const std::string text(first, last);
    // Besides spaces and hex this keeps out "inf" and "nan", which strtod would read.
    if (text.empty() || text.find_first_not_of("0123456789.eE-+") != std::string::npos) {
      return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    // The strto functions set errno on a range error but never clear it, so an old ERANGE would
    // make a good number look out of range.
    errno = 0;
    const T value = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), std::errc::result_out_of_range};
    out = value;
    return {first + (end - text.c_str()), std::errc()};
  } else {
    return std::from_chars(first, last, out);
  }
#else
  return std::from_chars(first, last, out);
#endif
}

// A whole token as a number; floats must be finite.
template <class T>
bool Number(std::string_view token, T& out) {
  // std::from_chars refuses a leading '+' but strtod takes it; refusing it here makes both builds
  // accept the same files.
  if (token.empty() || token[0] == '+') return false;
  const auto [end, ec] = FromChars(token.data(), token.data() + token.size(), out);
  // A number that stops early is refused too: "12x" reads as 12 but leaves `end` at the x.
  if (ec != std::errc() || end != token.data() + token.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The tokens are views into `line` and hold only until it changes. Each single space separates, so
// "k  5" gives "k", "" and "5", and an empty line gives one empty token. There is thus at least
// one token, which lets BodyReader::Line take t[0] without a test.
void Split(std::string_view line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    tokens.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

// The counterpart of BodyReader::Event: tags, field order and field counts must change in both
// together. "{}" writes the shortest digits that read back as the same floating-point value, so
// the numbers survive the trip bit for bit.
void WriteEvent(std::string& out, const ReplayEvent& e) {
  if (e.kind == ReplayEvent::Kind::Screen) {
    const engine::ScreenState& s = e.screen;
    out += fmt::format("s {} {} {} {} {} {} {} {} {} {}\n", s.width, s.height, s.safeArea.x, s.safeArea.y,
                       s.safeArea.width, s.safeArea.height, static_cast<int>(s.orientation), s.refreshRate,
                       s.isMobile ? 1 : 0, s.dpi);
    return;
  }
  if (e.kind == ReplayEvent::Kind::Focus) {
    out += fmt::format("a {}\n", e.down ? 1 : 0);
    return;
  }
  const int d = e.down ? 1 : 0;
  switch (e.input) {
    case InputEventKind::Key:
      out += fmt::format("k {} {}\n", e.code, d);
      break;
    case InputEventKind::PadAdded:
      // The name goes in as its index into `texts`; written out, a name with a space would be
      // split into several fields.
      out += fmt::format("pa {} {}\n", e.device, e.text);
      break;
    case InputEventKind::PadRemoved:
      out += fmt::format("pr {}\n", e.device);
      break;
    case InputEventKind::PadButton:
      out += fmt::format("pb {} {} {}\n", e.device, e.code, d);
      break;
    case InputEventKind::PadAxis:
      out += fmt::format("px {} {} {}\n", e.device, e.code, e.value.x);
      break;
    case InputEventKind::ControlWrite:
      out += fmt::format("c {} {} {}\n", e.text, e.value.x, e.value.y);
      break;
    case InputEventKind::FocusLost:
      out += "fl\n";
      break;
    case InputEventKind::Pointer:
      out += fmt::format("p {} {} {} {}\n", e.device, e.code, e.value.x, e.value.y);
      break;
  }
}

// Reads the body's records into `file`; false with `error` on the first fault.
class BodyReader {
 public:
  explicit BodyReader(ReplayFile& file) : file_(file) {}

  // Expects `body` to stand just after the header's newline. Stops at the first fault; the sums
  // over the whole body can only be judged after the last line.
  bool Read(std::streambuf& body, std::string& error) {
    std::size_t lineNumber = 2;  // the header is line 1
    std::string line;
    std::vector<std::string_view> tokens;
    for (;; ++lineNumber) {
      const LineEnd end = ReadLine(body, line, Limits::kMaxRecordLineBytes);
      if (end == LineEnd::None) break;
      if (end == LineEnd::TooLong) {
        return Fail(error, lineNumber,
                    fmt::format("longer than the {} bytes a record may hold", Limits::kMaxRecordLineBytes));
      }
      if (end == LineEnd::Unterminated) return Fail(error, lineNumber, "the last line does not end");
      Split(line, tokens);
      if (!Line(tokens)) return Fail(error, lineNumber, problem_);
    }
    // Delta has already refused too many frames, so only too few can be found here.
    if (frames_ != file_.header.frames) {
      error = fmt::format("its frame times cover {} frames, not the {} its header says", frames_, file_.header.frames);
      return false;
    }
    if (markerOpen_) return Fail(error, lineNumber - 1, "a frame without records");
    return true;
  }

 private:
  bool Fail(std::string& error, std::size_t line, const std::string& what) {
    error = fmt::format("line {}: {}", line, what);
    return false;
  }
  // Keeps the reason for Read, which adds the line number. It returns false so that a check can
  // end with "return Bad(...)".
  bool Bad(std::string what) {
    problem_ = std::move(what);
    return false;
  }

  bool Line(const std::vector<std::string_view>& t) {
    const std::string_view tag = t[0];
    if (tag == "t") return Delta(t);
    if (!tag.empty() && tag[0] == '@') return Marker(tag.substr(1), t.size());
    // Frames count from 1, so 0 means that no marker has come yet.
    if (frame_ == 0) return Bad("a record before any frame");
    ReplayEvent e;
    e.frame = frame_;
    if (!Event(tag, t, e)) return false;
    // Tested before adding, so exactly kMaxRecords records fit. Frame times and markers do not
    // count towards it.
    if (file_.events.size() == Limits::kMaxRecords) {
      return Bad(fmt::format("more than the {} input records a replay may hold", Limits::kMaxRecords));
    }
    file_.events.push_back(e);
    markerOpen_ = false;
    return true;
  }

  // Adds one run of equal frame times. If the header says 100 frames, "t 0.016 60" and "t 0.02 40"
  // bring frames_ to 60 and then 100, and seconds_ to 0.96 and then 1.76; any further run is
  // refused, as no frames remain.
  bool Delta(const std::vector<std::string_view>& t) {
    ReplayDeltaRun run;
    if (t.size() != 3 || !Number(t[1], run.seconds) || !Number(t[2], run.count)) return Bad("a bad frame time");
    if (run.seconds > Limits::kMaxFrameSeconds) {
      return Bad(fmt::format("a frame time longer than the {} s a frame may take", Limits::kMaxFrameSeconds));
    }
    if (run.seconds < 0.0 || run.count == 0) return Bad("a frame time out of range");
    // Frame times must all come before the first marker; frame_ also catches one that follows a
    // marker still without records.
    if (!file_.events.empty() || frame_ != 0) return Bad("a frame time after the records");
    // The header's frame count is within its cap: no sum below can overflow.
    if (run.count > file_.header.frames - frames_) return Bad("more frame times than frames");
    frames_ += run.count;
    seconds_ += run.seconds * static_cast<double>(run.count);
    if (seconds_ > Limits::kMaxSeconds) {
      return Bad(fmt::format("frame times longer in all than the {} s a replay may last", Limits::kMaxSeconds));
    }
    file_.deltas.push_back(run);
    return true;
  }

  // Frame numbers must rise, but may skip frames that have no records. With frame_ at 5 and 10
  // frames in the header, "@7" passes while "@5" and "@11" are refused; "@0" fails even at the
  // start.
  bool Marker(std::string_view number, std::size_t tokens) {
    std::uint64_t f = 0;
    if (tokens != 1 || !Number(number, f)) return Bad("a bad frame number");
    if (f <= frame_ || f > file_.header.frames) return Bad("frame numbers out of order or past the end");
    if (markerOpen_) return Bad("a frame without records");
    frame_ = f;
    markerOpen_ = true;
    return true;
  }

  // The bound ensures that an index kept in an event points at an existing text.
  bool Text(std::string_view token, std::uint32_t& out) { return Number(token, out) && out < file_.texts.size(); }

  bool Flag(std::string_view token, bool& out) {
    if (token != "0" && token != "1") return false;
    out = token == "1";
    return true;
  }

  template <class Enum>
  bool Code(std::string_view token, Enum count, std::uint8_t& out, bool zeroAllowed = true) {
    // Read wide and narrowed only after the range test: 256 cut to eight bits first would pass as
    // 0. `count` itself is already out of range.
    unsigned v = 0;
    if (!Number(token, v) || v >= static_cast<unsigned>(count) || (!zeroAllowed && v == 0)) return false;
    out = static_cast<std::uint8_t>(v);
    return true;
  }

  // Tag and token count are matched together, so a known tag with a field too many or too few is
  // reported as an unknown record. Only "s" and "a" set `kind`; the others keep its default,
  // Input. A failed check may leave `e` half filled, and Line then drops it.
  bool Event(std::string_view tag, const std::vector<std::string_view>& t, ReplayEvent& e) {
    const std::size_t n = t.size();
    bool ok = false;
    if (tag == "s" && n == 11) {
      e.kind = ReplayEvent::Kind::Screen;
      engine::ScreenState& s = e.screen;
      int orientation = 0;
      bool mobile = false;
      ok = Number(t[1], s.width) && Number(t[2], s.height) && s.width > 0 && s.height > 0 &&
           Number(t[3], s.safeArea.x) && Number(t[4], s.safeArea.y) && Number(t[5], s.safeArea.width) &&
           Number(t[6], s.safeArea.height) && Number(t[7], orientation) && orientation >= 0 && orientation <= 3 &&
           Number(t[8], s.refreshRate) && Flag(t[9], mobile) && Number(t[10], s.dpi);
      s.orientation = static_cast<engine::ScreenOrientation>(orientation);
      s.isMobile = mobile;
    } else if (tag == "a" && n == 2) {
      e.kind = ReplayEvent::Kind::Focus;
      ok = Flag(t[1], e.down);
    } else if (tag == "k" && n == 3) {
      e.input = InputEventKind::Key;
      ok = Code(t[1], engine::Key::Count, e.code, false) && Flag(t[2], e.down);
    } else if (tag == "pa" && n == 3) {
      e.input = InputEventKind::PadAdded;
      ok = Number(t[1], e.device) && Text(t[2], e.text);
    } else if (tag == "pr" && n == 2) {
      e.input = InputEventKind::PadRemoved;
      ok = Number(t[1], e.device);
    } else if (tag == "pb" && n == 4) {
      e.input = InputEventKind::PadButton;
      ok = Number(t[1], e.device) && Code(t[2], engine::GamepadButton::Count, e.code) && Flag(t[3], e.down);
    } else if (tag == "px" && n == 4) {
      e.input = InputEventKind::PadAxis;
      ok = Number(t[1], e.device) && Code(t[2], engine::GamepadAxis::Count, e.code) && Number(t[3], e.value.x) &&
           std::fabs(e.value.x) <= 1.0f;
    } else if (tag == "c" && n == 4) {
      e.input = InputEventKind::ControlWrite;
      ok = Text(t[1], e.text) && Number(t[2], e.value.x) && Number(t[3], e.value.y);
    } else if (tag == "fl" && n == 1) {
      e.input = InputEventKind::FocusLost;
      ok = true;
    } else if (tag == "p" && n == 5) {
      e.input = InputEventKind::Pointer;
      // The limit is exclusive, so the phases 0, 1 and 2 pass.
      ok = Number(t[1], e.device) && Code(t[2], 3, e.code) && Number(t[3], e.value.x) && Number(t[4], e.value.y);
    } else {
      return Bad("an unknown record");
    }
    return ok || Bad(fmt::format("a bad '{}' record", tag));
  }

  ReplayFile& file_;
  std::uint64_t frames_ = 0;  // covered by frame times so far
  double seconds_ = 0.0;      // their real time
  std::uint64_t frame_ = 0;   // of the records being read
  bool markerOpen_ = false;   // a frame marker still without records
  std::string problem_;
};

// An integer field within T's range. A float, even an integral one, is refused:
// its conversion to an integer beyond the range is undefined.
template <class T>
T IntegerField(const nlohmann::json& j, const char* key) {
  // A missing key throws here, and Read's handler turns that into an error text, as it does for
  // the throw below.
  const nlohmann::json& v = j.at(key);
  // The parser stores integers without a minus sign as unsigned, so this comes first and the next
  // branch is left with the negative ones. For a 32-bit field 4294967295 passes and 4294967296
  // throws.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    // A plain comparison of -1 with an unsigned 64-bit minimum would convert -1 to a huge number
    // and let it through; std::cmp_greater_equal compares the true values.
    if (std::cmp_greater_equal(i, std::numeric_limits<T>::min()) &&
        std::cmp_less_equal(i, std::numeric_limits<T>::max())) {
      return static_cast<T>(i);
    }
  }
  throw std::out_of_range(std::string("\"") + key + "\" is not an integer in range");
}

// Format and version are judged before other fields are touched, so a foreign file or another
// format version gets its own message and not a complaint about a missing field. On false, `file`
// may be partly filled, and Read discards it.
bool ReadHeader(const nlohmann::json& j, ReplayFile& file, std::string& error) {
  ReplayHeader& h = file.header;
  if (!j.is_object() || j.value("format", "") != kFormatName) {
    error = "it is not a lanehop replay";
    return false;
  }
  // `contains` must come first: operator[] on a const object is undefined for a missing key. The
  // integer test refuses 1.0, which would compare equal to 1.
  if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] != ReplayFile::kFormatVersion) {
    error = "it is in a replay format this version does not read";
    return false;
  }
  h.game = j.at("game").get<std::string>();
  h.seed = IntegerField<std::uint32_t>(j, "seed");
  h.clockEpochMs = IntegerField<std::int64_t>(j, "clockEpochMs");
  h.device = j.at("device").get<std::string>();
  h.scene = j.at("scene").get<std::string>();
  h.frames = IntegerField<std::uint64_t>(j, "frames");
  // BodyReader::Delta counts on this cap to keep its sums from overflowing.
  if (h.frames > Limits::kMaxFrames) {
    error = fmt::format("it declares {} frames, more than the {} a replay may hold", h.frames, Limits::kMaxFrames);
    return false;
  }
  if (h.frames == 0) {
    error = "its number of frames is out of range";
    return false;
  }
  if (!ParseHex(j.at("endHash").get<std::string>(), h.endHash)) {
    error = "its end hash is not 16 hex digits";
    return false;
  }
  for (const auto& t : j.at("texts")) {
    // The order must be kept, because records refer to texts by position.
    file.texts.push_back(t.get<std::string>());
    if (file.texts.back().size() > Limits::kMaxTextBytes) {
      error = fmt::format("one of its texts is longer than the {} bytes a text may have", Limits::kMaxTextBytes);
      return false;
    }
  }
  std::uint64_t dataBytes = 0;
  for (const auto& [name, encoded] : j.at("data").items()) {
    // IsPlainFileName tests the length as well, but this gives it a message of its own that does
    // not repeat the overlong name.
    if (name.size() > Limits::kMaxDataFileNameBytes) {
      error = fmt::format("it names a data file of {} bytes, longer than the {} a data file name may have", name.size(),
                          Limits::kMaxDataFileNameBytes);
      return false;
    }
    if (!ReplayFile::IsPlainFileName(name)) {
      error = fmt::format("it names a data file '{}' that is not a plain file name", name);
      return false;
    }
    h.dataFiles.emplace_back(name, sv::Base64Decode(encoded.get<std::string>()));
    // Counts the decoded bytes, not the longer Base64 text.
    dataBytes += h.dataFiles.back().second.size();
  }
  if (dataBytes > Limits::kMaxDataBytes) {
    error = fmt::format("its data files hold more than the {} a replay may carry", MiB(Limits::kMaxDataBytes));
    return false;
  }
  return true;
}

// A header past a cap, found while it is parsed: stops the parser before it builds more.
struct HeaderPastCap : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the header line, refusing nesting, values, data files or texts past their caps as they come.
nlohmann::json ParseHeader(const std::string& line) {
  using Event = nlohmann::json::parse_event_t;
  std::size_t values = 0, dataFiles = 0, texts = 0;
  std::string field;  // the top-level key being read
  return nlohmann::json::parse(line, [&](int depth, Event event, nlohmann::json& parsed) {
    // `depth` is the number of containers already open: 0 for the header object itself, 1 for the
    // object under "body".
    if ((event == Event::object_start || event == Event::array_start) && depth >= Limits::kMaxHeaderNesting) {
      throw HeaderPastCap(
          fmt::format("its header nests deeper than the {} levels of a replay's header", Limits::kMaxHeaderNesting));
    }
    if (event == Event::key && depth == 1) field = parsed.get<std::string>();
    // Keys are counted as they are read, so a repeated name counts each time although the finished
    // object would hold it once.
    if (depth == 2 && field == "data" && event == Event::key && ++dataFiles > Limits::kMaxDataFiles) {
      throw HeaderPastCap(
          fmt::format("it carries more than the {} data files a replay may carry", Limits::kMaxDataFiles));
    }
    if (depth == 2 && field == "texts" && event == Event::value && ++texts > Limits::kMaxTexts) {
      throw HeaderPastCap(fmt::format("it holds more than the {} texts a replay may hold", Limits::kMaxTexts));
    }
    // Every parser event counts, not just plain values: "seed": 7 takes two, its key and its
    // value, and an empty array also takes two, its start and its end.
    if (++values > Limits::kMaxHeaderValues) {
      throw HeaderPastCap(
          fmt::format("its header holds more than the {} values a replay's header may hold", Limits::kMaxHeaderValues));
    }
    // Returning false would drop the element from the result.
    return true;
  });
}

// The body's length and hash, read in blocks: false if they are not `bytes` and `hash`.
bool BodyMatches(std::streambuf& in, std::uint64_t bytes, std::uint64_t hash) {
  // A fixed block keeps memory use the same however long the body is.
  char block[1 << 16];
  std::uint64_t read = 0, h = kFnvStart;
  for (;;) {
    const std::streamsize n = in.sgetn(block, sizeof block);
    if (n <= 0) break;
    read += static_cast<std::uint64_t>(n);
    if (read > bytes) return false;  // longer than it says: no need to read on
    h = Fnv1a(std::string_view(block, static_cast<std::size_t>(n)), h);
  }
  return read == bytes && h == hash;
}

}  // namespace

// No separator is among the allowed characters, so a name cannot lead into another folder, and the
// ban on a leading '.' rules out "." and "..". The letters are spelled out as ranges so that the
// locale has no say.
bool ReplayFile::IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > Limits::kMaxDataFileNameBytes || name[0] == '.') return false;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

// Expects events in frame order with frames from 1 up, and deltas that add up to header.frames;
// otherwise Read refuses the result.
std::string ReplayFile::Serialize() const {
  std::string body;
  for (const ReplayDeltaRun& run : deltas) body += fmt::format("t {} {}\n", run.seconds, run.count);
  std::uint64_t frame = 0;
  for (const ReplayEvent& e : events) {
    // Writes a marker only when the frame changes: events of frames 3, 3 and 7 give "@3", two
    // records, "@7" and one record.
    if (e.frame != frame) body += fmt::format("@{}\n", frame = e.frame);
    WriteEvent(body, e);
  }
  nlohmann::json data = nlohmann::json::object();
  // Base64, because a JSON string must be valid UTF-8 and a data file may hold any bytes.
  for (const auto& [name, bytes] : header.dataFiles) data[name] = sv::Base64Encode(bytes);
  const nlohmann::json j = {
      {"format", kFormatName},
      {"version", kFormatVersion},
      {"game", header.game},
      {"seed", header.seed},
      {"clockEpochMs", header.clockEpochMs},
      {"device", header.device},
      {"scene", header.scene},
      {"frames", header.frames},
      {"endHash", Hex(header.endHash)},
      {"texts", texts},
      {"data", data},
      {"body", {{"bytes", body.size()}, {"fnv1a64", Hex(Fnv1a(body))}}},
  };
  // An indent of -1 puts the JSON on one line, which Read needs to find where the header ends;
  // newlines inside strings are escaped. Invalid UTF-8 in a name or text is replaced, where the
  // default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n" + body;
}

std::optional<ReplayFile> ReplayFile::Parse(std::string_view text, std::string& error) {
  if (text.size() > Limits::kMaxFileBytes) {
    error = fmt::format("it is larger than the {} a replay may take", MiB(Limits::kMaxFileBytes));
    return std::nullopt;
  }
  ViewBuffer buffer(text);
  std::istream in(&buffer);
  return Read(in, error);
}

// Works on the stream's buffer directly, so the stream must have one. `error` should come in
// empty, since a text already there is kept when an exception is caught.
std::optional<ReplayFile> ReplayFile::Read(std::istream& in, std::string& error) {
  std::streambuf& source = *in.rdbuf();
  std::string line;
  const LineEnd end = ReadLine(source, line, Limits::kMaxHeaderBytes);
  if (end == LineEnd::TooLong) {
    error = fmt::format("its header is longer than the {} bytes a replay's header may take", Limits::kMaxHeaderBytes);
    return std::nullopt;
  }
  if (end != LineEnd::Newline) {
    error = "it is not a lanehop replay";
    return std::nullopt;
  }
  ReplayFile file;
  try {
    const auto j = ParseHeader(line);
    line = std::string();  // the header's text is no longer needed
    if (!ReadHeader(j, file, error)) return std::nullopt;
    std::uint64_t bodyHash = 0;
    const auto& b = j.at("body");
    const auto bodyBytes = IntegerField<std::uint64_t>(b, "bytes");
    // ReadLine has taken the header's newline, so this is the body's first byte.
    const auto bodyStart = source.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    // The order matters: BodyMatches reads the source to its end, and only then does the last
    // condition bring it back to the body's start for BodyReader.
    if (!ParseHex(b.at("fnv1a64").get<std::string>(), bodyHash) || bodyStart == std::streampos(-1) ||
        !BodyMatches(source, bodyBytes, bodyHash) ||
        source.pubseekpos(bodyStart, std::ios_base::in) == std::streampos(-1)) {
      error = "it is damaged: cut short or changed since it was recorded";
      return std::nullopt;
    }
  } catch (const HeaderPastCap& e) {
    // This handler must stand before the general one, which would also catch HeaderPastCap and
    // wrap its message as an unreadable header.
    error = e.what();
    return std::nullopt;
  } catch (const std::exception& e) {  // JSON that is not a header, or a Base64 that is not one
    if (error.empty()) error = std::string("its header cannot be read (") + e.what() + ")";
    return std::nullopt;
  }
  // Runs only once the hash has matched, so a fault found here lies in the records as they were
  // written, not in later damage.
  if (!BodyReader(file).Read(source, error)) return std::nullopt;
  return file;
}

}  // namespace app
