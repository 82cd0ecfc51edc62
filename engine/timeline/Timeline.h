#pragma once
// Timelines: assets of tracks animating UI properties over a duration, and the
// sequencer component that plays them on game or real time.
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineSequencer.h"
