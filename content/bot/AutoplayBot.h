#pragma once
// The autoplay bot: plays every player of the current scene through the real
// input queue, as on-screen swipes would, so a bot's run records and replays
// like a player's. Each character, once on the ground, hops forward when that
// cell is free and no vehicle will reach it within the hop; else it steps
// sideways (towards a pickup on its lane if there is one), or back when where
// it stands is about to be run over.
//
// It plays in one of two ways, or both: in every scene from start to end
// (--bot), where at the game-over screen it presses the replay button and the
// next match begins; or as the main menu's attract play, only while that is on
// and never pressing anything but its players' moves.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace Velloran {
class PlayerMovement;
class TileGenerator;
}  // namespace Velloran
class MovableObstacleBehaviour;
class UIGameOver;

namespace content {

class AutoplayBot final : public engine::Subsystem {
 public:
  explicit AutoplayBot(engine::World& world);
  int Order() const override { return -900; }  // before the input system takes this step's events
  void ProcessInput() override;

  void PlayEveryScene() { everyScene_ = true; }
  // The attract play: on while it shows. Switching it off forgets the players.
  void SetAttractPlay(bool on);
  bool Playing() const { return everyScene_ || attract_; }

  // How long after the hop a vehicle must still be clear of the cell, in seconds of game time.
  static constexpr double kSafetyMargin = 0.3;
  static constexpr double kRetryDelay = 1.5;  // real seconds the game-over screen shows before the bot replays

 private:
  struct Player {
    engine::Ref<engine::SceneObject> character;
    std::string controlPath;  // the virtual control its move action reads
    double nextDecision = 0.0;
    double stuckSince = -1.0;
    bool releasePending = false;
    engine::Vec3 lastCell{0.0f};  // where its last decision was taken
    engine::Vec2 lastChoice{0.0f};
    engine::Vec2 aside{0.0f};                 // the way it stepped aside since its last hop forward
    std::optional<engine::Vec3> refusedFrom;  // the cell from which a hop forward was refused
  };

  void Refresh();
  void Play(Player& p, Velloran::PlayerMovement& movement);
  bool Free(engine::Vec3 cell, double within) const;
  bool Blocked(const Velloran::TileGenerator& lane, float x) const;
  bool VehicleNear(float laneZ, float x, double within) const;
  const Velloran::TileGenerator* LaneAt(float z) const;
  bool PickupOnLane(float z, float x, float& pickupX) const;
  void ReplayAtGameOver();

  // The bot looks every frame: each kind it looks for is walked for again only
  // when the world's components changed.
  template <class T>
  using Known = engine::World::KnownComponents<T>;

  engine::World& world_;
  std::vector<Player> players_;
  Known<Velloran::PlayerMovement> knownMovements_;
  Known<Velloran::TileGenerator> knownLanes_;
  Known<MovableObstacleBehaviour> knownTraffic_;
  Known<UIGameOver> knownGameOver_;
  std::vector<Velloran::TileGenerator*> lanes_;
  std::vector<MovableObstacleBehaviour*> traffic_;
  double gameOverSince_ = -1.0;
  int clickStage_ = 0;
  engine::Vec2 clickAt_{0.0f};
  bool everyScene_ = false;
  bool attract_ = false;
};

}  // namespace content
