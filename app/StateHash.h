#pragma once
// A fingerprint of a world's state: every scene object's name, active flag and
// world placement (those that are presentation only left out), the frame count
// and the random generator's next draw. Two seeded headless runs of the same
// length print the same hash.
#include <cstdint>

namespace engine {
class World;
}

namespace app {
std::uint64_t StateHash(const engine::World& world);
}
