#include "app/ReplayFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/LaunchOptions.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/PointerEvents.h"
#include "game/variables/SaveEncoding.h"

namespace app {

namespace {

namespace sv = Quillmoss::ScriptableVariables;
using engine::InputEventKind;
constexpr const char* kFormatName = "lanehop-replay";
constexpr std::size_t kMaxTexts = 4096;
constexpr std::size_t kMaxTextBytes = 1024;

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) { return fmt::format("{:016x}", v); }

bool ParseHex(const std::string& text, std::uint64_t& out) {
  if (text.size() != 16) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

// A whole token as a number; floats must be finite.
template <class T>
bool Number(std::string_view token, T& out) {
  if (token.empty() || token[0] == '+') return false;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  if (ec != std::errc() || end != token.data() + token.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    tokens.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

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

  bool Read(std::string_view body, std::string& error) {
    std::size_t start = 0, lineNumber = 2;  // the header is line 1
    while (start < body.size()) {
      const std::size_t end = body.find('\n', start);
      if (end == std::string_view::npos) return Fail(error, lineNumber, "the last line does not end");
      if (!Line(Split(body.substr(start, end - start)))) return Fail(error, lineNumber, problem_);
      start = end + 1;
      ++lineNumber;
    }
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
  bool Bad(std::string what) {
    problem_ = std::move(what);
    return false;
  }

  bool Line(const std::vector<std::string_view>& t) {
    const std::string_view tag = t[0];
    if (tag == "t") return Delta(t);
    if (!tag.empty() && tag[0] == '@') return Marker(tag.substr(1), t.size());
    if (frame_ == 0) return Bad("a record before any frame");
    ReplayEvent e;
    e.frame = frame_;
    if (!Event(tag, t, e)) return false;
    file_.events.push_back(e);
    markerOpen_ = false;
    return true;
  }

  bool Delta(const std::vector<std::string_view>& t) {
    ReplayDeltaRun run;
    if (t.size() != 3 || !Number(t[1], run.seconds) || !Number(t[2], run.count)) return Bad("a bad frame time");
    if (run.seconds < 0.0 || run.seconds > kMaxRunSeconds || run.count == 0) return Bad("a frame time out of range");
    if (!file_.events.empty() || frame_ != 0) return Bad("a frame time after the records");
    frames_ += run.count;
    if (frames_ > static_cast<std::uint64_t>(kMaxRunFrames) || frames_ > file_.header.frames) {
      return Bad("more frame times than frames");
    }
    file_.deltas.push_back(run);
    return true;
  }

  bool Marker(std::string_view number, std::size_t tokens) {
    std::uint64_t f = 0;
    if (tokens != 1 || !Number(number, f)) return Bad("a bad frame number");
    if (f <= frame_ || f > file_.header.frames) return Bad("frame numbers out of order or past the end");
    if (markerOpen_) return Bad("a frame without records");
    frame_ = f;
    markerOpen_ = true;
    return true;
  }

  bool Text(std::string_view token, std::uint32_t& out) { return Number(token, out) && out < file_.texts.size(); }

  bool Flag(std::string_view token, bool& out) {
    if (token != "0" && token != "1") return false;
    out = token == "1";
    return true;
  }

  template <class Enum>
  bool Code(std::string_view token, Enum count, std::uint8_t& out, bool zeroAllowed = true) {
    unsigned v = 0;
    if (!Number(token, v) || v >= static_cast<unsigned>(count) || (!zeroAllowed && v == 0)) return false;
    out = static_cast<std::uint8_t>(v);
    return true;
  }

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
      ok = Number(t[1], e.device) && Code(t[2], 3, e.code) && Number(t[3], e.value.x) && Number(t[4], e.value.y);
    } else {
      return Bad("an unknown record");
    }
    return ok || Bad(fmt::format("a bad '{}' record", tag));
  }

  ReplayFile& file_;
  std::uint64_t frames_ = 0;  // covered by frame times so far
  std::uint64_t frame_ = 0;   // of the records being read
  bool markerOpen_ = false;   // a frame marker still without records
  std::string problem_;
};

// An integer field within T's range. A float, even an integral one, is refused:
// its conversion to an integer beyond the range is undefined.
template <class T>
T IntegerField(const nlohmann::json& j, const char* key) {
  const nlohmann::json& v = j.at(key);
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (std::cmp_greater_equal(i, std::numeric_limits<T>::min()) &&
        std::cmp_less_equal(i, std::numeric_limits<T>::max())) {
      return static_cast<T>(i);
    }
  }
  throw std::out_of_range(std::string("\"") + key + "\" is not an integer in range");
}

bool ReadHeader(const nlohmann::json& j, ReplayFile& file, std::string& error) {
  ReplayHeader& h = file.header;
  if (!j.is_object() || j.value("format", "") != kFormatName) {
    error = "it is not a lanehop replay";
    return false;
  }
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
  if (h.frames == 0 || h.frames > static_cast<std::uint64_t>(kMaxRunFrames)) {
    error = "its number of frames is out of range";
    return false;
  }
  if (!ParseHex(j.at("endHash").get<std::string>(), h.endHash)) {
    error = "its end hash is not 16 hex digits";
    return false;
  }
  for (const auto& t : j.at("texts")) {
    file.texts.push_back(t.get<std::string>());
    if (file.texts.back().size() > kMaxTextBytes || file.texts.size() > kMaxTexts) {
      error = "its texts are too many or too long";
      return false;
    }
  }
  std::uint64_t dataBytes = 0;
  for (const auto& [name, encoded] : j.at("data").items()) {
    if (!ReplayFile::IsPlainFileName(name)) {
      error = fmt::format("it names a data file '{}' that is not a plain file name", name);
      return false;
    }
    h.dataFiles.emplace_back(name, sv::Base64Decode(encoded.get<std::string>()));
    dataBytes += h.dataFiles.back().second.size();
  }
  if (dataBytes > ReplayFile::kMaxDataBytes) {
    error = "its data files are too large";
    return false;
  }
  return true;
}

}  // namespace

bool ReplayFile::IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

std::string ReplayFile::Serialize() const {
  std::string body;
  for (const ReplayDeltaRun& run : deltas) body += fmt::format("t {} {}\n", run.seconds, run.count);
  std::uint64_t frame = 0;
  for (const ReplayEvent& e : events) {
    if (e.frame != frame) body += fmt::format("@{}\n", frame = e.frame);
    WriteEvent(body, e);
  }
  nlohmann::json data = nlohmann::json::object();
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
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n" + body;
}

std::optional<ReplayFile> ReplayFile::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = "it is too large for a replay";
    return std::nullopt;
  }
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) {
    error = "it is not a lanehop replay";
    return std::nullopt;
  }
  ReplayFile file;
  const std::string_view body = text.substr(newline + 1);
  try {
    const auto j = nlohmann::json::parse(text.substr(0, newline));
    if (!ReadHeader(j, file, error)) return std::nullopt;
    std::uint64_t bodyHash = 0;
    const auto& b = j.at("body");
    if (IntegerField<std::uint64_t>(b, "bytes") != body.size() ||
        !ParseHex(b.at("fnv1a64").get<std::string>(), bodyHash) || bodyHash != Fnv1a(body)) {
      error = "it is damaged: cut short or changed since it was recorded";
      return std::nullopt;
    }
  } catch (const std::exception& e) {  // JSON that is not a header, or a Base64 that is not one
    if (error.empty()) error = std::string("its header cannot be read (") + e.what() + ")";
    return std::nullopt;
  }
  if (!BodyReader(file).Read(body, error)) return std::nullopt;
  return file;
}

}  // namespace app
