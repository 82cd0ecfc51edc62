#pragma once
// The audio module, in one include. What it promises:
// - authored references (AudioEvent, AudioSwitch, AudioParameter, SoundBank)
//   that name things in sound banks and never allocate when used;
// - one AudioEngine per world (World::GetSubsystem<AudioEngine>() or
//   AudioEngine::Current()): banks load once, events post on scene objects and
//   follow them, stop there with a fade, switches are per object, parameters
//   are global (some drive the music and effects volumes);
// - outputs: the null one (default), the sound device, a WAV capture in step
//   with the frames; every call is recorded for tests (AudioEngine::recorder);
// - content errors (unknown names, broken sounds) are logged, never fatal.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundBankDefinition.h"
