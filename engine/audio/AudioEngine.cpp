// The audio engine's main-thread side: banks, instances of events on scene
// objects, switches, parameters and the listener, turned into mixer commands.
#include "engine/audio/AudioEngine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/BankCache.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// ---- banks as loaded ----------------------------------------------------------

struct SoundInfo {
  std::uint32_t id = 0;
  std::string name;
  // The mixer is handed a raw pointer into this buffer, so it must neither move nor be freed while
  // a voice may still read it.
  std::vector<float> samples;
};

// An event with its names already resolved: the sound pointers lead into the same bank's sounds,
// so the two live and die together.
struct EventInfo {
  std::uint32_t id = 0;
  std::string name;
  // Null for a switched event, and for a plain one whose sound the bank lacks; posting it then
  // plays nothing.
  const SoundInfo* sound = nullptr;
  // 0 for an event that follows no switch.
  std::uint32_t switchGroup = 0;
  std::vector<std::pair<std::uint32_t, const SoundInfo*>> cases;  // state -> sound
  EventDefinition def;
};

// The playable form of a bank. It is const once built, which lets several worlds hold the same
// one.
struct BuiltBank {
  std::vector<SoundInfo> sounds;  // never resized once events point into it
  std::vector<EventInfo> events;
  std::vector<ParameterDefinition> parameters;
};

// A bank as registered with one engine: the recipe first, and the playable data once LoadBank has
// succeeded.
struct LoadedBank {
  std::uint32_t id = 0;
  std::string name;
  SoundBankBuilder build;
  // A shared bank may come from the process-wide map or the disk cache instead of its builder.
  bool shared = false;
  std::shared_ptr<const BuiltBank> built;  // set once loaded
};

namespace {

constexpr float kPanSpread = 6.0f;           // world units to one side for a hard pan
constexpr float kOrphanFadeSeconds = 0.05f;  // a loop whose object is gone

// Turns an authored definition into playable data, logging what it must mend.
std::shared_ptr<const BuiltBank> BuildBank(const std::string& bankName, SoundBankDefinition& def) {
  // Sounds first, then events: the events take pointers into the sounds, which must be complete
  // and settled by then.
  auto bank = std::make_shared<BuiltBank>();
  bank->sounds.reserve(def.sounds.size());
  for (SoundData& s : def.sounds) {
    const std::uint32_t id = AudioId(s.name);
    // Compared by id, the same key that events use to look a sound up.
    if (std::any_of(bank->sounds.begin(), bank->sounds.end(), [&](const SoundInfo& o) { return o.id == id; })) {
      Log::Warning(
          fmt::format("Sound bank \"{}\": sound \"{}\" is defined twice; the first is kept", bankName, s.name));
      continue;
    }
    int mended = 0;
    // A look for any sample out of -1..1 first, on the bits: a magnitude above 1's (an
    // infinity and a NaN are above it too). The compiler does it several samples a step,
    // where a bank of many seconds of music is read at start-up.
    std::int32_t out = 0;
    for (const float x : s.samples) {
      std::int32_t bits;
      std::memcpy(&bits, &x, sizeof bits);
      // 0x3f800000 is 1.0f as bits, and the mask drops the sign: -1.5f (0xbfc00000) becomes
      // 0x3fc00000, which is greater and sets the flag, while exactly 1 or -1 does not. There is
      // no early exit, so the loop stays free of branches.
      out |= static_cast<std::int32_t>((bits & 0x7fffffff) > 0x3f800000);
    }
    const bool anyOut = out != 0;
    for (float& x : s.samples) {
      if (!anyOut) break;
      // Tested before the range, so that an infinity becomes silence rather than a full-scale
      // click.
      if (!std::isfinite(x)) {
        x = 0.0f;
        ++mended;
      } else if (x > 1.0f || x < -1.0f) {
        x = std::clamp(x, -1.0f, 1.0f);
        ++mended;
      }
    }
    if (mended > 0) {
      Log::Warning(fmt::format("Sound bank \"{}\": sound \"{}\" has {} broken or clipped samples; they were mended",
                               bankName, s.name, mended));
    }
    if (s.samples.empty()) Log::Warning(fmt::format("Sound bank \"{}\": sound \"{}\" is empty", bankName, s.name));
    bank->sounds.push_back({id, s.name, std::move(s.samples)});
  }
  auto findSound = [&](const std::string& eventName, const std::string& soundName) -> const SoundInfo* {
    const std::uint32_t id = AudioId(soundName);
    for (const SoundInfo& s : bank->sounds) {
      // The id is the quick test; the name then rules out two names that hash alike.
      if (s.id == id && s.name == soundName) return &s;
    }
    Log::Warning(fmt::format("Sound bank \"{}\": event \"{}\" names a sound \"{}\" that the bank lacks", bankName,
                             eventName, soundName));
    return nullptr;
  };
  for (EventDefinition& e : def.events) {
    EventInfo info;
    info.id = AudioId(e.name);
    info.name = e.name;
    if (!std::isfinite(e.gain) || e.gain < 0.0f) {
      Log::Warning(fmt::format("Sound bank \"{}\": event \"{}\" has an odd gain; 1 is used", bankName, e.name));
      e.gain = 1.0f;
    }
    if (e.switchGroup.empty()) {
      info.sound = findSound(e.name, e.sound);
    } else {
      info.switchGroup = AudioId(e.switchGroup);
      for (const SwitchCase& c : e.cases) {
        // A case whose sound is missing is dropped here, so the cases that remain have a sound to
        // play.
        if (const SoundInfo* s = findSound(e.name, c.sound)) info.cases.emplace_back(AudioId(c.state), s);
      }
    }
    // The definition is moved away whole, so this comes after the last use of its names and cases.
    info.def = std::move(e);
    bank->events.push_back(std::move(info));
  }
  bank->parameters = std::move(def.parameters);
  return bank;
}

// Synthesised banks shared by every world of the process.
std::mutex sharedBanksMutex;
// Keyed by bank name. The map holds a reference of its own, so a shared bank outlives the world
// that built it and the next world finds it ready.
std::map<std::string, std::shared_ptr<const BuiltBank>, std::less<>> sharedBanks;

}  // namespace

