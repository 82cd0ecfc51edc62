#pragma once
// The most the game reads of each kind of file it keeps, checked before a
// byte is parsed: a file past its cap is refused with the cap named, so that
// a hostile or damaged file costs at most this much memory. (A replay's own
// caps live with its format, in app/ReplayLimits.h.)
#include <cstdint>

namespace engine {

inline constexpr std::uint64_t kKiB = 1024;
inline constexpr std::uint64_t kMiB = 1024 * kKiB;

// preferences.json: settings and key bindings, a few hundred bytes in use.
inline constexpr std::uint64_t kMaxPreferencesFileBytes = 1 * kMiB;
// One persistent variable's save file: a number or a short text.
inline constexpr std::uint64_t kMaxVariableFileBytes = 64 * kKiB;
// services.db: achievements and every score reported (tens of bytes a match).
inline constexpr std::uint64_t kMaxServicesDatabaseBytes = 64 * kMiB;
// gamecontrollerdb.txt: the community's whole mapping list is under 1 MiB.
inline constexpr std::uint64_t kMaxGamepadMappingsFileBytes = 4 * kMiB;
// A kept sound bank (the cache's banks/*.bank): the synthesised sounds and music, about 11 MiB.
inline constexpr std::uint64_t kMaxSoundBankFileBytes = 64 * kMiB;

}  // namespace engine
