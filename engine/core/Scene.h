#pragma once
// Scenes by name and build index; a load request is carried out at the end of
// the frame.
#include <string>
#include <string_view>

namespace engine {

struct SceneManager {
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static const std::string& ActiveSceneName();
  static int ActiveSceneIndex();
};

}  // namespace engine
