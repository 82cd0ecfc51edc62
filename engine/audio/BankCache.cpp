// The bank's file: a header naming the format, the program and the bank, then
// the definition field by field (sizes before contents, values as their bytes:
// the reader is this same build), then a checksum of everything before it.
#include "engine/audio/BankCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <system_error>
#include <type_traits>

#include "engine/core/FileCaps.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

// A program in a page has no ELF headers to read its build id from (and so keeps no banks).
#if __has_include(<link.h>) && !defined(__EMSCRIPTEN__)
#define LANEHOP_HAS_BUILD_ID 1
#include <link.h>
#endif

namespace engine {

namespace {

// Read compares these bytes before anything else, so a file that starts differently is ignored
// unparsed.
constexpr std::string_view kMagic = "lanehop sound bank 1\n";
constexpr std::string_view kExtension = ".bank";

// Eight bytes a step in four independent lanes, so that many seconds of sound are checked
// about as fast as they are read.
std::uint64_t Checksum(std::string_view bytes) {
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  std::uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 1, 2, 3};
  std::size_t i = 0;
  // Takes whole 32-byte steps only: of 70 bytes, this loop covers the first 64 and the byte loop
  // below the last 6.
  for (; i + 32 <= bytes.size(); i += 32) {
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      // Copied rather than read through a cast pointer, since the view's data need not be aligned
      // for 8-byte words.
      std::memcpy(&w, bytes.data() + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * kPrime;
      // A multiplication carries changes only towards the high bits; the shift brings them back
      // down.
      lane[k] ^= lane[k] >> 29;
    }
  }
  std::uint64_t h = lane[0];
  for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * kPrime;
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return h;
}


struct Writer {
  std::string out;
  template <class T>
  void Pod(const T& v) {
    // Raw bytes stand for a value only in such types; a std::string would write its pointers.
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Str(std::string_view s) {
    // The size takes 8 bytes even for an empty string, which the minimum sizes in ReadDefinition
    // count on.
    Pod(static_cast<std::uint64_t>(s.size()));
    out.append(s);
  }
};

// Every read is checked against what is left: a bad size ends the read, never runs past the end.
struct Reader {
  std::string_view rest;
  bool ok = true;
  bool Take(void* into, std::size_t n) {
    // A failure sticks: every later Take fails too and leaves its target untouched, so callers may
    // read on and test `ok` once at the end.
    if (!ok || rest.size() < n) return ok = false;
    if (n == 0) return true;  // an empty vector's data() may be null, which memcpy must not see
    std::memcpy(into, rest.data(), n);
    rest.remove_prefix(n);
    return true;
  }
  template <class T>
  T Pod() {
    T v{};
    Take(&v, sizeof v);
    return v;
  }
  std::uint64_t Count(std::size_t eachAtLeast) {
    const auto n = Pod<std::uint64_t>();
    // Bounds a size before anything is resized to it: with 100 bytes left and 16 per element, 6
    // pass and 7 fail. Dividing avoids the overflow that multiplying a corrupt count could cause.
    if (n > rest.size() / eachAtLeast) ok = false;
    return ok ? n : 0;
  }
  std::string Str() {
    std::string s(Count(1), '\0');
    Take(s.data(), s.size());
    return s;
  }
  bool Flag() {
    const auto b = Pod<std::uint8_t>();
    // Read as a number first, because a bool holding any byte but 0 or 1 would be undefined
    // behaviour.
    if (b > 1) ok = false;
    return b == 1;
  }
  AudioBus Bus() {
    const auto b = Pod<std::uint8_t>();
    // An unknown bus is still returned, so the result may be used only once `ok` has been checked.
    if (b > static_cast<std::uint8_t>(AudioBus::Effects)) ok = false;
    return static_cast<AudioBus>(b);
  }
};

// The order and width of the fields must match ReadDefinition exactly; a field added here needs
// its read there and a new minimum size in that Count call.
void WriteDefinition(Writer& w, const SoundBankDefinition& def) {
  w.Pod(static_cast<std::uint64_t>(def.sounds.size()));
  for (const SoundData& s : def.sounds) {
    w.Str(s.name);
    // Counts samples, not bytes; the reader multiplies by sizeof(float) again.
    w.Pod(static_cast<std::uint64_t>(s.samples.size()));
    w.out.append(reinterpret_cast<const char*>(s.samples.data()), s.samples.size() * sizeof(float));
  }
  w.Pod(static_cast<std::uint64_t>(def.events.size()));
  for (const EventDefinition& e : def.events) {
    w.Str(e.name);
    w.Str(e.sound);
    w.Str(e.switchGroup);
    w.Pod(static_cast<std::uint64_t>(e.cases.size()));
    for (const SwitchCase& c : e.cases) {
      w.Str(c.state);
      w.Str(c.sound);
    }
    w.Pod(e.bus);
    w.Pod(e.gain);
    w.Pod(e.loop);
    w.Pod(e.positional);
    w.Pod(e.maxDistance);
    w.Pod(e.pitchVariation);
    w.Pod(e.crossfadeSeconds);
  }
  w.Pod(static_cast<std::uint64_t>(def.parameters.size()));
  for (const ParameterDefinition& p : def.parameters) {
    w.Str(p.name);
    w.Pod(p.defaultValue);
    w.Pod(p.drivesBusVolume);
    w.Pod(p.bus);
  }
}

SoundBankDefinition ReadDefinition(Reader& r) {
  SoundBankDefinition def;
  // A sound takes at least 16 bytes: the 8-byte size of its name and its 8-byte sample count.
  def.sounds.resize(r.Count(16));
  for (SoundData& s : def.sounds) {
    s.name = r.Str();
    s.samples.resize(r.Count(sizeof(float)));
    r.Take(s.samples.data(), s.samples.size() * sizeof(float));
  }
  // Three string sizes (24), the case count (8), bus (1), gain (4), two flags (2) and three floats
  // (12) make 51.
  def.events.resize(r.Count(51));  // the smallest an event's fields can take
  for (EventDefinition& e : def.events) {
    e.name = r.Str();
    e.sound = r.Str();
    e.switchGroup = r.Str();
    e.cases.resize(r.Count(16));
    for (SwitchCase& c : e.cases) {
      c.state = r.Str();
      c.sound = r.Str();
    }
    e.bus = r.Bus();
    e.gain = r.Pod<float>();
    e.loop = r.Flag();
    e.positional = r.Flag();
    e.maxDistance = r.Pod<float>();
    e.pitchVariation = r.Pod<float>();
    e.crossfadeSeconds = r.Pod<float>();
  }
  // Name size 8, default value 4, flag 1 and bus 1 make 14.
  def.parameters.resize(r.Count(14));
  for (ParameterDefinition& p : def.parameters) {
    p.name = r.Str();
    p.defaultValue = r.Pod<float>();
    p.drivesBusVolume = r.Flag();
    p.bus = r.Bus();
  }
  return def;
}

}  // namespace

BankCache::BankCache(std::filesystem::path dir, std::string programId)
    : dir_(std::move(dir)), programId_(std::move(programId)) {}

std::filesystem::path BankCache::FileOf(std::string_view bankName) const {
  return dir_ / fmt::format("{}{}", bankName, kExtension);
}

// A bank's name becomes a file's: only names that stay one plain file name are kept.
bool BankCache::Keeps(std::string_view bankName) const {
  const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
  // The explicit test for an empty name is needed because all_of is true of an empty range.
  // Without dots or slashes a name cannot lead out of `dir_`: "rain_2" is kept, "../rain" is not.
  return !programId_.empty() && !dir_.empty() && !bankName.empty() && std::all_of(bankName.begin(), bankName.end(), plain);
}

std::optional<SoundBankDefinition> BankCache::Read(std::string_view bankName) const {
  if (!Keeps(bankName)) return std::nullopt;
  const std::optional<std::string> file = ReadFile(FileOf(bankName), kMaxSoundBankFileBytes);
  if (!file) return std::nullopt;
  // The reader only views `file`, which must stay alive until the definition has been copied out.
  const std::string_view bytes = *file;
  Reader r{bytes};
  std::string magic(kMagic.size(), '\0');
  r.Take(magic.data(), magic.size());
  const std::string program = r.Str();
  const std::string name = r.Str();
  // Tested ahead of the checksum, so another build's file is passed over without a warning and
  // without parsing its sounds.
  if (!r.ok || magic != kMagic || program != programId_ || name != bankName) return std::nullopt;  // another build's
  // The bytes consumed so far: with a 40-character program id and the bank "music", 21 + 48 + 13 =
  // 82.
  const std::size_t header = bytes.size() - r.rest.size();
  // Guarantees that the body below is no shorter than the header; otherwise substr(header) could
  // throw.
  if (r.rest.size() < sizeof(std::uint64_t)) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof(std::uint64_t));
  std::uint64_t sum;
  std::memcpy(&sum, body.data() + body.size(), sizeof sum);
  // Ends the reader's view before the checksum, so the definition cannot consume it.
  r.rest = body.substr(header);
  SoundBankDefinition def = ReadDefinition(r);
  // Parsing came first, so it has to cope with corrupt bytes by itself. Leftover bytes count as
  // damage too.
  if (sum != Checksum(body) || !r.ok || !r.rest.empty()) {
    Log::Warning(fmt::format("The kept copy of sound bank \"{}\" ({}) is damaged; the bank is built again", bankName,
                             FileOf(bankName).string()));
    return std::nullopt;
  }
  return def;
}