// ---- the engine's own bookkeeping ---------------------------------------------

struct AudioEngine::Instance {
  PlayingId id = kInvalidPlayingId;
  const EventInfo* event = nullptr;
  const SoundInfo* sound = nullptr;
  // A handle and not a pointer: it resolves to null once the object is gone, which FollowObjects
  // checks every frame.
  Handle object;
  int voice = -1;
  // The slot's serial when this sound started. Together with the voice it tells this sound's end
  // from that of an earlier one on the same voice.
  std::uint32_t serial = 0;
  // Gain and pan as last worked out; FollowObjects compares against them to skip commands that
  // would change nothing.
  float gain = 1.0f;
  float pan = 0.0f;
  // Set once a stop has been sent. The instance stays listed, and counts as playing, until the
  // mixer reports the voice's end.
  bool stopping = false;
};

// The state one object has chosen for one switch group. EndFrame drops it when the object is gone.
struct AudioEngine::ObjectSwitch {
  Handle object;
  std::uint32_t group = 0;
  std::uint32_t state = 0;
};

struct AudioEngine::ParameterValue {
  std::uint32_t id = 0;
  float value = 0.0f;
};

// The main thread's view of one mixer voice. The serial goes up with each start, so a late report
// about the previous sound cannot free the slot under the current one.
struct AudioEngine::VoiceSlot {
  bool busy = false;
  std::uint32_t serial = 0;
};

AudioEngine::AudioEngine(World& world) : world_(world), mixer_(std::make_unique<Mixer>()) {
  // One slot per mixer voice, so a voice number indexes this list directly.
  voices_.resize(Mixer::kVoices);
  instances_.reserve(Mixer::kVoices);
  switches_.reserve(64);
  parameters_.reserve(32);
  // Starts on the null output, so there is something to pump before a real output is chosen.
  output_ = MakeNullOutput(world_.time.realTime);
}

AudioEngine::~AudioEngine() {
  EndOutput();  // the audio thread stops before the sounds it reads go
}

AudioEngine& AudioEngine::Current() { return World::Current().GetSubsystem<AudioEngine>(); }

// ---- banks ----------------------------------------------------------------------

void AudioEngine::RegisterBank(std::string name, SoundBankBuilder build, bool shared) {
  const std::uint32_t id = AudioId(name);
  // Registering a name again replaces its builder only while the bank is not built; afterwards the
  // call changes nothing, since events already point into the built data.
  for (auto& b : banks_) {
    if (b->id == id) {
      if (!b->built) b->build = std::move(build);
      return;
    }
  }
  auto bank = std::make_unique<LoadedBank>();
  bank->id = id;
  bank->name = std::move(name);
  bank->build = std::move(build);
  bank->shared = shared;
  banks_.push_back(std::move(bank));
}

