// lanehop: the program. Parses the command line and runs the game.
#include <cstdio>

#include "app/Game.h"
#include "app/LaunchOptions.h"

int main(int argc, char** argv) {
  const app::ParseResult parsed = app::ParseLaunchOptions(argc, argv);
  if (parsed.exit) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  return app::RunGame(parsed.options);
}