bool BankCache::Write(std::string_view bankName, const SoundBankDefinition& def) const {
  if (!Keeps(bankName)) return false;
  Writer w;
  w.out.append(kMagic);
  w.Str(programId_);
  w.Str(bankName);
  WriteDefinition(w, def);
  // The sum is computed before Pod appends it, so it covers all that precedes it. It must stay
  // last, as Read takes the final 8 bytes for it.
  w.Pod(Checksum(w.out));
  // A failed write costs only the kept copy, so the exception ends here as a warning and false.
  try {
    WriteFileAtomic(FileOf(bankName), w.out);
  } catch (const std::exception& e) {
    Log::Warning(fmt::format("Sound bank \"{}\" could not be kept for the next run: {}", bankName, e.what()));
    return false;
  }
  return true;
}

const std::string& ProgramBuildId() {
  // Worked out on the first call only; the returned reference stays valid until the program's
  // statics are destroyed.
  static const std::string id = [] {
    std::string hex;
#ifdef LANEHOP_HAS_BUILD_ID
    // The first object listed is the program itself; its notes hold the linker's build id.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& ph = info->dlpi_phdr[i];
            if (ph.p_type != PT_NOTE) continue;
            // Segment addresses are relative to where the object was loaded, hence the added base.
            const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
            const char* end = p + ph.p_memsz;
            while (end - p >= static_cast<std::ptrdiff_t>(sizeof(ElfW(Nhdr)))) {
              ElfW(Nhdr) note;
              std::memcpy(&note, p, sizeof note);
              const char* name = p + sizeof note;
              // Name and contents are each padded to 4 bytes: a size of 5 advances by 8, a size of
              // 4 by 4.
              const char* desc = name + ((note.n_namesz + 3u) & ~3u);
              const char* next = desc + ((note.n_descsz + 3u) & ~3u);
              // A note that would run past its segment ends the walk of that segment before its
              // contents are read.
              if (next > end) break;
              // The name's size of 4 includes its terminating zero, which memcmp compares as well.
              if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                auto& hexOut = *static_cast<std::string*>(out);
                for (std::uint32_t k = 0; k < note.n_descsz; ++k) {
                  // Two digits per byte, leading zero kept, so 20 bytes become 40 characters.
                  hexOut += fmt::format("{:02x}", static_cast<unsigned char>(desc[k]));
                }
                return 1;
              }
              p = next;
            }
          }
          // A nonzero result stops the iteration, so a program without the note yields an empty id
          // instead of a library's.
          return 1;
        },
        &hex);
#endif
    return hex;
  }();
  return id;
}

}  // namespace engine
