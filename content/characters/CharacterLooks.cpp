#include "content/characters/CharacterLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/characters/CharacterTuning.h"
#include "engine/core/Compat.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec3;

// Pure red (and its darker shades) takes the skin's colour; everything else keeps its own.
const Color kSkinPaint{1.0f, 0.0f, 0.0f, 1.0f};
const Color kSkinShade{0.82f, 0.0f, 0.0f, 1.0f};
const Color kBelly{0.98f, 0.93f, 0.80f, 1.0f};
const Color kEyeWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kPupil{0.08f, 0.08f, 0.10f, 1.0f};
const Color kBeak{0.98f, 0.62f, 0.16f, 1.0f};
const Color kFeet{0.95f, 0.55f, 0.12f, 1.0f};
const Color kCheek{1.0f, 0.55f, 0.60f, 1.0f};
const Color kCrestColor{0.98f, 0.78f, 0.18f, 1.0f};  // until the match gives it its colour
const Color kSkinColors[kSkinCount] = {{0.20f, 0.48f, 0.95f, 1.0f}, {0.92f, 0.24f, 0.22f, 1.0f}};

constexpr const char* kLookName = "Skin";
constexpr const char* kBlobName = "Blob";
const Color kBlobColor{0.05f, 0.12f, 0.02f, 0.32f};
constexpr float kBlobRadius = 0.40f;
// Off the feet a little the way the sun throws shadows (forward and to the right), in world axes.
constexpr Vec3 kBlobOffset{0.09f, 0.0f, 0.11f};
constexpr float kBlobLift = 0.012f;  // above the ground, so it never fights with the cell's top

constexpr int Bone(CharacterBone b) { return static_cast<int>(b); }

// Bind places of the bones, in the look's space (feet at y 0, facing +z).
constexpr Vec3 kBodyBone{0.0f, 0.0f, 0.0f};
constexpr Vec3 kHeadBone{0.0f, 0.36f, 0.0f};
constexpr Vec3 kLeftFootBone{-0.15f, 0.0f, 0.02f};
constexpr Vec3 kRightFootBone{0.15f, 0.0f, 0.02f};
constexpr Vec3 kEyesBone{0.0f, 0.68f, 0.13f};
constexpr std::uint32_t kBlinkSeed = 0x5EE1B11Cu;  // the looks' own generator: the game's draws stay as they were

