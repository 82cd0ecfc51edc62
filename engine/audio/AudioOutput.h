#pragma once
// Where the mix goes. The null output and the WAV capture drive the mixer
// from the main thread, in step with the world's real (or virtual) time; the
// device output lets SDL's audio thread pull from it.
#include <filesystem>
#include <memory>

namespace engine {

class Mixer;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual const char* Name() const = 0;
  // At the end of every frame, with the world's real time so far; false once the
  // output has failed for good (a device unplugged), which the engine then replaces.
  virtual bool Pump(Mixer& mixer, double realTime) = 0;
  // Completes what the output wrote; false if it could not be completed (a
  // capture cut short by a full disk), which is then said in the log.
  virtual bool Close() { return true; }
};

// `startTime` is the world's real time when the output begins.
std::unique_ptr<AudioOutput> MakeNullOutput(double startTime);
// Null when the file cannot be written (the reason is logged).
std::unique_ptr<AudioOutput> MakeWavOutput(const std::filesystem::path& path, double startTime);
// The sound device through SDL (lanehop_audio_device, which a program with
// sound hands to its AudioEngine). Null when no device opens (the reason is
// logged, as a debug line when `quiet`).
std::unique_ptr<AudioOutput> MakeDeviceOutput(Mixer& mixer, bool quiet);

}  // namespace engine
