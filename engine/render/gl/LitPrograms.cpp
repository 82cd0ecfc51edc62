// The lit programs' variants: the shared bodies behind a line of defines.
#include "engine/render/gl/LitPrograms.h"

#include <string>

namespace engine::gl {

// Packs a variant of the look into a table index and builds one shader program per index when it
// is first asked for. Index folds together variants that need no program of their own: a catcher
// drops its texture and counts as shadowed, and the wide filter counts only with shadows, so a
// textured catcher gives 2 + 8 = 10. Get turns the same bits back into defines, so both must agree
// on what each bit means.
int LitVariant::Index() const {
  const bool shadows = shadowed || catcher;
  return (textured && !catcher ? 1 : 0) | (shadows ? 2 : 0) | (shadows && wideFilter ? 4 : 0) | (catcher ? 8 : 0);
}

int LitPrograms::Tried() const {
  int n = 0;
  for (bool t : tried_) n += t;
  return n;
}

LitProgram* LitPrograms::Get(LitVariant variant) {
  const int index = variant.Index();
  if (tried_[index]) return programs_[index].get();
  // Set before the build, so that a failure leaves a null entry which later calls return without
  // compiling again.
  tried_[index] = true;
  std::string defines = kDesktopShaderVersion;
  if (index & 1) defines += "#define TEXTURED\n";
  if (index & 2) defines += "#define SHADOWED\n";
  if (index & 4) defines += "#define WIDE_FILTER\n";
  if (index & 8) defines += "#define CATCHER\n";
  auto lit = std::make_unique<LitProgram>();
  const std::string vertex = defines + shaders::kLitVertexBody;
  const std::string fragment = defines + shaders::kLitFragmentBody;
  const std::string name = "lit " + std::to_string(index);
  if (!lit->program.Build(name.c_str(), vertex.c_str(), fragment.c_str())) return nullptr;
  const GlProgram& p = lit->program;
  lit->viewProjection = p.Uniform("uViewProjection");
  lit->lightViewProjection = p.Uniform("uLightViewProjection");
  lit->color = p.Uniform("uColor");
  lit->redChannel = p.Uniform("uRedChannelColor");
  lit->hasRedChannel = p.Uniform("uHasRedChannel");
  lit->emission = p.Uniform("uEmission");
  lit->toLight = p.Uniform("uToLight");
  lit->lightColor = p.Uniform("uLightColor");
  lit->ambient = p.Uniform("uAmbient");
  lit->shadowStrength = p.Uniform("uShadowStrength");
  lit->unlit = p.Uniform("uUnlit");
  lit->shadowMap = p.Uniform("uShadowMap");
  lit->shadowTexel = p.Uniform("uShadowTexel");
  lit->texture = p.Uniform("uTexture");
  lit->motion = p.Uniform("uMotion");
  lit->time = p.Uniform("uTime");
  programs_[index] = std::move(lit);
  return programs_[index].get();
}

}  // namespace engine::gl
