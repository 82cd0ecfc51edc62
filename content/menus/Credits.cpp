/*
 * Holds the credits as one fixed table of headed groups, each entry a name with its home page,
 * which callers read by reference.
 */
#include "content/menus/Credits.h"

namespace content::menus {

const std::vector<Category>& CreditCategories() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls rebuild nothing. Groups and entries keep the order written here. The bold tags
  // are part of a group's name, so code that reads the name gets them too.
  static const std::vector<Category> categories = {
      {.name = "<b>Game</b>", .people = {{.name = "lanehop", .url = "https://github.com/lanehop/lanehop"}}},
      {.name = "<b>Built with</b>",
       .people = {{.name = "SDL2", .url = "https://www.libsdl.org/"},
                  {.name = "libepoxy", .url = "https://github.com/anholt/libepoxy"},
                  {.name = "Bullet Physics", .url = "https://github.com/bulletphysics/bullet3"},
                  {.name = "GLM", .url = "https://github.com/g-truc/glm"},
                  {.name = "nlohmann-json", .url = "https://json.nlohmann.me/"},
                  {.name = "SQLiteCpp", .url = "https://github.com/SRombauts/SQLiteCpp"},
                  {.name = "SQLite", .url = "https://www.sqlite.org/"},
                  {.name = "stb", .url = "https://github.com/nothings/stb"},
                  {.name = "fmt", .url = "https://fmt.dev/"},
                  {.name = "CLI11", .url = "https://github.com/CLIUtils/CLI11"},
                  {.name = "GoogleTest", .url = "https://github.com/google/googletest"},
                  {.name = "Google Benchmark", .url = "https://github.com/google/benchmark"}}},
      {.name = "<b>Fonts</b>", .people = {{.name = "DejaVu Fonts", .url = "https://dejavu-fonts.github.io/"}}},
  };
  return categories;
}

}  // namespace content::menus