std::shared_ptr<engine::Mesh> MakeMesh() {
  engine::MeshBuilder b;
  // Sub-mesh 0, the skin: a squat body with a cream belly, little wings and a tail...
  b.SetBone(Bone(CharacterBone::Body))
      .Box({0.0f, 0.22f, 0.0f}, {0.58f, 0.34f, 0.54f}, kSkinPaint)
      .Box({0.0f, 0.07f, 0.0f}, {0.50f, 0.06f, 0.46f}, kSkinShade)
      .Box({0.0f, 0.21f, 0.272f}, {0.36f, 0.22f, 0.01f}, kBelly)
      .Box({-0.31f, 0.24f, 0.0f}, {0.06f, 0.18f, 0.26f}, kSkinShade)
      .Box({0.31f, 0.24f, 0.0f}, {0.06f, 0.18f, 0.26f}, kSkinShade)
      .Box({0.0f, 0.12f, -0.30f}, {0.14f, 0.10f, 0.10f}, kSkinShade);
  // ...a big head with eyes bulging on top (seen from behind too; a bone of their own, to blink), cheeks and a beak...
  b.SetBone(Bone(CharacterBone::Eyes))
      .Box({-0.15f, 0.68f, 0.13f}, {0.16f, 0.12f, 0.16f}, kEyeWhite)
      .Box({0.15f, 0.68f, 0.13f}, {0.16f, 0.12f, 0.16f}, kEyeWhite)
      .Box({-0.15f, 0.69f, 0.215f}, {0.08f, 0.08f, 0.01f}, kPupil)
      .Box({0.15f, 0.69f, 0.215f}, {0.08f, 0.08f, 0.01f}, kPupil);
  b.SetBone(Bone(CharacterBone::Head))
      .Box({0.0f, 0.50f, 0.0f}, {0.52f, 0.28f, 0.50f}, kSkinPaint)
      .Box({-0.2f, 0.45f, 0.252f}, {0.08f, 0.05f, 0.01f}, kCheek)
      .Box({0.2f, 0.45f, 0.252f}, {0.08f, 0.05f, 0.01f}, kCheek)
      .Box({0.0f, 0.47f, 0.30f}, {0.16f, 0.08f, 0.12f}, kBeak);
  // ...and two feet.
  b.SetBone(Bone(CharacterBone::LeftFoot)).Box({-0.15f, 0.025f, 0.06f}, {0.14f, 0.05f, 0.22f}, kFeet);
  b.SetBone(Bone(CharacterBone::RightFoot)).Box({0.15f, 0.025f, 0.06f}, {0.14f, 0.05f, 0.22f}, kFeet);
  // Sub-mesh 1, a backpack and a crest, painted red too so the match's colour shows on them.
  b.NewSubMesh()
      .SetBone(Bone(CharacterBone::Body))
      .Box({0.0f, 0.24f, -0.30f}, {0.38f, 0.26f, 0.08f}, kSkinPaint)
      .Box({0.0f, 0.30f, -0.345f}, {0.26f, 0.10f, 0.02f}, kSkinShade)
      .SetBone(Bone(CharacterBone::Head))
      .Box({0.0f, 0.68f, -0.08f}, {0.10f, 0.12f, 0.22f}, kSkinPaint);
  std::shared_ptr<engine::Mesh> mesh = b.Build("Character");
  const Vec3 binds[] = {kBodyBone, kHeadBone, kLeftFootBone, kRightFootBone, kEyesBone};
  for (const Vec3& at : binds) mesh->bindPoses.push_back(glm::translate(engine::Mat4(1.0f), -at));
  return mesh;
}

CharacterLooks MakeCharacterAssets() {
  CharacterLooks looks;
  looks.mesh = MakeMesh();
  looks.blob = engine::MeshBuilder().Prism({0.0f, 0.0f, 0.0f}, kBlobRadius, 0.002f, 10, kBlobColor).Build("Blob");
  looks.blobMaterial = engine::Material::Make("Blob");
  looks.blobMaterial->blend = engine::BlendMode::Transparent;
  looks.blobMaterial->unlit = true;
  for (int s = 0; s < kSkinCount; ++s) {
    looks.skins[s] = engine::Material::Make(s == 0 ? "SkinBlue" : "SkinRed");
    looks.skins[s]->SetColor(engine::Material::kRedChannelColor, kSkinColors[s]);
  }
  looks.bonePositions = {kBodyBone, kHeadBone, kLeftFootBone, kRightFootBone, kEyesBone};
  return looks;
}

}  // namespace

const CharacterLooks& CharacterAssets() {
  static const CharacterLooks looks = MakeCharacterAssets();
  return looks;
}

engine::Color SkinColor(int skin) { return kSkinColors[skin == 0 ? 0 : 1]; }

std::shared_ptr<engine::Material> MakeCrestMaterial() {
  auto crest = engine::Material::Make("Crest");
  crest->SetColor(engine::Material::kRedChannelColor, kCrestColor);
  return crest;
}