bool AudioEngine::LoadBank(const SoundBank& bank) {
  auto it = std::find_if(banks_.begin(), banks_.end(), [&](const auto& b) { return b->id == bank.id; });
  if (it == banks_.end() || !bank.IsValid()) {
    Log::Warning(fmt::format("Sound bank \"{}\" is unknown; its sounds will not play", bank.name));
    Record(AudioCall::LoadBank, bank.name, {}, nullptr, 0.0f, kInvalidPlayingId);
    return false;
  }
  LoadedBank& b = **it;
  // Recorded before the early return, so a repeated load shows up in the recorder too.
  Record(AudioCall::LoadBank, bank.name, {}, nullptr, 0.0f, kInvalidPlayingId);
  if (b.built) return true;
  if (b.shared) {
    std::lock_guard lock(sharedBanksMutex);
    if (auto found = sharedBanks.find(b.name); found != sharedBanks.end()) b.built = found->second;
  }
  if (!b.built) {
    // A builder that throws leaves the bank unbuilt, so a later LoadBank tries again from the
    // start.
    try {
      SoundBankDefinition def;
      const BankCache cache(bankCacheDir_, bankCacheDir_.empty() ? std::string() : ProgramBuildId());
      // Only shared banks use the disk cache; any other runs its builder here each time.
      if (std::optional<SoundBankDefinition> kept = b.shared ? cache.Read(b.name) : std::nullopt) {
        def = std::move(*kept);
      } else {
        if (b.build) b.build(def);
        if (b.shared) cache.Write(b.name, def);
      }
      b.built = BuildBank(b.name, def);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("Sound bank \"{}\" failed to build: {}", b.name, e.what()));
      return false;
    }
    if (b.shared) {
      std::lock_guard lock(sharedBanksMutex);
      // The lock is not held while building, so another world may have stored this bank in the
      // meantime. The map then keeps the first one, and this engine plays from the copy it made.
      sharedBanks.emplace(b.name, b.built);
    }
  }
  for (const EventInfo& e : b.built->events) {
    // The pointers stay good because banks_ keeps the built data alive. On a clash of ids the
    // event loaded first stays.
    if (!events_.emplace(e.id, &e).second) {
      Log::Warning(fmt::format("Sound bank \"{}\": event \"{}\" is already loaded from another bank; that one stays",
                               b.name, e.name));
    }
  }
  // The new bank may bring a parameter that drives a bus. A value set before the load takes effect
  // here as well.
  ApplyBusVolumes();
  return true;
}

bool AudioEngine::IsBankLoaded(const SoundBank& bank) const {
  return std::any_of(banks_.begin(), banks_.end(), [&](const auto& b) { return b->id == bank.id && b->built; });
}

const EventInfo* AudioEngine::FindEvent(const AudioEvent& event) {
  auto it = events_.find(event.id);
  // The name is compared too, so an event whose name merely hashes alike does not play another's
  // sound.
  if (it != events_.end() && it->second->name == event.name) return it->second;
  if (FirstTime(event.id)) {
    Log::Warning(fmt::format("Audio event \"{}\" is in no loaded sound bank; it plays nothing", event.name));
  }
  return nullptr;
}

// Remembers every key it is asked about, so that a warning raised from something posted each frame
// is logged once.
bool AudioEngine::FirstTime(std::uint32_t key) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
  warned_.push_back(key);
  return true;
}

// ---- events -------------------------------------------------------------------

AudioEngine::Ear AudioEngine::CurrentEar() const {
  // The listener set by hand wins, then the most recently added listener component whose handle
  // still resolves, then the fixed placement. Only the fixed placement turns distance fall-off
  // off.
  const SceneObject* l = static_cast<SceneObject*>(world_.handles.Resolve(listener_));
  for (auto it = listenerComponents_.rbegin(); !l && it != listenerComponents_.rend(); ++it) {
    if (auto* c = static_cast<Component*>(world_.handles.Resolve(*it))) l = &c->Object();
  }
  if (!l) return {listenerPosition_, listenerRight_, false};
  return {l->transform.Position(), l->transform.Right(), true};
}

