#pragma once
// Numbers in the JSON files the game reads, at the edges of their range.
//
// A JSON parser refuses a whole file over one number beyond a double's range
// (1e400), and a float read through a double must be rounded once, the way a
// float parse rounds: ±FLT_MAX written as its shortest text ("3.4028235e+38")
// lies a little beyond FLT_MAX as a double, yet is FLT_MAX as a float.
#include <string>
#include <string_view>

namespace engine {

// The float nearest to `d`: beyond the float's range only past the halfway
// point to the next power of two, where it is the infinity on its side.
float NarrowToFloat(double d);

// `json` with every number beyond a double's range replaced by the largest
// double of its sign, so that a parser takes the rest of the text and the
// number reads as the infinity on its side once narrowed to a float. Strings
// are left alone.
std::string ClampHugeJsonNumbers(std::string_view json);

// A finite JSON number that reads back as this infinity through NarrowToFloat
// (JSON has no infinity; a parser writes it as null).
inline constexpr double kJsonFloatInfinity = 1e39;

}  // namespace engine
