#include "content/menus/MenuBackdrop.h"

#include <cmath>
#include <vector>

#include "content/characters/CharacterLooks.h"
#include "content/world/WorldLooks.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace content::menus {

namespace {

enum class Lane { Grass, Road, Water, Rails };
constexpr int kFirstColumn = -13, kLastColumn = 14;
constexpr int kFirstLane = -4;  // under the camera
// Front to back, from the camera's feet to the horizon.
constexpr Lane kLanes[] = {Lane::Grass, Lane::Grass, Lane::Grass, Lane::Grass, Lane::Grass, Lane::Road,
                           Lane::Road,  Lane::Grass, Lane::Water, Lane::Water, Lane::Grass, Lane::Rails,
                           Lane::Grass, Lane::Road,  Lane::Road,  Lane::Grass, Lane::Grass, Lane::Water,
                           Lane::Grass, Lane::Grass, Lane::Road,  Lane::Grass, Lane::Grass, Lane::Grass};
const Vec3 kSunDirection{0.45f, -1.0f, 0.5f};
const Vec3 kCameraPosition{1.5f, 8.5f, -9.5f};
const Vec3 kCameraTarget{0.0f, 0.0f, 2.5f};
constexpr float kCharacterScale = 1.6f;  // larger than in a match: they greet the players

constexpr float kTrafficSpeed = 2.2f;  // cells a second, the way each vehicle faces

// The backdrop's cars and trucks drive along their roads, out at one end and in at the other.
class BackdropTraffic final : public Component {
 public:
  struct Vehicle {
    Ref<SceneObject> object;
    float speed;  // along x
  };
  std::vector<Vehicle> vehicles;

 protected:
  void Update() override {
    const float dt = GetWorld().time.deltaTime;
    constexpr float from = kFirstColumn - 2.0f, to = kLastColumn + 2.0f;
    for (const Vehicle& v : vehicles) {
      SceneObject* o = v.object.Get();
      if (!o) continue;
      Vec3 at = o->transform.Position();
      at.x += v.speed * dt;
      if (at.x > to) at.x -= to - from;
      if (at.x < from) at.x += to - from;
      o->transform.SetPosition(at);
    }
  }
};

SceneObject& Place(Transform& root, const char* name, const std::shared_ptr<Mesh>& mesh, Vec3 at,
                   float turnDegrees = 0.0f, const std::shared_ptr<Material>& material = GetWorldLooks().world) {
  SceneObject& o = root.Object().GetWorld().CreateObject(name, &root);
  o.transform.SetPosition(at);
  if (turnDegrees != 0.0f) o.transform.SetRotation(glm::angleAxis(glm::radians(turnDegrees), Vec3(0, 1, 0)));
  o.AddComponent<MeshHolder>(mesh);
  o.AddComponent<MeshRenderer>(material);
  return o;
}

// A few cells of the front water are deep, as a match shows them.
bool DeepAt(int z, int x) { return z == 4 && (x == -4 || x == 3 || x == 8); }

std::shared_ptr<Mesh> CellOf(Lane lane, int z, int x) {
  const WorldLooks& looks = GetWorldLooks();
  switch (lane) {
    case Lane::Grass:
      return looks.grass[(z + x) & 1];
    case Lane::Road:
      return looks.road;
    case Lane::Water:
      return DeepAt(z, x) ? looks.deepWater : looks.water[(z + x) & 1];
    case Lane::Rails:
      return looks.rails;
  }
  return looks.grass[0];
}

void BuildLanes(Transform& root) {
  const WorldLooks& looks = GetWorldLooks();
  for (int i = 0; i < static_cast<int>(std::size(kLanes)); ++i) {
    const Lane lane = kLanes[i];
    const int z = kFirstLane + i;
    const float y = lane == Lane::Water ? -0.15f : 0.0f;  // water lies a little lower than the bank
    for (int x = kFirstColumn; x <= kLastColumn; ++x) {
      Place(root, "Cell", CellOf(lane, z, x), Vec3(x, y - 0.5f, z), 0.0f,
            lane == Lane::Water ? looks.waterSurface : looks.world);
    }
  }
  struct Thing {
    const std::shared_ptr<Mesh>& mesh;
    Vec3 at;
    float turn;
  };
  const Thing things[] = {
      {looks.treeTall, {-9, 0, -2}, 0},   {looks.treeRound, {9, 0, -3}, 0}, {looks.treeSmall, {-12, 0, 0}, 0},
      {looks.treeSmall, {11, 0, 0}, 0},   {looks.bigTree, {-10, 0, -1}, 0}, {looks.treeTall, {8, 0, 6}, 0},
      {looks.treeRound, {-6, 0, 8}, 0},   {looks.treeTall, {12, 0, 12}, 0}, {looks.treeSmall, {-3, 0, 11}, 0},
      {looks.bigTree, {6, 0, 15}, 0},     {looks.treeTall, {-9, 0, 14}, 0}, {looks.car, {-8, 0, 1}, 90},
      {looks.truck, {9, 0, 2}, -90},      {looks.log, {-7, -0.15f, 4}, 0},  {looks.log, {6, -0.15f, 5}, 0},
      {looks.lilyPad, {0, -0.15f, 4}, 0}, {looks.car, {4, 0, 9}, -90},      {looks.truck, {-10, 0, 10}, 90},
      {looks.log, {-2, -0.15f, 13}, 0},   {looks.car, {10, 0, 16}, -90},    {looks.treeRound, {2, 0, 18}, 0},
  };
  auto& traffic = root.Object().AddComponent<BackdropTraffic>();
  for (const Thing& t : things) {
    const bool vehicle = &t.mesh == &looks.car || &t.mesh == &looks.truck;
    // Painted as on a match's roads, each vehicle its own colour in turn.
    const auto& paint = vehicle ? looks.paints[traffic.vehicles.size() % std::size(looks.paints)] : looks.world;
    SceneObject& o = Place(root, "Thing", t.mesh, t.at, t.turn, paint);
    if (vehicle) {
      traffic.vehicles.push_back({o, kTrafficSpeed * std::sin(glm::radians(t.turn))});
    }
  }
}

}  // namespace

