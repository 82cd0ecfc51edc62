/*
 * Keeps numbers at the edge of their range readable in two steps that work as a pair. Before
 * parsing, a number too large for a double becomes the largest double; after parsing, narrowing
 * turns that into a float infinity.
 */
#include "engine/core/JsonNumbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

float NarrowToFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();  // 0x1.fffffep127
  constexpr double kHalfwayToInfinity = 0x1.ffffffp127;       // FLT_MAX + half a step: rounds to infinity
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  if (d >= kHalfwayToInfinity) return kInf;
  if (d <= -kHalfwayToInfinity) return -kInf;
  // The language defines the plain cast only within the float's range, so values between FLT_MAX
  // and the halfway point are settled before it.
  if (d > kMax) return static_cast<float>(kMax);
  if (d < -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(d);
}

namespace {
bool NumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }
}  // namespace

std::string ClampHugeJsonNumbers(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  std::size_t i = 0;
  while (i < json.size()) {
    const char c = json[i];
    if (c == '"') {  // a string, escapes and all, as it stands
      const std::size_t start = i++;
      while (i < json.size() && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
      // A backslash as the last byte steps i past the end, and substr would throw on such a start
      // later, so i is brought back to the size.
      i = std::min(i + 1, json.size());
      out.append(json.substr(start, i - start));
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = i;
      while (i < json.size() && NumberChar(json[i])) ++i;
      const std::string token(json.substr(start, i - start));
      errno = 0;
      char* end = nullptr;
      const double value = std::strtod(token.c_str(), &end);
      const bool whole = end == token.c_str() + token.size();
      // ERANGE also reports underflow: 1e-400 is tiny, not infinite, and passes through unchanged,
      // while -1e400 is replaced.
      if (whole && errno == ERANGE && std::isinf(value)) {
        out += value > 0 ? "1.7976931348623157e308" : "-1.7976931348623157e308";
      } else {
        out += token;  // the parser judges it
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace engine
