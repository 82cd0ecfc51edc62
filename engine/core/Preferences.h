#pragma once
// The preferences store: ints, floats and texts by key, kept in
// "preferences.json" in the data directory. Writes are gathered and saved at
// the end of the frame (and at shutdown), whole and atomically.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Reads the file; a corrupt one is kept aside as "<name>.<UTC time>-<n>.corrupt"
  // (the last five are kept) and the store starts empty. A number beyond the
  // range of its type reads as the infinity on its side (floats) or is dropped.
  void Open(const std::filesystem::path& file);
  void Save();  // writes now if anything changed
  bool IsDirty() const { return dirty_; }

  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  // A key of another type reads as the default.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  void Set(std::string_view key, Value value);
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

// Facade over the current world's store.
struct Preferences {
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string value);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void Save();
};

}  // namespace engine
