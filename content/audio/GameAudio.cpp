// The "Main" bank: which sound each event plays, how loud, on which bus,
// how far it carries; and the two volume parameters.
#include "content/audio/GameAudio.h"

#include "engine/core/World.h"

namespace content {

// RegisterAudio and BuildMainBank both read their names from this one object, so the bank is
// registered, and its events and parameters are defined, under the names that components are
// authored with. A renamed event therefore changes in one place.
const GameAudio& Sounds() {
  // Built on the first call and kept until the program ends, so the returned reference can be held
  // for the whole run.
  static const GameAudio names;
  return names;
}

void RegisterAudio(engine::World& world) {
  // BuildMainBank is handed over as a function, not called here, so registering the bank does not
  // itself synthesise any sound.
  world.GetSubsystem<engine::AudioEngine>().RegisterBank(Sounds().bank.name, BuildMainBank, /*shared=*/true);
}

// Events refer to sounds by plain strings, which must match the names that AddEffectSounds and
// AddMusic give theirs; a misspelling still compiles. For example, the case "music_layer1" below
// relies on AddMusic pushing a sound of exactly that name. Several events may share one sound, as
// play and retry both do with "play".
void BuildMainBank(engine::SoundBankDefinition& bank) {
  using engine::AudioBus;
  AddEffectSounds(bank);
  AddMusic(bank);
  // The list below is assigned, not appended, so it replaces events already in the bank. An event
  // added by one of the two calls above would be lost; new events belong in this list.
  const GameAudio& n = Sounds();
  // Effects carry about two screens' depth of lanes; menu sounds are not placed in the world.
  bank.events = {
      {.name = n.hop.name, .sound = "hop", .gain = 0.7f, .maxDistance = 30.0f, .pitchVariation = 1.0f},
      {.name = n.land.name, .sound = "land", .gain = 0.6f, .maxDistance = 30.0f, .pitchVariation = 1.5f},
      {.name = n.splash.name, .sound = "splash", .gain = 0.8f, .maxDistance = 30.0f},
      {.name = n.bump.name, .sound = "bump", .gain = 0.35f, .maxDistance = 30.0f, .pitchVariation = 1.5f},
      {.name = n.flattened.name, .sound = "flattened", .gain = 0.8f, .maxDistance = 30.0f},
      {.name = n.sunk.name, .sound = "sunk", .gain = 0.7f, .maxDistance = 30.0f},
      {.name = n.burnt.name, .sound = "burnt", .gain = 0.7f, .maxDistance = 30.0f},
      {.name = n.fell.name, .sound = "fell", .gain = 0.7f, .maxDistance = 30.0f},
      {.name = n.carEngine.name,
       .sound = "car_engine",
       .gain = 0.25f,
       .loop = true,
       .maxDistance = 12.0f,
       .pitchVariation = 2.0f},
      {.name = n.carPass.name, .sound = "car_pass", .gain = 0.3f, .maxDistance = 14.0f, .pitchVariation = 2.0f},
      {.name = n.carHorn.name, .sound = "car_horn", .gain = 0.45f, .maxDistance = 20.0f, .pitchVariation = 1.0f},
      {.name = n.carHit.name, .sound = "car_hit", .gain = 0.9f, .maxDistance = 30.0f},
      {.name = n.trainBell.name, .sound = "train_bell", .gain = 0.5f, .maxDistance = 25.0f},
      {.name = n.pickup.name, .sound = "pickup", .gain = 0.7f, .maxDistance = 30.0f},
      {.name = n.freeze.name, .sound = "freeze", .gain = 0.7f, .positional = false},
      {.name = n.ink.name, .sound = "ink", .gain = 0.7f, .positional = false},
      {.name = n.slowMotion.name, .sound = "slow_motion", .gain = 0.7f, .positional = false},
      {.name = n.swap.name, .sound = "swap", .gain = 0.7f, .positional = false},
      {.name = n.teleport.name, .sound = "teleport", .gain = 0.7f, .positional = false},
      {.name = n.click.name, .sound = "click", .gain = 0.6f, .positional = false},
      {.name = n.back.name, .sound = "back", .gain = 0.6f, .positional = false},
      {.name = n.play.name, .sound = "play", .gain = 0.7f, .positional = false},
      {.name = n.retry.name, .sound = "play", .gain = 0.7f, .positional = false},
      {.name = n.newBest.name, .sound = "new_best", .gain = 0.75f, .positional = false},
      {.name = n.achievement.name, .sound = "achievement", .gain = 0.6f, .positional = false},
      {.name = n.hold.name, .sound = "hold", .gain = 0.5f, .positional = false},
      {.name = n.release.name, .sound = "release", .gain = 0.5f, .positional = false},
      {.name = n.music.name,
       .switchGroup = n.musicMenu.group,
       .cases = {{n.musicMenu.state, "music_menu"},
                 {n.musicGameOver.state, "music_gameover"},
                 {n.musicLayer1.state, "music_layer1"},
                 {n.musicLayer2.state, "music_layer2"},
                 {n.musicLayer3.state, "music_layer3"},
                 {n.musicLayer4.state, "music_layer4"}},
       .bus = AudioBus::Music,
       .gain = 1.0f,
       .loop = true,
       .positional = false,
       .crossfadeSeconds = 0.6f},
  };
  // Also a whole assignment. The music event's own gain is 1, so its default loudness comes from
  // the peaks set in AddMusic and from the 0.8 here.
  bank.parameters = {
      {.name = n.musicVolume.name, .defaultValue = 0.8f, .drivesBusVolume = true, .bus = AudioBus::Music},
      {.name = n.sfxVolume.name, .defaultValue = 1.0f, .drivesBusVolume = true, .bus = AudioBus::Effects},
  };
}

}  // namespace content
