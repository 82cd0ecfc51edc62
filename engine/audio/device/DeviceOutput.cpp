// The sound device through SDL: SDL's audio thread calls the mixer for every
// buffer it needs. SDL converts our float stereo into whatever the device takes.
#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBankDefinition.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Runs on SDL's audio thread. A stereo float frame takes 8 bytes, so a buffer of 4096 bytes asks
// the mixer for 512 frames.
void Pull(void* userdata, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(userdata);
  mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Owns the open device and one start of SDL's audio subsystem. SDL opens devices paused, so the
// constructor sets it going. The mixer is only borrowed by the callback and must outlive this
// object.
class DeviceOutput final : public AudioOutput {
 public:
  explicit DeviceOutput(SDL_AudioDeviceID device) : device_(device) { SDL_PauseAudioDevice(device_, 0); }
  ~DeviceOutput() override {
    // Close first: after this no callback can touch the mixer, and the subsystem may be given up.
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  const char* Name() const override { return "device"; }
  bool Pump(Mixer&, double) override {
    return SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED;  // stopped: the device went away
  }

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeDeviceOutput(Mixer& mixer, bool quiet) {
  auto fail = [quiet](const std::string& line) { quiet ? Log::Debug(line) : Log::Warning(line); };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fail(fmt::format("No sound: the audio system did not start ({}); playing silently", SDL_GetError()));
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &Pull;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // With no changes allowed (the last 0), SDL converts for the device itself, so Pull can count on
  // float stereo at our rate.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    fail(fmt::format("No sound: no audio device opened ({}); playing silently", SDL_GetError()));
    // Balances the start above; once a device is open, the DeviceOutput's destructor does this
    // instead.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Log::Info(fmt::format("Audio device opened: driver {}, {} Hz, {} channels, {} frames a buffer",
                        SDL_GetCurrentAudioDriver(), have.freq, have.channels, have.samples));
  return std::make_unique<DeviceOutput>(device);
}

}  // namespace engine