SceneObject& BuildMenuBackdrop(World& world) {
  SceneObject& sun = world.CreateObject("Sun");
  sun.transform.SetRotation(LookRotation(glm::normalize(kSunDirection)));
  sun.AddComponent<DirectionalLight>();

  SceneObject& root = world.CreateObject("MenuBackdrop");
  SceneObject& view = world.CreateObject("MenuCamera", &root.transform);
  view.transform.SetPositionAndRotation(kCameraPosition, LookRotation(glm::normalize(kCameraTarget - kCameraPosition)));
  auto& camera = view.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;

  BuildLanes(root.transform);
  // The two players, waiting on the front grass, turned towards the camera:
  // beside the menu's buttons on a wide screen, under them on a tall one.
  const bool tall = world.screen.height > world.screen.width;
  const float side = tall ? 1.1f : 4.3f;
  const float front = tall ? -3.3f : -1.0f;
  // Where the view's middle crosses that lane (the camera looks in from the right).
  const float middle =
      glm::mix(kCameraPosition.x, kCameraTarget.x, (front - kCameraPosition.z) / (kCameraTarget.z - kCameraPosition.z));
  for (int skin = 0; skin < kSkinCount; ++skin) {
    SceneObject& character = world.CreateObject(skin == 0 ? "Player 1" : "Player 2", &root.transform);
    character.transform.SetPositionAndRotation(
        Vec3(middle + side * (skin == 0 ? -1.0f : 1.0f), 0.0f, front),
        glm::angleAxis(glm::radians(skin == 0 ? 155.0f : 205.0f), Vec3(0, 1, 0)));
    character.transform.SetLocalScale(Vec3(tall ? kCharacterScale * 0.7f : kCharacterScale));
    AddCharacterLook(world, character, skin);
  }
  return root;
}

}  // namespace content::menus
