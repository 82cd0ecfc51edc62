// A persistent variable's save file, in both forms (the JSON text itself or its
// Base64) and for each type. The input's first byte picks the type (its low two
// bits) and the form (bit 2); the rest is the file, or with bit 3 set, a value
// to save (a float's or an int's bytes, a text).
// Promises: loading never crashes; a file that does not hold a value throws an
// exception and leaves the value as it was; a value saves and loads back bit for
// bit (any NaN as a NaN), whether it came from a file or from the game.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

#include "engine/core/World.h"
#include "game/variables/FloatVariable.h"
#include "game/variables/IntVariable.h"
#include "game/variables/SaveEncoding.h"
#include "game/variables/StringVariable.h"
#include "game/variables/UIntVariable.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
namespace sv = Quillmoss::ScriptableVariables;

template <class T>
bool SameBits(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, float>) return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
  return a == b;
}

// The value the game could hold, made of the bytes.
template <class T>
T ValueOf(std::string_view bytes) {
  if constexpr (std::is_same_v<T, std::string>) {
    return sv::SanitizeUtf8(bytes);
  } else {
    T v{};
    std::memcpy(&v, bytes.data(), std::min(sizeof v, bytes.size()));
    return v;
  }
}

template <class T>
std::string Show(const T& v) {
  return sv::ToJson(v);
}

// A value no file gives by chance, to see that a refused file leaves it.
template <class T>
T Sentinel() {
  if constexpr (std::is_same_v<T, std::string>) {
    return "\x01 untouched";
  } else {
    return T(7);
  }
}

template <class Variable>
void Check(bool readable, bool fromValue, std::string_view bytes) {
  using T = std::remove_cvref_t<decltype(std::declval<Variable>().value)>;
  Variable variable;
  variable.name = "Fuzzed Variable";
  variable.redeableFile = readable;
  const std::filesystem::path path =
      fuzz::TheWorld().DataDir() / (std::to_string(sv::NameHash(variable.name)) + variable.fileExtention);

  if (fromValue) {
    variable.value = ValueOf<T>(bytes);
  } else {
    fuzz::WriteBytes(path, bytes);
    variable.value = Sentinel<T>();
    try {
      variable.LoadData();
    } catch (const std::exception&) {
      FUZZ_CHECK(SameBits(variable.value, Sentinel<T>()),
                 "a refused file changed the value to " + Show(variable.value));
      return;
    }
  }
  const T loaded = variable.value;
  variable.SaveData();
  variable.value = Sentinel<T>();
  try {
    variable.LoadData();
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, "a saved " + Show(loaded) + " does not load: " + e.what());
  }
  FUZZ_CHECK(SameBits(variable.value, loaded), "a saved " + Show(loaded) + " loads back as " + Show(variable.value));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool readable = data[0] & 4;
  const bool fromValue = data[0] & 8;
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
  switch (data[0] & 3) {
    case 0:
      Check<sv::IntVariable>(readable, fromValue, bytes);
      break;
    case 1:
      Check<sv::UIntVariable>(readable, fromValue, bytes);
      break;
    case 2:
      Check<sv::FloatVariable>(readable, fromValue, bytes);
      break;
    default:
      Check<sv::StringVariable>(readable, fromValue, bytes);
      break;
  }
  return 0;
}
