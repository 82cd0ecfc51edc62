#pragma once
// The engine core, in one include: scene objects and components, the frame
// loop, routines, events, time, randomness, preferences, scenes, resources,
// screen and application facts. See World.h for the frame order.
#include "engine/core/Asset.h"
#include "engine/core/BuiltIn.h"
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Paths.h"
#include "engine/core/Platform.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