// Works out how an event sounds from the object's place relative to the ear. An event that is not
// positional keeps its authored gain, in the centre.
void AudioEngine::Placement(const EventInfo& event, const SceneObject& object, const Ear& ear, float& gain,
                            float& pan) {
  gain = event.def.gain;
  pan = 0.0f;
  if (!event.def.positional) return;
  const Vec3 offset = object.transform.Position() - ear.position;
  // The sideways distance along the ear's right: 3 units to the right give 3 / 6 = 0.5, and 6 or
  // more give a hard 1.
  pan = std::clamp(glm::dot(offset, ear.right) / kPanSpread, -1.0f, 1.0f);
  if (ear.fallOff && event.def.maxDistance > 0.0f) {
    // Falls off in a straight line: at 5 units with a maxDistance of 20 the gain is multiplied by
    // 0.75, and from 20 on it is 0.
    gain *= std::clamp(1.0f - glm::length(offset) / event.def.maxDistance, 0.0f, 1.0f);
  }
}

// Claims a voice and sends its start command. A non-negative `into` restarts that very voice;
// otherwise the first free one is taken, and failing that StealVoice is asked. Returns -1 when
// nothing was started. It may erase an entry of instances_ through StealVoice, so a caller walking
// that list must rule the theft out first.
int AudioEngine::StartVoice(const SoundInfo& sound, const EventInfo& event, float gain, float pan, float fadeIn,
                            int syncWith, int into) {
  int voice = into;
  for (int i = 0; voice < 0 && i < Mixer::kVoices; ++i) {
    if (!voices_[i].busy) {
      voice = i;
      break;
    }
  }
  if (voice < 0) voice = StealVoice(gain);
  if (voice < 0) {
    // Formatted only when a debug line goes anywhere: a busy mixer in play costs no allocation.
    if (Log::TakesDebug()) {
      Log::Debug(fmt::format("All {} voices are busy; \"{}\" is not played", Mixer::kVoices, event.name));
    }
    return -1;
  }
  float rate = 1.0f;
  if (event.def.pitchVariation > 0.0f) {
    // A xorshift step: cheap random numbers with no shared state. The low 8 bits are dropped
    // because a float holds 24 bits exactly, which keeps `unit` below 1.
    detuneState_ ^= detuneState_ << 13;
    detuneState_ ^= detuneState_ >> 17;
    detuneState_ ^= detuneState_ << 5;
    const float unit = static_cast<float>(detuneState_ >> 8) / static_cast<float>(1u << 24);  // 0..1
    // The variation is in semitones either way. With 12, a unit of 0 gives 2^-1, half speed, 0.5
    // gives the authored pitch, and close to 1 nearly double speed.
    rate = std::exp2((unit * 2.0f - 1.0f) * event.def.pitchVariation / 12.0f);
  }
  VoiceSlot& slot = voices_[voice];
  slot.busy = true;
  // Raised before the command is filled, so an end still queued for the voice's previous sound no
  // longer matches.
  ++slot.serial;
  MixerCommand c;
  c.type = MixerCommand::Type::Start;
  c.voice = static_cast<std::uint16_t>(voice);
  c.serial = slot.serial;
  c.samples = sound.samples.data();
  c.length = static_cast<std::uint32_t>(sound.samples.size());
  c.gain = gain;
  c.pan = pan;
  c.rate = rate;
  c.fadeSeconds = fadeIn;
  c.syncWith = static_cast<std::int16_t>(syncWith);
  c.bus = event.def.bus;
  c.loop = event.def.loop;
  if (!mixer_->Send(c)) {
    slot.busy = false;
    if (Log::TakesDebug()) Log::Debug(fmt::format("The mixer's queue is full; \"{}\" is not played", event.name));
    return -1;
  }
  return voice;
}

// Called once no slot is free. Returns a voice to restart, or -1 when the newcomer should give
// way.
int AudioEngine::StealVoice(float gain) {
  // A voice that no instance owns is the tail of a crossfade: take the first of those.
  for (int v = 0; v < Mixer::kVoices; ++v) {
    if (std::none_of(instances_.begin(), instances_.end(), [v](const Instance& i) { return i.voice == v; })) return v;
  }
  // Else the quietest effect, if it is quieter than the newcomer; the music is never taken.
  auto quietest = instances_.end();
  // Starting from the newcomer's own gain means only something strictly quieter is taken. Against
  // effects at 0.8 and 0.3, a newcomer at 0.5 takes the one at 0.3, while one at 0.2 is refused.
  float quietestLevel = gain;
  for (auto it = instances_.begin(); it != instances_.end(); ++it) {
    if (it->event->def.bus == AudioBus::Music) continue;
    // A sound already fading out counts as silent, so it goes before any that is meant to be
    // heard.
    const float level = it->stopping ? 0.0f : it->gain;
    if (level < quietestLevel) {
      quietest = it;
      quietestLevel = level;
    }
  }
  if (quietest == instances_.end()) return -1;
  // Read before the erase, which invalidates the iterator.
  const int voice = quietest->voice;
  instances_.erase(quietest);  // its voice restarts with the newcomer: no end is reported for it
  return voice;
}

