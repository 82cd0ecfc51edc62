#pragma once
// A data asset that holds one typed value shared between screens. Every write
// of Value notifies the listeners (also a write of the same value); on request
// the value is saved to, loaded from, or erased from a file in the persistent
// data directory named by the hash of the asset's name.
#include <cstdint>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Event.h"

namespace Quillmoss::ScriptableVariables {

template <class T>
class ScriptableVariable : public engine::Asset {
 public:
  ~ScriptableVariable() override = default;

  T value{};
  bool redeableFile = false;            // true: the file holds the JSON text itself; false: its Base64
  std::string fileExtention = ".save";  // appended verbatim to the file name
  engine::Event<const T&> onValueChange;

  const T& Value() const { return value; }
  void SetValue(T v) {
    value = std::move(v);
    onValueChange.Raise(value);
  }

  // Writes the current value, whole: a failed write leaves the old file as it was
  // and throws (std::system_error).
  void SaveData();
  // Reads the file into the value without notifying. A missing file is a warning;
  // a file that does not hold a value of this type throws and leaves the value.
  void LoadData();
  // Deletes the file if there is one; the concrete classes then reset the value.
  virtual void EraseData();

  // The file when it exists, else its folder (ending in "/"), for tools that show it.
  std::string finderPath() const;

 protected:
  ScriptableVariable() = default;

 private:
  std::string folderPath() const;
  std::string completePath() const;
};

// The JSON text of a value, and the value of a JSON text (throws if it is not one).
std::string ToJson(std::int32_t v);
std::string ToJson(std::uint32_t v);
std::string ToJson(float v);
std::string ToJson(const std::string& v);
void FromJson(const std::string& json, std::int32_t& out);
void FromJson(const std::string& json, std::uint32_t& out);
void FromJson(const std::string& json, float& out);
void FromJson(const std::string& json, std::string& out);

extern template class ScriptableVariable<float>;
extern template class ScriptableVariable<std::int32_t>;
extern template class ScriptableVariable<std::uint32_t>;
extern template class ScriptableVariable<std::string>;

}  // namespace Quillmoss::ScriptableVariables
