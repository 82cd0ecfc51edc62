#pragma once
// Runs lanehop as the command line asked: in a window, headless on a virtual
// clock, or offscreen for a screenshot. Returns the process's exit code.
#include "app/LaunchOptions.h"

namespace app {
int RunGame(const LaunchOptions& options);
}
