#include "content/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "content/characters/CharacterTuning.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/match/GroundDetector.h"
#include "game/match/PlayerMovement.h"
#include "game/results/UIGameOver.h"
#include "game/world/MovableObstacleBehaviour.h"
#include "game/world/Playfield.h"
#include "game/world/TileGenerator.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
using Velloran::TileGenerator;

constexpr int kBotPointer = 9;           // a pointer of its own, apart from the mouse (0) and touches
constexpr float kVehicleReach = 2.2f;    // from a vehicle's centre to its ends, and a little more
constexpr float kHopSweepRadius = 0.4f;  // the hop's test of the way: a ball this wide along it
constexpr double kStuckSeconds = 0.6;    // waiting this long for the way forward, it steps aside
constexpr double kIdleRecheck = 0.05;    // seconds between looks while waiting

const Vec2 kForward{0.0f, 1.0f}, kLeft{-1.0f, 0.0f}, kRight{1.0f, 0.0f}, kBack{0.0f, -1.0f};

std::string ControlPathOf(const Velloran::PlayerMovement& movement) {
  if (const engine::InputAction* action = movement.MoveAction()) {
    for (const engine::InputBinding& b : action->Bindings()) {
      if (b.kind == engine::BindingKind::Control) return b.controlPath;
    }
  }
  return {};
}

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world) : world_(world) {
  lanes_.reserve(64);
  traffic_.reserve(64);
}

void AutoplayBot::SetAttractPlay(bool on) {
  attract_ = on;
  if (!Playing()) players_.clear();
}

void AutoplayBot::ProcessInput() {
  if (!Playing()) return;
  Refresh();
  for (Player& p : players_) {
    engine::SceneObject* character = p.character.Get();
    if (!character) continue;
    if (auto* movement = character->GetComponent<Velloran::PlayerMovement>()) Play(p, *movement);
  }
  if (everyScene_) ReplayAtGameOver();
}

// The characters and lanes of this frame; a new match brings new ones.
void AutoplayBot::Refresh() {
  std::erase_if(players_, [](const Player& p) { return !p.character.Get(); });
  // The active objects tagged "Player" that move as a player, in creation order.
  for (Velloran::PlayerMovement* found : world_.ComponentsOfType(knownMovements_)) {
    engine::SceneObject& o = found->Object();
    if (!o.ActiveInHierarchy() || o.IsDestroyed() || !o.CompareTag("Player")) continue;
    const auto* movement = o.GetComponent<Velloran::PlayerMovement>();
    const bool known =
        std::any_of(players_.begin(), players_.end(), [&o](const Player& p) { return p.character.Get() == &o; });
    if (movement != found || known) continue;
    std::string path = ControlPathOf(*movement);
    if (!path.empty()) players_.push_back({.character = o, .controlPath = std::move(path)});
  }
  lanes_.clear();
  traffic_.clear();
  if (players_.empty()) return;
  world_.FindObjectsOfType(lanes_, knownLanes_);
  world_.FindObjectsOfType(traffic_, knownTraffic_);
}

void AutoplayBot::Play(Player& p, Velloran::PlayerMovement& movement) {
  const double now = world_.time.gameTime;
  if (p.releasePending) {  // a swipe is one write; letting go makes the next one a new move
    engine::Input::QueueControlWrite(p.controlPath, Vec2(0.0f));
    p.releasePending = false;
    return;
  }
  const auto* ground = movement.Object().GetComponent<Velloran::GroundDetector>();
  if (now < p.nextDecision || (ground && !ground->OnGround())) return;

  const Vec3 at = movement.Object().transform.Position();
  const Vec3 cell{std::round(at.x), at.y, std::round(at.z)};
  const double hop = kHopSeconds + kSafetyMargin;
  auto to = [&](Vec2 d) { return cell + Vec3(d.x, 0.0f, d.y); };

  // A hop the game refused (the way was not as it looked) leaves the character where it was:
  // from this cell the way forward counts as blocked.
  if (p.lastChoice == kForward && p.lastCell == cell) p.refusedFrom = cell;
  const bool refused = p.refusedFrom && *p.refusedFrom == cell;
  p.lastCell = cell;
  p.lastChoice = Vec2(0.0f);

  Vec2 choice(0.0f);
  if (!refused && Free(to(kForward), hop)) {
    choice = kForward;
  } else {
    if (p.stuckSince < 0.0) p.stuckSince = now;
    const bool endangered = !Free(cell, 2.0 * hop);
    if (endangered || now - p.stuckSince >= kStuckSeconds) {
      // Aside towards a pickup on this lane, else on the way it went aside last (so it walks
      // round a wide tree instead of pacing in front of it), else towards the middle.
      float pickupX = 0.0f;
      const bool pickup = PickupOnLane(cell.z, cell.x, pickupX);
      const float goal = pickup ? pickupX : 0.5f;
      const Vec2 first = !pickup && p.aside != Vec2(0.0f) ? p.aside : goal < cell.x ? kLeft : kRight;
      const Vec2 second = first == kLeft ? kRight : kLeft;
      for (Vec2 d : {first, second}) {
        if (choice == Vec2(0.0f) && Free(to(d), hop)) choice = d;
      }
      if (choice == Vec2(0.0f) && endangered && Free(to(kBack), hop)) choice = kBack;
    }
  }
  if (choice == Vec2(0.0f)) {
    p.nextDecision = now + kIdleRecheck;
    return;
  }
  if (choice == kForward) p.stuckSince = -1.0;
  p.aside = choice == kLeft || choice == kRight ? choice : choice == kForward ? Vec2(0.0f) : p.aside;
  p.lastChoice = choice;
  engine::Input::QueueControlWrite(p.controlPath, choice);
  p.releasePending = true;
  p.nextDecision = now + kHopSeconds;
}

