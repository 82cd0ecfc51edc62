/*
 * Takes a line from the Log functions to the current world's logger and from there to its outputs.
 * Write filters, captures, shortens and folds repeats; Emit then charges the line to the run's
 * byte budget and sends it to standard error and the file. Repeats and left-out lines are only
 * counters until something flushes them, so closing has to report them while the file is still
 * open.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug: ";
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

void WriteTo(Logger* logger, LogLevel level, std::string_view text) {
  if (logger) {
    logger->Write(level, text);
  } else if (level != LogLevel::Debug) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}
}  // namespace

Logger::~Logger() { CloseFile(); }

void Logger::Write(LogLevel level, std::string_view text) {
  if (!Takes(level)) return;
  // Captured ahead of the cut and the repeat check, so the buffer has each taken line whole, and
  // debug lines even with showDebug off.
  if (capturing_) captured_.push_back({level, std::string(text)});
  if (level == LogLevel::Debug && !showDebug) return;
  std::string cut;
  if (text.size() > kMaxLineBytes) {
    // A line of 1500 bytes keeps its first 1024 and ends in "... (476 more bytes)". The view then
    // points into cut, which is declared outside this block so that it lives until Emit.
    cut = fmt::format("{}... ({} more bytes)", text.substr(0, kMaxLineBytes), text.size() - kMaxLineBytes);
    text = cut;
  }
  if (level == lastLevel_ && text == last_) {
    ++repeats_;
    return;
  }
  FlushRepeats();
  last_.assign(text);
  lastLevel_ = level;
  Emit(level, text);
}

void Logger::FlushRepeats() {
  if (repeats_ == 0) return;
  // Three equal lines in a row come out as the line itself and then "2 more times".
  const std::uint64_t n = std::exchange(repeats_, 0);
  Emit(lastLevel_, fmt::format("(the line above came {} more time{})", n, n == 1 ? "" : "s"));
}

void Logger::Emit(LogLevel level, std::string_view text) {
  // Tested before the line is added, so the line that crosses the cap is still written whole.
  if (written_ >= kMaxRunBytes) {
    ++leftOut_;
    return;
  }
  written_ += 12 + std::strlen(Prefix(level)) + text.size();  // as the file has it: time, prefix, text, end of line
  if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (file_) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const int written =
        std::fprintf(file_, "%10.3f %s%.*s\n", seconds, Prefix(level), static_cast<int>(text.size()), text.data());
    if (written < 0 || std::fflush(file_) != 0) {
      // Read before FileFailed turns echo on: with echo already set the failed line has been
      // printed above, otherwise it would be lost.
      const bool echoed = echo;
      FileFailed();
      if (!echoed) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
  }
}

// Said once, past the cap, so that a reader knows the log is not whole.
void Logger::SayWhatWasLeftOut() {
  // Repeats go first, because their summary may itself fall past the cap and must then be counted
  // in leftOut_.
  FlushRepeats();
  if (leftOut_ == 0) return;
  const std::uint64_t n = std::exchange(leftOut_, 0);
  written_ = 0;  // this one line goes beyond the cap
  Emit(LogLevel::Warning,
       fmt::format("{} more log lines were left out: a run logs at most {} MiB", n, kMaxRunBytes >> 20));
  // Closes the budget again; a file opened later by the same logger gets no new one.
  written_ = kMaxRunBytes;
}

// A log file that stops taking lines (a full disk, a lost device) is said so
// once on standard error, which then takes every line.
void Logger::FileFailed() {
  std::fclose(file_);
  file_ = nullptr;
  std::fprintf(stderr, "warning: cannot write the log file %s any more; logging to standard error from here on\n",
               path_.c_str());
  echo = true;
}

namespace {
// "logs/lanehop.log" with 2 gives "logs/lanehop.2.log".
std::filesystem::path Numbered(const std::filesystem::path& path, int n) {
  return path.parent_path() / fmt::format("{}.{}{}", path.stem().string(), n, path.extension().string());
}
}  // namespace

bool Logger::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  path_ = path;
  std::error_code ec;
  // The error is not looked at here: a folder that could not be made shows when fopen fails below.
  std::filesystem::create_directories(path.parent_path(), ec);
  // lanehop.3.log -> lanehop.4.log, ..., lanehop.log -> lanehop.1.log; the oldest goes.
  // Only regular files move: a log pointed at a device (/dev/null) is written as it is.
  const auto regular = [&ec](const std::filesystem::path& p) {
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec));
  };
  if (regular(path)) {
    if (regular(Numbered(path, kKeptLogs))) std::filesystem::remove(Numbered(path, kKeptLogs), ec);
    // Runs from the highest number down so that each name is vacated before the file below it
    // moves in; upwards, lanehop.1.log would overwrite lanehop.2.log.
    for (int n = kKeptLogs - 1; n >= 1; --n) {
      if (regular(Numbered(path, n))) std::filesystem::rename(Numbered(path, n), Numbered(path, n + 1), ec);
    }
    std::filesystem::rename(path, Numbered(path, 1), ec);
  }
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    // Set before the warning is written, since with no file open standard error is the only output
    // left.
    echo = true;
    Write(LogLevel::Warning, "Cannot open the log file " + path.string() + "; logging to standard error only");
    return false;
  }
  return true;
}

void Logger::CloseFile() {
  // Must come before fclose, so that the closing counts land in the file they describe.
  SayWhatWasLeftOut();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool Logger::Contains(std::string_view fragment, LogLevel level) const {
  for (const auto& line : captured_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// False without a world, matching WriteTo, which drops debug lines when there is no logger.
bool Log::TakesDebug() {
  const Logger* logger = World::CurrentLogger();
  return logger && logger->Takes(LogLevel::Debug);
}
void Log::Debug(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Debug, text); }
void Log::Info(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Info, text); }
void Log::Warning(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Warning, text); }
void Log::Error(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Error, text); }

}  // namespace engine