engine::SceneObject& AddCharacterLook(engine::World& world, engine::SceneObject& parent, int skin, float feetHeight,
                                      std::shared_ptr<engine::Material> crest) {
  const CharacterLooks& looks = CharacterAssets();
  auto& look = world.CreateObject(kLookName, &parent.transform);
  look.transform.SetLocalPosition({0.0f, -feetHeight, 0.0f});  // squashes keep the feet on the ground
  static constexpr const char* kBoneNames[] = {"Body", "Head", "LeftFoot", "RightFoot", "Eyes"};
  auto& renderer = look.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.sharedMesh = looks.mesh;
  renderer.materials = {looks.skins[skin == 0 ? 0 : 1], crest ? std::move(crest) : MakeCrestMaterial()};
  for (int b = 0; b < static_cast<int>(CharacterBone::Count); ++b) {
    auto& bone = world.CreateObject(kBoneNames[b], &look.transform);
    bone.transform.SetLocalPosition(looks.bonePositions[b]);
    renderer.bones.emplace_back(bone);
  }
  // A soft round shadow at the feet that stays on the ground through a hop:
  // it tells where the character will land, whatever the shadow quality.
  auto& blob = world.CreateObject(kBlobName, &parent.transform);
  blob.transform.SetLocalPosition({0.0f, kBlobLift - feetHeight, 0.0f});
  blob.AddComponent<engine::MeshHolder>(looks.blob);
  auto& blobRenderer = blob.AddComponent<engine::MeshRenderer>(looks.blobMaterial);
  blobRenderer.castShadows = false;
  blobRenderer.receiveShadows = false;
  parent.AddComponent<engine::Animator>().pose = SquashAndStretch(look, blob);
  return look;
}

engine::SceneObject* FindLook(engine::SceneObject& parent) {
  for (engine::Transform* child : parent.transform.Children()) {
    if (child->Object().GetComponent<engine::SkinnedMeshRenderer>()) return &child->Object();
  }
  return nullptr;
}

void WearCrest(engine::SceneObject& parent, std::shared_ptr<engine::Material> crest) {
  engine::SceneObject* look = FindLook(parent);
  auto* renderer = look ? look->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
  if (renderer && renderer->materials.size() > kCrestMaterialSlot)
    renderer->materials[kCrestMaterialSlot] = std::move(crest);
}