// A cell the character can hop to and stay on for `within` seconds.
bool AutoplayBot::Free(Vec3 cell, double within) const {
  const int column = static_cast<int>(std::lround(cell.x));
  if (!Playfield::InPlayfield(column)) return false;
  const TileGenerator* lane = LaneAt(cell.z);
  if (!lane || Blocked(*lane, cell.x)) return false;
  const Velloran::LaneKind* kind = lane->Kind();
  return !kind || !kind->crossing.traffic || !VehicleNear(cell.z, cell.x, within);
}

bool AutoplayBot::Blocked(const TileGenerator& lane, float x) const {
  for (const auto& deep : lane.DeepWaters()) {
    if (const engine::SceneObject* d = deep.Get(); d && std::fabs(d->transform.Position().x - x) < 0.5f) return true;
  }
  if (const Velloran::LaneKind* kind = lane.Kind(); kind && !kind->crossing.obstaclesBlock) return false;
  for (const auto& obstacle : lane.Obstacles()) {
    const engine::SceneObject* o = obstacle.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    // As wide as its collider (a big tree fills three cells), and the hop's ball beside it.
    const auto* box = o->GetComponent<engine::BoxCollider>();
    const float half = box ? 0.5f * box->Size().x * std::fabs(o->transform.LossyScale().x) : 0.35f;
    if (std::fabs(o->transform.Position().x - x) < half + kHopSweepRadius) return true;
  }
  return false;
}

// Whether a vehicle of the road at `laneZ` comes within reach of x in the next `within` seconds.
bool AutoplayBot::VehicleNear(float laneZ, float x, double within) const {
  for (const MovableObstacleBehaviour* t : traffic_) {
    const engine::SceneObject* vehicle = t->currentObstacle.Get();
    const engine::SceneObject* from = t->initPos.Get();
    const engine::SceneObject* to = t->endPos.Get();
    if (!vehicle || !from || !to || !vehicle->ActiveInHierarchy()) continue;
    const Vec3 p = vehicle->transform.Position();
    if (std::fabs(p.z - laneZ) > 0.5f) continue;
    const float speed =
        t->duration > 0.0f ? (to->transform.Position().x - from->transform.Position().x) / t->duration : 0.0f;
    const float later = p.x + speed * static_cast<float>(within);
    if (x >= std::min(p.x, later) - kVehicleReach && x <= std::max(p.x, later) + kVehicleReach) return true;
  }
  return false;
}

const TileGenerator* AutoplayBot::LaneAt(float z) const {
  for (const TileGenerator* lane : lanes_) {
    if (std::fabs(lane->Object().transform.Position().z - z) < 0.5f) return lane;
  }
  return nullptr;
}

bool AutoplayBot::PickupOnLane(float z, float x, float& pickupX) const {
  const TileGenerator* lane = LaneAt(z);
  const engine::SceneObject* pickup = lane ? lane->PowerUp() : nullptr;
  if (!pickup || !pickup->ActiveInHierarchy()) return false;
  pickupX = pickup->transform.Position().x;
  return std::fabs(pickupX - x) > 0.5f;
}

// At the game-over screen, after a moment, a click on its replay button.
void AutoplayBot::ReplayAtGameOver() {
  auto& ui = world_.GetSubsystem<engine::UiSystem>();
  if (clickStage_ == 1) {
    ui.QueuePointer(kBotPointer, engine::PointerPhase::Up, clickAt_);
    clickStage_ = 0;
    gameOverSince_ = -1.0;
    return;
  }
  const auto* screen = world_.FindObjectOfType(knownGameOver_);
  const engine::Button* retry = screen ? screen->retryButton.Get() : nullptr;
  const auto* rect = retry ? retry->Object().GetComponent<engine::RectTransform>() : nullptr;
  // The panel's buttons stand ready (hidden) all match long: the screen counts from its showing.
  if (!rect || !screen->Shown() || !retry->Object().ActiveInHierarchy() || !retry->interactable) {
    gameOverSince_ = -1.0;
    return;
  }
  const double now = world_.time.realTime;
  if (gameOverSince_ < 0.0) gameOverSince_ = now;
  if (now - gameOverSince_ < kRetryDelay) return;
  const engine::Rect r = rect->ScreenRect();
  clickAt_ = Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  ui.QueuePointer(kBotPointer, engine::PointerPhase::Down, clickAt_);
  clickStage_ = 1;
}

}  // namespace content
