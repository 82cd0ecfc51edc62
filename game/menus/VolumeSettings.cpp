#include "game/menus/VolumeSettings.h"

#include "engine/core/Preferences.h"

using namespace engine;

// Copies a volume between the preferences, its slider and its audio parameter; a null slider is
// skipped and the parameter is still set.
void VolumeSettings::Load(const char* key, Slider* slider, const AudioParameter& parameter) {
  if (!Preferences::HasKey(key)) return;
  const float v = Preferences::GetFloat(key);
  if (slider) slider->SetValueWithoutNotify(v);
  parameter.Set(v);
}

void VolumeSettings::Store(const char* key, float value, const AudioParameter& parameter) {
  Preferences::SetFloat(key, value);
  parameter.Set(value);
}
