// The outputs that run in step with the frames: the null output (voices move
// on, nothing is heard) and the WAV capture (16-bit stereo PCM, written to a
// temporary file and renamed into place once complete).
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBankDefinition.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// How many frames are due by `realTime`, counted from `start`.
std::int64_t FramesDue(double start, double realTime) {
  return std::llround(std::max(0.0, realTime - start) * kAudioSampleRate);
}

class NullOutput final : public AudioOutput {
 public:
  explicit NullOutput(double start) : start_(start) {}
  const char* Name() const override { return "null"; }
  bool Pump(Mixer& mixer, double realTime) override {
    const std::int64_t due = FramesDue(start_, realTime);
    if (due > done_) mixer.Advance(static_cast<int>(due - done_));
    done_ = std::max(done_, due);
    return true;
  }

 private:
  double start_;
  std::int64_t done_ = 0;
};

void PutU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

class WavOutput final : public AudioOutput {
 public:
  static constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - 36u;  // the RIFF size field
  WavOutput(std::FILE* file, std::filesystem::path path, std::filesystem::path partPath, double start)
      : file_(file), path_(std::move(path)), partPath_(std::move(partPath)), start_(start) {
    WriteHeader(0);
  }
  ~WavOutput() override {
    WriteHeader(dataBytes_);
    bool ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(partPath_, path_, ec);
    if (!ok || ec) {
      std::filesystem::remove(partPath_, ec);  // no half capture left behind (a full disk)
      Log::Warning(fmt::format("Could not complete the audio capture \"{}\"", path_.string()));
    } else {
      SyncDirectory(path_.has_parent_path() ? path_.parent_path() : std::filesystem::path("."));
      Log::Info(fmt::format("Audio capture written to \"{}\" ({:.2f} s)", path_.string(),
                            static_cast<double>(dataBytes_) / (4.0 * kAudioSampleRate)));
    }
  }
  const char* Name() const override { return "wav"; }
  bool Pump(Mixer& mixer, double realTime) override {
    const std::int64_t due = FramesDue(start_, realTime);
    while (done_ < due) {
      const int n = static_cast<int>(std::min<std::int64_t>(due - done_, Mixer::kBlock));
      if (dataBytes_ > kMaxDataBytes - 4u * Mixer::kBlock) {
        Log::Warning(
            fmt::format("The audio capture \"{}\" is as long as a WAV file can be; it ends here", path_.string()));
        return false;
      }
      mixer.Mix(mix_, n);
      for (int i = 0; i < 2 * n; ++i) {
        const auto s = static_cast<std::int16_t>(std::lrint(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        PutU16(pcm_ + 2 * i, static_cast<std::uint16_t>(s));
      }
      if (std::fwrite(pcm_, 4, static_cast<std::size_t>(n), file_) != static_cast<std::size_t>(n)) {
        failed_ = true;
        Log::Warning(fmt::format("Writing the audio capture \"{}\" failed; it stops here", path_.string()));
        return false;
      }
      dataBytes_ += 4u * static_cast<std::uint32_t>(n);
      done_ += n;
    }
    return true;
  }

 private:
  void WriteHeader(std::uint32_t dataBytes) {
    unsigned char h[44];
    std::copy_n("RIFF", 4, h);
    PutU32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, 2);  // stereo
    PutU32(h + 24, kAudioSampleRate);
    PutU32(h + 28, kAudioSampleRate * 4);
    PutU16(h + 32, 4);
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, dataBytes);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    std::fseek(file_, 0, SEEK_END);
  }

  std::FILE* file_;
  std::filesystem::path path_, partPath_;
  double start_;
  std::int64_t done_ = 0;
  std::uint32_t dataBytes_ = 0;
  bool failed_ = false;
  float mix_[Mixer::kBlock * 2] = {};
  unsigned char pcm_[Mixer::kBlock * 4] = {};
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullOutput(double startTime) { return std::make_unique<NullOutput>(startTime); }

std::unique_ptr<AudioOutput> MakeWavOutput(const std::filesystem::path& path, double startTime) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    Log::Warning(fmt::format("Not writing the audio capture over \"{}\": it is not a regular file", path.string()));
    return nullptr;
  }
  std::filesystem::path part = path;
  part += ".part";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) {
    Log::Warning(fmt::format("Cannot write the audio capture \"{}\"; no sound is captured", path.string()));
    return nullptr;
  }
  return std::make_unique<WavOutput>(file, path, part, startTime);
}

}  // namespace engine
