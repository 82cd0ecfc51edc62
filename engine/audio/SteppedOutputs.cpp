// The outputs that run in step with the frames: the null output (voices move
// on, nothing is heard) and the WAV capture (16-bit stereo PCM, written to a
// temporary file and renamed into place once complete).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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
  WavOutput(std::unique_ptr<AtomicFile> file, double start) : file_(std::move(file)), start_(start) {
    Try([&] { file_->Write(Header(0)); });  // its sizes are filled in at the end
  }
  ~WavOutput() override { Close(); }
  const char* Name() const override { return "wav"; }
  bool Pump(Mixer& mixer, double realTime) override {
    const std::int64_t due = FramesDue(start_, realTime);
    while (file_ && done_ < due) {
      const int n = static_cast<int>(std::min<std::int64_t>(due - done_, Mixer::kBlock));
      if (dataBytes_ > kMaxDataBytes - 4u * Mixer::kBlock) {
        Log::Warning(fmt::format("The audio capture \"{}\" is as long as a WAV file can be; it ends here",
                                 file_->Path().string()));
        return false;
      }
      mixer.Mix(mix_, n);
      for (int i = 0; i < 2 * n; ++i) {
        const auto s = static_cast<std::int16_t>(std::lrint(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        PutU16(pcm_ + 2 * i, static_cast<std::uint16_t>(s));
      }
      if (!Try([&] { file_->Write({reinterpret_cast<const char*>(pcm_), 4u * static_cast<std::size_t>(n)}); })) {
        return false;
      }
      dataBytes_ += 4u * static_cast<std::uint32_t>(n);
      done_ += n;
    }
    return file_ != nullptr;
  }
  // The header gets its sizes and the file its place, or nothing is left behind.
  bool Close() override {
    if (!file_) return !failed_;
    const std::string path = file_->Path().string();
    if (Try([&] { file_->WriteAt(0, Header(dataBytes_)); }) && Try([&] { file_->Commit(); })) {
      file_.reset();
      Log::Info(fmt::format("Audio capture written to \"{}\" ({:.2f} s)", path,
                            static_cast<double>(dataBytes_) / (4.0 * kAudioSampleRate)));
      return true;
    }
    return false;
  }

 private:
  // Runs a write; a failure ends the capture (its temporary file goes) and is said once.
  template <class F>
  bool Try(F&& write) {
    try {
      write();
      return true;
    } catch (const std::exception& e) {
      Log::Warning(fmt::format("The audio capture was not written: {}", e.what()));
      failed_ = true;
      file_.reset();
      return false;
    }
  }
  static std::string Header(std::uint32_t dataBytes) {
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
    return std::string(reinterpret_cast<const char*>(h), sizeof h);
  }

  std::unique_ptr<AtomicFile> file_;  // null once committed or failed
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
  try {
    return std::make_unique<WavOutput>(std::make_unique<AtomicFile>(path, AtomicFile::Folder::MustExist), startTime);
  } catch (const std::exception& e) {
    Log::Warning(
        fmt::format("Cannot write the audio capture \"{}\" ({}); no sound is captured", path.string(), e.what()));
    return nullptr;
  }
}

}  // namespace engine
