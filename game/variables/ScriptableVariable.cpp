/*
 * Turns a typed value into JSON text and back, and moves that text between memory and a file.
 * Saving runs ToJson, then Base64 unless redeableFile is set, then an atomic write; loading undoes
 * those steps in reverse and assigns the value last. The path is worked out anew on each call from
 * the asset's name and extension, so changing either one points at another file. The overloads of
 * ToJson and FromJson choose the format for T.
 */
#include "game/variables/ScriptableVariable.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/FileCaps.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "game/variables/SaveEncoding.h"

namespace Quillmoss::ScriptableVariables {

namespace {
// Rethrows the library's parse errors as std::invalid_argument, so malformed text and a wrong type
// reach the caller as the same exception.
nlohmann::json Parse(const std::string& json) {
  try {
    return nlohmann::json::parse(engine::ClampHugeJsonNumbers(json));
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("not valid JSON: ") + e.what());
  }
}

[[noreturn]] void WrongType(const char* type, const std::string& json) {
  throw std::invalid_argument(fmt::format("\"{}\" is not a value of type {}", json.substr(0, 64), type));
}

// An integer in [min, max]; an integral float is accepted too.
std::int64_t ParseInteger(const std::string& json, std::int64_t min, std::int64_t max, const char* type) {
  const auto j = Parse(json);
  std::int64_t v = 0;
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    // Compared while still unsigned: 18446744073709551615 would turn into -1 in the cast and pass
    // for an int.
    if (u > static_cast<std::uint64_t>(max)) WrongType(type, json);
    v = static_cast<std::int64_t>(u);
  } else if (j.is_number_integer()) {
    v = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // The range test comes before the cast, because converting a double that int64 cannot hold is
    // undefined. 3.0 gives 3, while 3.5 fails the floor test.
    if (!(d == std::floor(d)) || d < static_cast<double>(min) || d > static_cast<double>(max)) WrongType(type, json);
    v = static_cast<std::int64_t>(d);
  } else {
    WrongType(type, json);
  }
  // The signed branch has checked nothing yet: here -1 is refused for a uint, whose min is 0.
  if (v < min || v > max) WrongType(type, json);
  return v;
}
}  // namespace

std::string ToJson(std::int32_t v) { return std::to_string(v); }
std::string ToJson(std::uint32_t v) { return std::to_string(v); }

std::string ToJson(float v) {
  // JSON has no NaN or infinities: they are written as the usual strings.
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  std::string s = fmt::format("{}", v);  // the shortest text that reads back to the same float
  // 5.0f formats as "5" and becomes "5.0", so the text still shows a float; "1e+20" has its e and
  // stays as it is.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

// Malformed UTF-8 is written as U+FFFD; the default error handler would throw and the save would
// fail.
std::string ToJson(const std::string& v) {
  return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FromJson(const std::string& json, std::int32_t& out) {
  out = static_cast<std::int32_t>(
      ParseInteger(json, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), "int"));
}

void FromJson(const std::string& json, std::uint32_t& out) {
  out = static_cast<std::uint32_t>(ParseInteger(json, 0, std::numeric_limits<std::uint32_t>::max(), "uint"));
}

void FromJson(const std::string& json, float& out) {
  const auto j = Parse(json);
  if (j.is_number()) {
    // Rounded once, as a float parse would: ±FLT_MAX reads back as itself, and
    // only a number beyond the float's range as the infinity on its side.
    out = engine::NarrowToFloat(j.get<double>());
  } else if (j.is_string() && j.get<std::string>() == "NaN") {
    out = std::numeric_limits<float>::quiet_NaN();
  } else if (j.is_string() && j.get<std::string>() == "Infinity") {
    out = std::numeric_limits<float>::infinity();
  } else if (j.is_string() && j.get<std::string>() == "-Infinity") {
    out = -std::numeric_limits<float>::infinity();
  } else {
    WrongType("float", json);
  }
}

void FromJson(const std::string& json, std::string& out) {
  const auto j = Parse(json);
  // A JSON null loads as empty text; the numeric overloads refuse it.
  if (j.is_null()) {
    out.clear();
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    WrongType("string", json);
  }
}

template <class T>
std::string ScriptableVariable<T>::folderPath() const {
  return engine::World::Current().DataDir().string() + "/";
}

template <class T>
std::string ScriptableVariable<T>::completePath() const {
  return fmt::format("{}{}{}", folderPath(), NameHash(name), fileExtention);
}

template <class T>
std::string ScriptableVariable<T>::finderPath() const {
  const std::string path = completePath();
  return std::filesystem::is_regular_file(path) ? path : folderPath();
}

template <class T>
void ScriptableVariable<T>::SaveData() {
  const std::string json = ToJson(value);
  engine::WriteFileAtomic(completePath(), redeableFile ? json : Base64Encode(json));
}

template <class T>
void ScriptableVariable<T>::LoadData() {
  const std::string path = completePath();
  if (!std::filesystem::is_regular_file(path)) {
    engine::Log::Warning("File not found: <color=red>" + path + "</color>");
    return;
  }
  std::string why;
  const auto text = engine::ReadFile(path, engine::kMaxVariableFileBytes, &why);
  if (!text) throw std::runtime_error("cannot read " + path + ": " + why);
  // Cleaned after decoding, because the JSON parser rejects malformed UTF-8: a damaged character
  // then costs only itself, not the whole load.
  const std::string json = SanitizeUtf8(redeableFile ? *text : Base64Decode(*text));
  T loaded{};
  FromJson(json, loaded);  // throws before touching the value
  value = std::move(loaded);
}

template <class T>
void ScriptableVariable<T>::EraseData() {
  // Leaves the value in memory alone; the overriding classes call this first and then reset
  // theirs.
  const std::string path = completePath();
  if (std::filesystem::is_regular_file(path)) std::filesystem::remove(path);
}

// The member templates are defined only in this source file, so another T needs its instantiation
// here, the extern line in the header and both JSON overloads.
template class ScriptableVariable<float>;
template class ScriptableVariable<std::int32_t>;
template class ScriptableVariable<std::uint32_t>;
template class ScriptableVariable<std::string>;

}  // namespace Quillmoss::ScriptableVariables
