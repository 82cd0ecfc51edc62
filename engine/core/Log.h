#pragma once
// The log: plain, warning and error lines (and debug lines when asked for).
// Lines go to standard error, to the log file once one is opened, and to a
// capture buffer that tests read. Without a world, `Log` writes to standard error.
// In the file each line begins with the seconds since the logger was made.
// What one run writes is bounded whatever its source: a line is cut past
// kMaxLineBytes, a line said again at once is counted instead of written, and
// past kMaxRunBytes nothing more is written but a count, at the end.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Logger {
 public:
  Logger() = default;
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(LogLevel level, std::string_view text);
  // Whether a line of `level` would go anywhere: a debug line is worth
  // formatting only then.
  bool Takes(LogLevel level) const { return level != LogLevel::Debug || showDebug || capturing_; }
  // Starts a fresh log at `path` (its folder is made if needed), keeping the
  // previous kKeptLogs as "<stem>.1<ext>" (the last) ... "<stem>.4<ext>".
  // False, with a warning, if it cannot; lines then go to standard error.
  bool OpenFile(const std::filesystem::path& path);
  static constexpr int kKeptLogs = 4;
  void CloseFile();

  static constexpr std::size_t kMaxLineBytes = 1024;
  static constexpr std::uint64_t kMaxRunBytes = 16ull << 20;

  void StartCapture() { capturing_ = true; }
  void StopCapture() { capturing_ = false; }
  const std::vector<LogLine>& Captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }
  bool Contains(std::string_view fragment, LogLevel level) const;

  bool echo = true;        // to standard error
  bool showDebug = false;  // debug lines are dropped unless set

 private:
  void FileFailed();
  void Emit(LogLevel level, std::string_view text);
  void FlushRepeats();
  void SayWhatWasLeftOut();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool capturing_ = false;
  std::string last_;  // the last line written, as written
  LogLevel lastLevel_ = LogLevel::Info;
  std::uint64_t repeats_ = 0;  // how many times it came again since
  std::uint64_t written_ = 0;  // bytes of lines this run
  std::uint64_t leftOut_ = 0;  // lines past kMaxRunBytes
  std::vector<LogLine> captured_;
};

// Facade over the current world's logger.
struct Log {
  static bool TakesDebug();  // format a debug line only when this holds
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
};

}  // namespace engine