engine::Animator::PoseFunction SquashAndStretch(engine::SceneObject& skin, engine::SceneObject& shadow) {
  struct State {
    engine::Ref<engine::SceneObject> skin;
    std::array<engine::Ref<engine::SceneObject>, 4> moving;  // head, left foot, right foot, eyes
    engine::Ref<engine::SceneObject> blob;
    float blobHeight = 0.0f;  // its local height at rest
    float groundY = 0.0f;     // the character's height when it last stood
    bool airborne = false;
    float takeOffLeft = 0.0f;
    float landLeft = 0.0f;
    // At rest the pose is written once, then again only when the character turns or moves up or down.
    bool restWritten = false;
    engine::Quat restFacing{1.0f, 0.0f, 0.0f, 0.0f};
    float restY = 0.0f;
    // The lean last worked out and the stretch it was for: on the ground (landing,
    // taking off) the stretch stays 0 frame after frame.
    engine::Quat lean{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t leanFor = 0xFFFFFFFFu;  // the stretch's bits; a NaN's, which no stretch has
    // Breathing and blinking: their own clock and generator.
    float breath = 0.0f;
    float blinkIn = kBlinkGapMin;
    float blinkLeft = 0.0f;
    engine::RandomGenerator blinks{kBlinkSeed};
  };
  State state{.skin = engine::Ref<engine::SceneObject>(skin)};
  if (const auto* renderer = skin.GetComponent<engine::SkinnedMeshRenderer>()) {
    for (std::size_t b = 1; b < renderer->bones.size() && b <= state.moving.size(); ++b) {
      state.moving[b - 1] = renderer->bones[b];
    }
  }
  state.blob = shadow;
  state.blobHeight = shadow.transform.LocalPosition().y;
  const int jumpTime = engine::Animator::StringToHash("JumpTime");
  const int onGround = engine::Animator::StringToHash("OnGround");
  return [state, jumpTime, onGround](engine::Animator& animator, float dt) mutable {
    engine::SceneObject* s = state.skin.Get();
    if (!s) return;
    const float height = engine::Clamp01(animator.GetFloat(jumpTime) / kHopPeak);
    if (height > 0.0f && !state.airborne) {
      state.airborne = true;
      state.takeOffLeft = kTakeOffSeconds;
    }
    if (state.airborne && height == 0.0f && animator.GetBool(onGround)) {
      state.airborne = false;
      state.landLeft = kLandSeconds;
    }
    state.takeOffLeft = std::max(0.0f, state.takeOffLeft - dt);
    state.landLeft = std::max(0.0f, state.landLeft - dt);
    const float takeOff = state.takeOffLeft / kTakeOffSeconds;
    const float land = state.landLeft / kLandSeconds;
    const float squash = std::max(takeOff * kTakeOffSquash, land * land * kLandSquash);  // the landing eases out
    const float stretch = state.airborne ? height * (1.0f - takeOff) : 0.0f;
    const engine::Transform* character = s->transform.Parent();
    const engine::Quat facing = character ? character->Rotation() : engine::IdentityQuat();
    const float y = character ? character->Position().y : 0.0f;
    const bool atRest = !state.airborne && squash == 0.0f;
    // The eyes shut for a moment now and then, whatever the body does.
    const bool wasShut = state.blinkLeft > 0.0f;
    state.blinkIn -= dt;
    if (state.blinkIn <= 0.0f) {
      state.blinkLeft = kBlinkSeconds;
      state.blinkIn = state.blinks.Range(kBlinkGapMin, kBlinkGapMax);
    }
    state.blinkLeft = std::max(0.0f, state.blinkLeft - dt);
    const bool shut = state.blinkLeft > 0.0f;
    if (engine::SceneObject* eyes = state.moving[3].Get(); eyes && shut != wasShut) {
      eyes->transform.SetLocalScale({1.0f, shut ? kBlinkShut : 1.0f, 1.0f});
    }
    // At rest the body breathes: a little taller and thinner, and back.
    state.breath = atRest ? std::fmod(state.breath + dt, kBreathSeconds) : 0.0f;
    const float breathing =
        atRest ? kBreathDepth * 0.5f * (1.0f - std::cos(2.0f * engine::kPi * state.breath / kBreathSeconds)) : 0.0f;
    const float up = 1.0f + kStretchUp * stretch - squash + breathing;
    const float side = 1.0f - kStretchThin * stretch + 0.6f * squash - 0.5f * breathing;
    if (atRest && state.restWritten && facing == state.restFacing && y == state.restY) {
      s->transform.SetLocalScale({side, up, side});  // only the breath moves
      return;
    }
    state.restWritten = atRest;
    state.restFacing = facing;
    state.restY = y;
    if (std::bit_cast<std::uint32_t>(stretch) != state.leanFor) {
      state.lean = engine::EulerDegrees(kLeanDegrees * stretch, 0, 0);
      state.leanFor = std::bit_cast<std::uint32_t>(stretch);
    }
    s->transform.SetLocalPlacement(s->transform.LocalPosition(), state.lean, {side, up, side});
    // The shadow stays on the ground below and shrinks as the character rises:
    // through a hop and its landing it keeps the height the character took
    // off from (a hop lands at the height it left).
    if (engine::SceneObject* blob = state.blob.Get()) {
      if (!state.airborne && state.landLeft == 0.0f) state.groundY = y;  // settled: the shown body has caught up
      const float size = 1.0f - 0.35f * height;
      const Vec3 offset = glm::inverse(facing) * kBlobOffset;  // the same way whichever way the character faces
      blob->transform.SetLocalPlacement(offset + Vec3(0.0f, state.blobHeight - (y - state.groundY), 0.0f),
                                        glm::inverse(facing), {size, 1.0f, size});
    }
    // The head lags a little behind the body's squash; the feet tuck up in the air.
    const CharacterLooks& looks = CharacterAssets();
    const Vec3 headLift{0.0f, 0.04f * stretch - 0.03f * squash, 0.0f};
    if (engine::SceneObject* head = state.moving[0].Get())
      head->transform.SetLocalPosition(looks.bonePositions[1] + headLift);
    if (engine::SceneObject* eyes = state.moving[3].Get()) {
      eyes->transform.SetLocalPosition(looks.bonePositions[Bone(CharacterBone::Eyes)] + headLift);
    }
    for (int f = 1; f < 3; ++f) {
      if (engine::SceneObject* foot = state.moving[f].Get()) {
        foot->transform.SetLocalPosition(looks.bonePositions[f + 1] +
                                         Vec3(0.0f, kFeetTuck * stretch, -0.5f * kFeetTuck * stretch));
      }
    }
  };
}

}  // namespace content
