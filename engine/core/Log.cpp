#include "engine/core/Log.h"

#include <system_error>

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
  if (level == LogLevel::Debug && !showDebug && !capturing_) return;
  if (capturing_) captured_.push_back({level, std::string(text)});
  if (level == LogLevel::Debug && !showDebug) return;
  if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (file_) {
    std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(file_);
  }
}

bool Logger::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    Write(LogLevel::Warning, "Cannot open the log file " + path.string() + "; logging to standard error only");
    return false;
  }
  return true;
}

void Logger::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool Logger::Contains(std::string_view fragment, LogLevel level) const {
  for (const auto& line : captured_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Debug(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Debug, text); }
void Log::Info(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Info, text); }
void Log::Warning(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Warning, text); }
void Log::Error(std::string_view text) { WriteTo(World::CurrentLogger(), LogLevel::Error, text); }

}  // namespace engine
