#pragma once
// The lit mesh programs, one per variant of the look (internal): textured or
// not, shadowed (with one filtered tap or 3x3), or a shadow catcher. Each is
// built on first use and kept; one that does not build is logged once and
// then reads as missing.
#include <array>
#include <memory>

#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

struct LitVariant {
  bool textured = false;
  bool shadowed = false;
  bool wideFilter = false;  // 3x3 taps instead of one (only when shadowed)
  bool catcher = false;     // only darkens where the shadow falls (implies shadowed)

  int Index() const;
};

struct LitProgram {
  GlProgram program;
  GLint viewProjection, lightViewProjection, color, redChannel, hasRedChannel, emission, toLight, lightColor, ambient,
      shadowStrength, unlit, shadowMap, shadowTexel, texture, motion, time;
  std::uint64_t framed = 0;  // the camera pass whose uniforms it holds
};

class LitPrograms {
 public:
  // The program of `variant`, built now if not yet tried; null if it does not build.
  LitProgram* Get(LitVariant variant);
  // How many variants have been tried so far (built or not).
  int Tried() const;

 private:
  static constexpr int kVariants = 16;
  std::array<std::unique_ptr<LitProgram>, kVariants> programs_;
  std::array<bool, kVariants> tried_{};
};

}  // namespace engine::gl
