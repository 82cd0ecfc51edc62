#pragma once
// The two volumes both settings panels share: kept in the preferences under
// "MusicVolume" and "SFXVolume" (no defaults: a key never written is not
// applied) and handed to the audio engine's global parameters.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

struct VolumeSettings {
  static constexpr const char* kMusicKey = "MusicVolume";
  static constexpr const char* kSfxKey = "SFXVolume";

  // Applies a stored volume to its slider (without notifying) and parameter.
  static void Load(const char* key, engine::Slider* slider, const engine::AudioParameter& parameter);
  static void Store(const char* key, float value, const engine::AudioParameter& parameter);
};
