#pragma once
// The phase of a pointer event (a mouse button or a touch), shared by the
// input queue and the UI's event system.
namespace engine {

enum class PointerPhase { Down, Move, Up };

}  // namespace engine
