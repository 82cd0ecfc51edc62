#pragma once
// Drawing the last of a run of frames, for a screenshot: the picture is made
// inside that frame, at step 8, before its destructions and a scene load free
// what it shows.
namespace engine {
class World;
}

namespace engine::gl {

class GlRenderer;

// Runs `frames` frames on the world's virtual clock and draws the last one into
// the bound framebuffer (`width` x `height` pixels). With no frame to run it
// draws the world as it stands.
void RunFramesDrawingTheLast(World& world, GlRenderer& renderer, int frames, int width, int height);

}  // namespace engine::gl
