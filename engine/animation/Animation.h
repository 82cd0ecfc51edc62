#pragma once
// The animation module's contract: Animator components (parameters by hash, a
// playback speed, a pose function) advanced late in every frame by the
// AnimationSystem.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
