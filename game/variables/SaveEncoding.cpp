/*
 * Converts between UTF-8, UTF-16 and Base64, and hashes names. Utf8ToUtf16 and SanitizeUtf8 both
 * walk their input with NextCodePoint, which moves on by at least one byte each time, so bad text
 * is replaced and the walk still ends. NameHash works on the UTF-16 units, not on the bytes. The
 * Base64 pair takes any bytes, and its decoder throws on malformed text instead of repairing it.
 */
#include "game/variables/SaveEncoding.h"

#include <array>
#include <stdexcept>

namespace Quillmoss::ScriptableVariables {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; malformed input gives U+FFFD and
// skips one byte, as decoders that replace rather than fail do.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must pass an i inside s; nothing here checks it.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // The smallest value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, so it is
  // refused as an overlong form, and each of its two bytes becomes a U+FFFD.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // i + extra is the index of the last byte needed, so it has to be below the size.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, values past Unicode's end and lone surrogates are refused, so callers get only
  // code points that can be encoded.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Does not check its range; it relies on NextCodePoint having done so.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no sequence gives more units than it has bytes.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) AppendUtf8(out, NextCodePoint(bytes, i));
  return out;
}

// Units at even places go into h1, those at odd places into h2, and a zero unit ends the name, so
// what follows it does not count. "A" makes h1 (5381 * 33) ^ 65 = 177636 and leaves h2 at 5381.
std::int32_t NameHash(std::string_view name) {
  const std::u16string units = Utf8ToUtf16(name);
  std::uint32_t h1 = 5381;  // unsigned, so that the arithmetic wraps as intended
  std::uint32_t h2 = 5381;
  for (std::size_t i = 0; i < units.size(); i += 2) {
    const char16_t c = units[i];
    if (c == 0) break;
    h1 = (h1 * 33u) ^ c;
    if (i + 1 >= units.size()) break;
    const char16_t d = units[i + 1];
    if (d == 0) break;
    h2 = (h2 * 33u) ^ d;
  }
  // The sum wraps at 32 bits and is then read as signed, so a hash can be negative.
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes take 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                            (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One or two bytes are left over; the missing bits are zero and '=' fills the group. "M" becomes
  // "TQ==".
  if (rest > 0) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::array<int, 256> lookup{};
  lookup.fill(-1);
  for (std::size_t k = 0; k < kAlphabet.size(); ++k)
    lookup[static_cast<unsigned char>(kAlphabet[k])] = static_cast<int>(k);

  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
  }
  // Counted after white space is removed, so wrapped lines are accepted. Empty text passes and
  // decodes to nothing.
  if (clean.size() % 4 != 0) throw std::invalid_argument("not valid Base64: its length is not a multiple of 4");
  std::size_t padding = 0;
  if (!clean.empty() && clean.back() == '=') ++padding;
  // Looks at this place alone, so "AB=C" counts one padding; its '=' then falls outside the padded
  // slot and is refused as an unexpected character.
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;

  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t i = 0; i < clean.size(); i += 4) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = clean[i + k];
      // Padding is allowed only at the end of the last group; an '=' anywhere else is not in the
      // table and throws.
      const bool padSlot = i + 4 == clean.size() && k >= 4 - padding;
      int d = 0;
      if (padSlot) {
        if (c != '=') throw std::invalid_argument("not valid Base64: misplaced padding");
      } else {
        d = lookup[static_cast<unsigned char>(c)];
        if (d < 0) throw std::invalid_argument("not valid Base64: unexpected character");
      }
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    // Each padding character takes one byte off the last group: "TQ==" gives one byte, a single
    // '=' gives two.
    if (!(i + 4 == clean.size() && padding >= 2)) out += static_cast<char>((v >> 8) & 0xFF);
    if (!(i + 4 == clean.size() && padding >= 1)) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

}  // namespace Quillmoss::ScriptableVariables
