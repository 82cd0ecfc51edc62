#pragma once
// Data assets: authored objects that live outside scenes and are shared by
// reference for the whole run. The content's asset registry owns them.
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;

 protected:
  Asset() = default;
  explicit Asset(std::string n) : name(std::move(n)) {}
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;
};

}  // namespace engine