void AudioEngine::StopVoice(int voice, float fadeSeconds) {
  MixerCommand c;
  c.type = MixerCommand::Type::Stop;
  c.voice = static_cast<std::uint16_t>(voice);
  // The slot's current serial names the sound being stopped, so the voice must not have been
  // restarted for another sound before this call.
  c.serial = voices_[voice].serial;
  c.fadeSeconds = fadeSeconds;
  mixer_->Send(c);
}

// Resolves the event to a sound, places it, starts a voice and lists the instance. The call is
// recorded even when nothing plays, with the invalid id that is then returned.
PlayingId AudioEngine::PostEvent(const AudioEvent& event, SceneObject& object) {
  PlayingId id = kInvalidPlayingId;
  const EventInfo* info = event.IsValid() ? FindEvent(event) : nullptr;
  const SoundInfo* sound = info ? info->sound : nullptr;
  if (info && info->switchGroup != 0 && !info->cases.empty()) {
    const std::uint32_t state = SwitchState(info->switchGroup, object);
    // The first case is the default, used when the object has set no state for the group or one
    // that no case names.
    sound = info->cases.front().second;
    for (const auto& [caseState, caseSound] : info->cases) {
      if (caseState == state) sound = caseSound;
    }
  }
  if (sound && !sound->samples.empty()) {
    float gain = 1.0f, pan = 0.0f;
    Placement(*info, object, CurrentEar(), gain, pan);
    const int voice = StartVoice(*sound, *info, gain, pan, 0.0f, -1);
    if (voice >= 0) {
      id = nextPlayingId_++;
      // Added only after StartVoice, which may have erased another instance to make room.
      instances_.push_back({id, info, sound, object.GetHandle(), voice, voices_[voice].serial, gain, pan, false});
    }
  }
  Record(AudioCall::Post, event.name, {}, &object, 0.0f, id);
  return id;
}

void AudioEngine::StopEvent(const AudioEvent& event, SceneObject& object, float fadeSeconds) {
  // A negative, infinite or NaN fade becomes an immediate stop.
  const float fade = std::isfinite(fadeSeconds) ? std::max(0.0f, fadeSeconds) : 0.0f;
  for (Instance& i : instances_) {
    // Instances already stopping are skipped, so a second call does not restart their fade with a
    // new length.
    if (i.object == object.GetHandle() && i.event->id == event.id && !i.stopping) {
      StopVoice(i.voice, fade);
      i.stopping = true;
    }
  }
  Record(AudioCall::Stop, event.name, {}, &object, fade, kInvalidPlayingId);
}

void AudioEngine::StopAll(SceneObject& object, float fadeSeconds) {
  const float fade = std::isfinite(fadeSeconds) ? std::max(0.0f, fadeSeconds) : 0.0f;
  for (Instance& i : instances_) {
    if (i.object == object.GetHandle() && !i.stopping) {
      StopVoice(i.voice, fade);
      i.stopping = true;
    }
  }
  Record(AudioCall::Stop, {}, {}, &object, fade, kInvalidPlayingId);
}

bool AudioEngine::IsPlaying(PlayingId id) const {
  return id != kInvalidPlayingId &&
         std::any_of(instances_.begin(), instances_.end(), [id](const Instance& i) { return i.id == id; });
}

int AudioEngine::PlayingCount() const { return static_cast<int>(instances_.size()); }

// ---- switches and parameters -------------------------------------------------

std::uint32_t AudioEngine::SwitchState(std::uint32_t groupId, const SceneObject& object) const {
  for (const ObjectSwitch& s : switches_) {
    if (s.object == object.GetHandle() && s.group == groupId) return s.state;
  }
  return 0;
}

