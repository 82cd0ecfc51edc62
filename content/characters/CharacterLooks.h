#pragma once
// How a character looks: a chunky low-poly creature on four bones (body,
// head, two feet), and two skins that paint it, blue for player 1 and red for
// player 2. The body's skin-coloured parts are painted pure red in the mesh
// and take the skin material's "_RedChannelColor": one mesh, two paint jobs.
// A backpack and a crest are the mesh's second sub-mesh; they wear a material
// of their own (the match's colour, set by whoever owns the match).
//
// The gameplay characters and the menus' avatars are built with the same
// call, so they look and move alike.
#include <array>
#include <cstddef>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

inline constexpr int kSkinCount = 2;  // 0: player 1's blue, 1: player 2's red

// The bones of the character's mesh, in the order of SkinnedMeshRenderer::bones.
enum class CharacterBone { Body, Head, LeftFoot, RightFoot, Eyes, Count };

struct CharacterLooks {
  std::shared_ptr<engine::Mesh> mesh;                                              // skinned, feet at y 0, facing +z
  std::array<std::shared_ptr<engine::Material>, kSkinCount> skins;                 // SkinChanger's list
  std::array<engine::Vec3, static_cast<int>(CharacterBone::Count)> bonePositions;  // bind places, in the look's space
  std::shared_ptr<engine::Mesh> blob;                                              // the round shadow at its feet
  std::shared_ptr<engine::Material> blobMaterial;
};

// Made on first use and shared for the whole run (meshes and skins never change).
const CharacterLooks& CharacterAssets();
engine::Color SkinColor(int skin);
// The backpack's and crest's material: a new one for each scene, its
// "_RedChannelColor" a warm yellow until the match gives it a colour.
std::shared_ptr<engine::Material> MakeCrestMaterial();

// Adds a "Skin" child under `parent` with its bones and a skinned renderer
// wearing skin `skin` (0 or 1; anything else reads as 1) and `crest` (a new
// crest material when null), and an Animator on `parent` whose pose squashes
// and stretches the skin from "JumpTime" and "OnGround", and a round "Blob"
// shadow at the feet that stays on the ground through a hop. The skin's feet
// stand `feetHeight` below the parent's origin. Returns the skin object.
engine::SceneObject& AddCharacterLook(engine::World& world, engine::SceneObject& parent, int skin,
                                      float feetHeight = 0.0f, std::shared_ptr<engine::Material> crest = nullptr);

// The look made by AddCharacterLook under `parent` (the object SkinChanger
// goes on, with the skinned renderer), or null.
engine::SceneObject* FindLook(engine::SceneObject& parent);

// The look's renderer wears the skin for the mesh's first sub-mesh and the
// crest's material for the second.
inline constexpr std::size_t kCrestMaterialSlot = 1;
// Dresses the backpack and crest of the character or avatar `parent` in `crest`.
void WearCrest(engine::SceneObject& parent, std::shared_ptr<engine::Material> crest);

// The pose: squash on take-off, stretch and lean in the air with the feet
// tucked, squash on landing. Driven by the animator's "JumpTime" (the hop's
// height curve) and "OnGround". Standing, the character breathes and now and
// then blinks, at moments drawn from a generator of the looks' own.
// The round shadow `shadow` stays on the ground under the skin.
engine::Animator::PoseFunction SquashAndStretch(engine::SceneObject& skin, engine::SceneObject& shadow);

}  // namespace content
