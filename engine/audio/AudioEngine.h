#pragma once
// The audio engine of one world: sound banks, events posted on scene objects
// (the sound follows its object), stopped there with a fade, switches per
// object, global parameters, and a listener that sounds are panned around.
//
// It lives on the main thread. Sounds are mixed by a fixed pool of voices
// that runs where the output is: on SDL's audio thread for the device, or in
// step with the world's frames for the null output and the WAV capture (so a
// headless run with a virtual clock sounds the same every time). Every call
// is also written to `recorder`.
//
// Failures are content errors: an unknown bank or event, a bank that fails
// to build, an odd value get a warning in the log and are otherwise skipped.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundBankDefinition.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;
class SceneObject;
class AudioOutput;
class AudioListener;
class Mixer;
struct LoadedBank;
struct EventInfo;
struct SoundInfo;

// Opens the sound device, or gives null (see MakeDeviceOutput).
using DeviceOutputMaker = std::unique_ptr<AudioOutput> (*)(Mixer& mixer, bool quiet);

class AudioEngine final : public Subsystem {
 public:
  explicit AudioEngine(World& world);
  ~AudioEngine() override;

  // The current world's audio engine, made on first use.
  static AudioEngine& Current();

  // ---- banks
  // Makes a bank known by name; its sounds are synthesised when it is first loaded.
  // A shared bank's sounds are kept for the whole process and reused by later
  // worlds (its build must give the same result every time).
  void RegisterBank(std::string name, SoundBankBuilder build, bool shared = false);
  // Loads a registered bank once; later loads of it do nothing and succeed.
  bool LoadBank(const SoundBank& bank);
  bool IsBankLoaded(const SoundBank& bank) const;
  // Keeps the definitions of shared banks in `dir` between runs (empty, the default: nowhere).
  // A shared bank that an earlier run of this same program built is read back, the same to
  // the last bit, instead of being built again.
  void KeepBanksIn(std::filesystem::path dir) { bankCacheDir_ = std::move(dir); }

  // ---- events, switches, parameters
  // Starts the event on `object`; the id is 0 when nothing plays.
  PlayingId PostEvent(const AudioEvent& event, SceneObject& object);
  // Stops every instance of the event on `object`, fading out over `fadeSeconds` (0: at once).
  void StopEvent(const AudioEvent& event, SceneObject& object, float fadeSeconds);
  // Stops everything playing on `object`.
  void StopAll(SceneObject& object, float fadeSeconds);
  // Sets the state of a switch group on `object`; its switched events follow at once.
  void SetSwitch(const AudioSwitch& audioSwitch, SceneObject& object);
  // The state last set on `object` for `group` (0 if none).
  std::uint32_t SwitchState(std::uint32_t groupId, const SceneObject& object) const;
  void SetGlobalParameter(const AudioParameter& parameter, float value);
  // The value last set, else the default of a loaded bank, else `fallback`.
  float GlobalParameter(const AudioParameter& parameter, float fallback = 1.0f) const;

  bool IsPlaying(PlayingId id) const;
  int PlayingCount() const;

  // ---- listener: sounds are panned by their side of it and fade with distance from it.
  // An object set here wins over AudioListener components; the latest active one of
  // those wins over the fixed placement (at first the origin, facing +z), with which
  // sounds are panned but keep their level at any distance.
  void SetListener(SceneObject* object);
  void SetListenerPlacement(Vec3 position, Vec3 right);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  // The output a run asks for: a WAV capture when `wavPath` is set, else the device
  // when `wantDevice` (falling back to the null output, with a log line, when none
  // opens), else the null output. False when the asked-for output did not open.
  bool OpenOutput(const std::filesystem::path& wavPath, bool wantDevice);

  // ---- output
  // How this program opens the sound device (MakeDeviceOutput, in the game); a
  // program that gives none has no device, and UseDevice keeps the null output.
  void SetDeviceOutputMaker(DeviceOutputMaker maker) { deviceMaker_ = maker; }
  // Plays through the sound device; without one, logs why and keeps the null output.
  // A device lost later is reopened when it can be (after 1 s, then ever less often).
  bool UseDevice();
  // Writes the mix, in step with the frames, to a 16-bit stereo WAV file (completed on close).
  bool UseWavFile(const std::filesystem::path& path);
  // Plays nothing, but keeps voices and their ends in step with the frames.
  void UseNullOutput();
  const char* OutputName() const;
  // Ends the output (closes the device, completes the WAV file); the null output
  // follows. False if an output of this run could not complete what it wrote.
  bool CloseOutput();

  void EndFrame() override;
  int Order() const override { return 1000; }  // after every other subsystem

  AudioRecorder recorder;

 private:
  struct Instance;
  struct ObjectSwitch;
  struct ParameterValue;
  struct VoiceSlot;

  const EventInfo* FindEvent(const AudioEvent& event);
  // A warning the first time only: content errors must not flood the log every frame.
  bool FirstTime(std::uint32_t key);
  // Starts a voice; -1 (and a debug line) when every voice is busy with louder sounds.
  // `into` restarts that voice instead of taking a free one.
  int StartVoice(const SoundInfo& sound, const EventInfo& event, float gain, float pan, float fadeIn, int syncWith,
                 int into = -1);
  // When every voice is busy: one that the newcomer may take over, or -1.
  int StealVoice(float gain);
  void StopVoice(int voice, float fadeSeconds);
  struct Ear {
    Vec3 position;
    Vec3 right;
    bool fallOff;  // distance fall-off applies only with a listener in the scene
  };
  Ear CurrentEar() const;
  static void Placement(const EventInfo& event, const SceneObject& object, const Ear& ear, float& gain, float& pan);
  void FollowObjects();
  void LoseDevice();
  void RetryDevice();
  void CollectEnds();
  void ApplyBusVolumes();
  void Record(AudioCall call, std::string_view name, std::string_view state, const SceneObject* object, float value,
              PlayingId id);

  World& world_;
  std::unique_ptr<Mixer> mixer_;
  void EndOutput();
  std::unique_ptr<AudioOutput> output_;
  DeviceOutputMaker deviceMaker_ = nullptr;
  bool outputFailed_ = false;
  std::vector<std::unique_ptr<LoadedBank>> banks_;
  std::filesystem::path bankCacheDir_;
  std::unordered_map<std::uint32_t, const EventInfo*> events_;  // of every loaded bank
  std::vector<VoiceSlot> voices_;
  std::vector<Instance> instances_;
  std::vector<ObjectSwitch> switches_;
  std::vector<ParameterValue> parameters_;
  std::vector<std::uint32_t> warned_;
  Handle listener_;
  std::vector<Handle> listenerComponents_;  // in order of activation
  Vec3 listenerPosition_{0.0f};
  Vec3 listenerRight_{1.0f, 0.0f, 0.0f};
  PlayingId nextPlayingId_ = 1;
  std::uint32_t detuneState_ = 0x9E3779B9u;  // the engine's own generator: never the game's
  // Reopening a lost device: the delay is 0 while there is nothing to retry (real seconds).
  static constexpr double kFirstDeviceRetry = 1.0;
  static constexpr double kLastDeviceRetry = 30.0;
  double deviceRetryDelay_ = 0.0;
  double deviceRetryAt_ = 0.0;
};

}  // namespace engine