void AudioEngine::SetSwitch(const AudioSwitch& audioSwitch, SceneObject& object) {
  Record(AudioCall::SetSwitch, audioSwitch.group, audioSwitch.state, &object, 0.0f, kInvalidPlayingId);
  // Recorded above but otherwise ignored: an invalid switch leaves the object's state as it was.
  if (!audioSwitch.IsValid()) return;
  auto it = std::find_if(switches_.begin(), switches_.end(), [&](const ObjectSwitch& s) {
    return s.object == object.GetHandle() && s.group == audioSwitch.groupId;
  });
  if (it == switches_.end()) {
    // Kept even if nothing is playing, so an event posted on the object later starts with the
    // right case.
    switches_.push_back({object.GetHandle(), audioSwitch.groupId, audioSwitch.stateId});
  } else {
    it->state = audioSwitch.stateId;
  }
  // Switched events already playing on the object move to the new state's sound.
  for (Instance& i : instances_) {
    if (i.object != object.GetHandle() || i.stopping || i.event->switchGroup != audioSwitch.groupId) continue;
    const SoundInfo* next = nullptr;
    for (const auto& [state, sound] : i.event->cases) {
      if (state == audioSwitch.stateId) next = sound;
    }
    // A state without a case leaves the old sound playing. The warning key mixes state and event,
    // so each such pair is reported on its own.
    if (!next) {
      if (FirstTime(audioSwitch.stateId ^ i.event->id)) {
        Log::Warning(fmt::format("Audio event \"{}\" has no sound for state \"{}\" of switch group \"{}\"",
                                 i.event->name, audioSwitch.state, audioSwitch.group));
      }
      continue;
    }
    // Two states may share one sound; it then plays on without a restart.
    if (next == i.sound) continue;
    // A crossfade needs a second voice; with none free the sound changes on its own voice, at once.
    const bool spare = std::any_of(voices_.begin(), voices_.end(), [](const VoiceSlot& v) { return !v.busy; });
    const float fade = spare ? std::max(0.0f, i.event->def.crossfadeSeconds) : 0.0f;
    // With a spare voice the free-slot search succeeds, and without one the instance's own voice
    // is passed in. Either way StealVoice is not reached, so this walk over instances_ stays
    // valid.
    const int voice = StartVoice(*next, *i.event, i.gain, i.pan, fade, i.voice, spare ? -1 : i.voice);
    if (voice < 0) continue;
    // On a separate voice the old sound fades out while the new one fades in. The old voice then
    // has no instance: its slot stays busy until its end arrives, and StealVoice takes such voices
    // first.
    if (voice != i.voice) StopVoice(i.voice, fade);
    i.voice = voice;
    i.serial = voices_[voice].serial;
    i.sound = next;
  }
}

void AudioEngine::SetGlobalParameter(const AudioParameter& parameter, float value) {
  Record(AudioCall::SetParameter, parameter.name, {}, nullptr, value, kInvalidPlayingId);
  if (!parameter.IsValid()) return;
  // Refused before it is stored, since a NaN would pass through the clamp in ApplyBusVolumes and
  // reach the mixer.
  if (!std::isfinite(value)) {
    Log::Warning(fmt::format("Audio parameter \"{}\" cannot take a value that is not a number", parameter.name));
    return;
  }
  auto it = std::find_if(parameters_.begin(), parameters_.end(),
                         [&](const ParameterValue& p) { return p.id == parameter.id; });
  if (it == parameters_.end()) {
    // Stored whether or not a loaded bank defines the parameter; a bank loaded later picks it up.
    parameters_.push_back({parameter.id, value});
  } else {
    it->value = value;
  }
  ApplyBusVolumes();
}

// A value set in play comes first, then the default of the first loaded bank that defines the
// parameter, then the caller's fallback.
float AudioEngine::GlobalParameter(const AudioParameter& parameter, float fallback) const {
  for (const ParameterValue& p : parameters_) {
    if (p.id == parameter.id) return p.value;
  }
  for (const auto& b : banks_) {
    if (!b->built) continue;
    for (const ParameterDefinition& d : b->built->parameters) {
      if (d.name == parameter.name) return d.defaultValue;
    }
  }
  return fallback;
}

void AudioEngine::ApplyBusVolumes() {
  // A bus volume (0..1) is heard as its square, which is closer to how loudness is perceived.
  for (AudioBus bus : {AudioBus::Music, AudioBus::Effects}) {
    // A bus that no loaded parameter drives plays at full volume. If several drive the same bus,
    // the last one found decides.
    float volume = 1.0f;
    for (const auto& b : banks_) {
      if (!b->built) continue;
      for (const ParameterDefinition& d : b->built->parameters) {
        if (!d.drivesBusVolume || d.bus != bus) continue;
        const float v = std::clamp(GlobalParameter(AudioParameter(d.name), d.defaultValue), 0.0f, 1.0f);
        // A setting of 0.5 becomes a gain of 0.25; 0 and 1 stay as they are.
        volume = v * v;
      }
    }
    MixerCommand c;
    c.type = MixerCommand::Type::SetBusVolume;
    c.bus = bus;
    c.gain = volume;
    mixer_->Send(c);
  }
}

