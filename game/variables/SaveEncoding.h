#pragma once
// The encodings behind save files: the name hash that names them, UTF-8 to
// UTF-16, and standard Base64 (RFC 4648, padded, no line breaks).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoss::ScriptableVariables {

// The UTF-16 code units of a UTF-8 text; malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// The hash of a name that names its save file. It walks the UTF-16 code units
// two at a time into two running hashes and stops at the first 0 unit.
std::int32_t NameHash(std::string_view name);

std::string Base64Encode(std::string_view bytes);
// Throws std::invalid_argument on text that is not Base64 (white space is skipped).
std::string Base64Decode(std::string_view text);

}  // namespace Quillmoss::ScriptableVariables
