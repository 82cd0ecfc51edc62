#pragma once
// Secrets of players: drawn from the operating system's random source, kept
// only as a salted SHA-256, compared in constant time. A secret is 32 random
// bytes, so one round of a fast hash is as strong as a slow one would be.
#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes from the operating system, as lower-case hex.
std::string RandomHex(std::size_t bytes);
// hex(SHA-256(salt || secret)).
std::string HashSecret(std::string_view salt, std::string_view secret);
bool SameSecretHash(std::string_view a, std::string_view b);  // constant time in the length
bool IsHex(std::string_view text, std::size_t length);

}  // namespace server