// ---- listener, frames, output ------------------------------------------------

void AudioEngine::SetListener(SceneObject* object) { listener_ = object ? object->GetHandle() : Handle{}; }

// Clears only the listener set by hand. Listener components still come before this placement in
// CurrentEar.
void AudioEngine::SetListenerPlacement(Vec3 position, Vec3 right) {
  listener_ = {};
  listenerPosition_ = position;
  const float len = glm::length(right);
  // Scaled to unit length, because the pan is a dot product with it and a longer vector would
  // exaggerate the pan. One too short to have a direction becomes +x.
  listenerRight_ = len > 1e-6f ? right / len : Vec3(1.0f, 0.0f, 0.0f);
}

void AudioEngine::AddListener(AudioListener& listener) {
  // Removed first, so adding a listener again moves it to the end, where CurrentEar looks first,
  // without listing it twice.
  RemoveListener(listener);
  listenerComponents_.push_back(listener.GetHandle());
}

void AudioEngine::RemoveListener(AudioListener& listener) { std::erase(listenerComponents_, listener.GetHandle()); }

void AudioEngine::FollowObjects() {
  if (instances_.empty()) return;
  const Ear ear = CurrentEar();
  for (Instance& i : instances_) {
    auto* object = static_cast<SceneObject*>(world_.handles.Resolve(i.object));
    if (!object) {
      // A one-shot plays out where its object was; a loop without its object ends.
      if (i.event->def.loop && !i.stopping) {
        StopVoice(i.voice, kOrphanFadeSeconds);
        i.stopping = true;
      }
      continue;
    }
    if (!i.event->def.positional) continue;
    float gain = 1.0f, pan = 0.0f;
    Placement(*i.event, *object, ear, gain, pan);
    // The comparison is with the last values stored, not last frame's, so a slow drift adds up
    // until it passes the threshold and is sent.
    if (std::abs(gain - i.gain) < 1e-4f && std::abs(pan - i.pan) < 1e-4f) continue;
    // Out of reach before and still: the voice's gains are 0 whatever its pan,
    // so the mixer is told nothing (a lane of traffic far off costs no commands).
    const bool unheard = gain == 0.0f && i.gain == 0.0f;
    // Stored even when no command follows, so the next comparison starts from where the object is
    // now.
    i.gain = gain;
    i.pan = pan;
    if (unheard) continue;
    MixerCommand c;
    c.type = MixerCommand::Type::SetGainPan;
    c.voice = static_cast<std::uint16_t>(i.voice);
    c.serial = i.serial;
    c.gain = gain;
    c.pan = pan;
    mixer_->Send(c);
  }
}

// Frees the voices whose sounds the mixer reports as finished and drops their instances.
void AudioEngine::CollectEnds() {
  VoiceEnd end;
  while (mixer_->TakeEnd(end)) {
    if (end.voice >= voices_.size()) continue;
    VoiceSlot& slot = voices_[end.voice];
    // If voice 3 was restarted as serial 8, an end for serial 7 neither frees the slot nor matches
    // the new instance below.
    if (slot.serial == end.serial) slot.busy = false;
    std::erase_if(instances_, [&](const Instance& i) { return i.voice == end.voice && i.serial == end.serial; });
  }
}

// The order matters: new gains are queued before the output is pumped, so an output that mixes in
// step with frames uses them at once, and ends are collected after it, so sounds that finished in
// this pump are gone the same frame.
void AudioEngine::EndFrame() {
  FollowObjects();
  if (output_ && !output_->Pump(*mixer_, world_.time.realTime)) LoseDevice();
  // A delay of 0 means that no retry is pending.
  if (deviceRetryDelay_ > 0.0 && world_.time.realTime >= deviceRetryAt_) RetryDevice();
  CollectEnds();
  std::erase_if(switches_, [this](const ObjectSwitch& s) { return world_.handles.Resolve(s.object) == nullptr; });
}

