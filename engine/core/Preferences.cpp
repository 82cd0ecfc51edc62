/*
 * Loads a JSON object into a map of typed values and writes the map back whole. Open sets the file
 * and must come first, since Save does nothing without one. Setters and deletions touch only
 * memory and raise dirty_, which Save lowers. A file that fails to load is renamed aside, so the
 * next save cannot overwrite it. The static functions at the end pass each call to the current
 * world's store.
 */
#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FileCaps.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int kKeptCorruptFiles = 5;

// ".<UTC time to the millisecond>Z": with a count after it, the names of
// files kept aside sort by age.
std::string CorruptStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  // Each part has a fixed width (7 ms is written "007"), so sorting the names as text sorts them
  // by time.
  return fmt::format(".{}.{:03d}Z", stamp, ms);
}

// Moves a file that cannot be read aside as "<file>.<time>-<n>.corrupt" and
// keeps only the last kKeptCorruptFiles of them. Within one millisecond the
// count goes on from the highest one there, never back to a number whose file
// was removed, so the newest file always sorts last. Returns the new name.
std::filesystem::path KeepAside(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".";
  const std::string sameTime = file.filename().string() + CorruptStamp() + "-";
  std::vector<std::filesystem::path> kept;
  int next = 0;
  // If the folder cannot be opened the loop has no entries and the count starts at 0.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".corrupt")) continue;
    kept.push_back(entry.path());
    // One past the highest count of this same stamp: with 00 and 02 there, the next is 03. atoi
    // stops at the dot before "corrupt".
    if (name.starts_with(sameTime)) next = std::max(next, std::atoi(name.c_str() + sameTime.size()) + 1);
  }
  std::filesystem::path aside = file.parent_path() / fmt::format("{}{:02d}.corrupt", sameTime, next);
  std::filesystem::rename(file, aside, ec);
  if (!ec) kept.push_back(aside);
  std::sort(kept.begin(), kept.end());
  // With seven files the first two, the oldest, go. The sum stands on the left because size() is
  // unsigned: subtracting from a smaller size would wrap round.
  for (std::size_t i = 0; i + kKeptCorruptFiles < kept.size(); ++i) std::filesystem::remove(kept[i], ec);
  SyncDirectory(file.parent_path());
  return aside;
}
}  // namespace

void PreferenceStore::Open(const std::filesystem::path& file) {
  file_ = file;
  // Opening again starts from nothing: values of an earlier file, saved or not, are dropped.
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  // Looks at the link itself, so a link whose target is gone is not taken for a first run.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;  // first run
  try {
    std::string why;
    const auto text = ReadFile(file, kMaxPreferencesFileBytes, &why);
    if (!text) throw std::runtime_error(why);
    // The parser throws on a number too large for a double, and a throw here sets the whole file
    // aside, so such numbers are dealt with in the text first.
    const auto json = nlohmann::json::parse(ClampHugeJsonNumbers(*text));
    if (!json.is_object()) throw std::runtime_error("not an object");
    // A value that does not fit costs only its own key; the others still load. The spelling
    // decides the type: 1 loads as an int and 1.0 as a float, and GetFloat does not convert an
    // int.
    for (const auto& [key, v] : json.items()) {
      // The parser keeps integers without a minus sign as unsigned, so each kind is compared in
      // its own type. 2147483648 is dropped, while -2147483648 still fits.
      if (v.is_number_integer()) {
        // Hand-edited values beyond an int's range are dropped, not wrapped.
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                                 : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                       v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits) {
          values_[key] = static_cast<int>(v.get<std::int64_t>());
        } else {
          Log::Warning("Preferences: ignoring the key \"" + key + "\": its integer is out of range");
        }
      } else if (v.is_number_float()) {
        values_[key] = NarrowToFloat(v.get<double>());
      } else if (v.is_string()) {
        values_[key] = v.get<std::string>();
      } else {
        Log::Warning("Preferences: ignoring the key \"" + key + "\" of an unknown type");
      }
    }
  } catch (const std::exception& e) {
    const std::filesystem::path aside = KeepAside(file);
    Log::Warning("Preferences: " + file.string() + " could not be read (" + e.what() + "); kept it as " +
                 aside.string() + " and started with defaults");
    // Drops what was stored before the error. dirty_ is still false, so no new file is written
    // until something changes.
    values_.clear();
  }
}

void PreferenceStore::Save() {
  if (!dirty_ || file_.empty()) return;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values_) {
    std::visit([&](const auto& x) { json[entry.first] = x; }, entry.second);
    // JSON has no infinity: a number that reads back as it.
    if (const float* f = std::get_if<float>(&entry.second); f && std::isinf(*f)) {
      // Left as it is, an infinity would be written as null, which Open ignores as an unknown
      // type.
      json[entry.first] = *f > 0 ? kJsonFloatInfinity : -kJsonFloatInfinity;
    }
  }
  // Covers the dump as well as the write: dump throws on text that is not valid UTF-8. After a
  // failure the values stay in memory, and the next change makes Save write all of them.
  try {
    WriteFileAtomic(file_, json.dump(2) + "\n");
    dirty_ = false;
  } catch (const std::exception& e) {
    Log::Warning(std::string("Preferences could not be saved: ") + e.what());
    dirty_ = false;  // try again at the next change, not every frame
  }
}

void PreferenceStore::Set(std::string_view key, Value value) {
  // Replaces the type along with the value, and marks the store dirty even when the value is the
  // same.
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  // The map's transparent comparison finds the key without building a std::string.
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end() && std::holds_alternative<std::string>(it->second)) return std::get<std::string>(it->second);
  return std::string(fallback);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  // Deleting a missing key leaves the store clean, so it causes no write.
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  // Set even if the store was empty already; the next Save then writes an empty object.
  dirty_ = true;
}

static PreferenceStore& P() { return World::Current().preferences; }
void Preferences::SetInt(std::string_view key, int value) { P().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { P().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string value) { P().SetString(key, std::move(value)); }
int Preferences::GetInt(std::string_view key, int fallback) { return P().GetInt(key, fallback); }
float Preferences::GetFloat(std::string_view key, float fallback) { return P().GetFloat(key, fallback); }
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  return P().GetString(key, fallback);
}
bool Preferences::HasKey(std::string_view key) { return P().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { P().DeleteKey(key); }
void Preferences::Save() { P().Save(); }

}  // namespace engine
