/*
 * Runs the frames and draws the last through a hook set just for it, then cleared because its
 * lambda refers to this call's arguments.
 */
#include "engine/render/gl/FrameCapture.h"

#include "engine/core/World.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine::gl {

void RunFramesDrawingTheLast(World& world, GlRenderer& renderer, int frames, int width, int height) {
  if (frames <= 0) {
    renderer.Render(world, width, height);
    return;
  }
  world.RunFrames(frames - 1);
  world.SetDrawHook([&] { renderer.Render(world, width, height); });
  world.RunFrames(1);
  world.SetDrawHook(nullptr);
}

}  // namespace engine::gl