bool AudioEngine::UseDevice() {
  // Choosing an output by hand cancels any pending retry, which would otherwise replace that
  // choice later.
  deviceRetryDelay_ = 0.0;
  EndOutput();
  if (!deviceMaker_) {
    Log::Warning("No sound: this program has no sound device; playing silently");
  } else {
    output_ = deviceMaker_(*mixer_, false);
  }
  if (output_) return true;
  // On failure the engine still has an output to pump; the return value alone tells the caller
  // there is no sound.
  output_ = MakeNullOutput(world_.time.realTime);
  return false;
}

// A device that goes away mid-game (headphones unplugged, the sound server
// restarted) is tried again, less and less often, while the game plays on silently.
void AudioEngine::LoseDevice() {
  // Asked before UseNullOutput replaces the output. Only a lost device is retried; another output
  // that fails gives way to silence for good.
  const bool wasDevice = std::string_view(output_->Name()) == "device";
  UseNullOutput();
  if (!wasDevice) return;
  Log::Warning("The audio device was lost; playing silently until it can be opened again");
  // Set after UseNullOutput, which resets the delay to 0.
  deviceRetryDelay_ = kFirstDeviceRetry;
  deviceRetryAt_ = world_.time.realTime + deviceRetryDelay_;
}

void AudioEngine::RetryDevice() {
  EndOutput();  // the mixer has one driver at a time: the null output goes before a device pulls
  output_ = deviceMaker_ ? deviceMaker_(*mixer_, true) : nullptr;
  if (output_) {
    deviceRetryDelay_ = 0.0;
    Log::Info("The audio device is back");
    return;
  }
  output_ = MakeNullOutput(world_.time.realTime);
  // Each failed attempt doubles the wait, up to the last retry interval, and the game stays on the
  // null output meanwhile.
  deviceRetryDelay_ = std::min(deviceRetryDelay_ * 2.0, kLastDeviceRetry);
  deviceRetryAt_ = world_.time.realTime + deviceRetryDelay_;
}

bool AudioEngine::UseWavFile(const std::filesystem::path& path) {
  deviceRetryDelay_ = 0.0;
  EndOutput();
  output_ = MakeWavOutput(path, world_.time.realTime);
  if (output_) return true;
  output_ = MakeNullOutput(world_.time.realTime);
  return false;
}

bool AudioEngine::OpenOutput(const std::filesystem::path& wavPath, bool wantDevice) {
  // A capture file takes precedence over the device when both are asked for.
  if (!wavPath.empty()) return UseWavFile(wavPath);
  if (wantDevice) return UseDevice();
  UseNullOutput();
  return true;
}

void AudioEngine::UseNullOutput() {
  deviceRetryDelay_ = 0.0;
  EndOutput();
  output_ = MakeNullOutput(world_.time.realTime);
}

bool AudioEngine::CloseOutput() {
  UseNullOutput();
  // Reports whether any output closed since the last call failed to close properly, and clears the
  // mark for the next one.
  return !std::exchange(outputFailed_, false);
}

void AudioEngine::EndOutput() {
  // Remembered instead of returned, because outputs are also swapped inside frames, where no
  // caller could take the result.
  if (output_ && !output_->Close()) outputFailed_ = true;
  output_.reset();
}

const char* AudioEngine::OutputName() const { return output_ ? output_->Name() : "none"; }

void AudioEngine::Record(AudioCall call, std::string_view name, std::string_view state, const SceneObject* object,
                         float value, PlayingId id) {
  // Names are copied into ShortName and the object is kept as a handle, so a record does not
  // depend on the object still existing.
  AudioRecord r{call, ShortName(name),       ShortName(state), object ? object->GetHandle() : Handle{}, value,
                id,   world_.time.frameCount};
  recorder.Add(r);
}

// ---- the references' own shortcuts -------------------------------------------

PlayingId AudioEvent::Post(SceneObject& object) const { return AudioEngine::Current().PostEvent(*this, object); }
// These shortcuts act on the current world's engine, so that world must be the one the object
// belongs to.
void AudioEvent::Stop(SceneObject& object, float fadeSeconds) const {
  AudioEngine::Current().StopEvent(*this, object, fadeSeconds);
}
void AudioSwitch::Set(SceneObject& object) const { AudioEngine::Current().SetSwitch(*this, object); }
void AudioParameter::Set(float value) const { AudioEngine::Current().SetGlobalParameter(*this, value); }
bool SoundBank::Load() const { return AudioEngine::Current().LoadBank(*this); }

}  // namespace engine
