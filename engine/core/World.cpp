#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <exception>

#include "engine/core/Paths.h"
#include "engine/core/Scene.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
// A failing life moment is logged and the frame goes on, as the platform does.
template <class F>
void Guarded(const Component& c, const char* moment, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("{} on \"{}\" failed: {}", moment, c.Object().name, e.what()));
  }
}
}  // namespace

World::World(WorldOptions options) : options_(std::move(options)) {
  random.InitState(options_.seed);
  previous_ = current_;
  current_ = this;
  detail::currentHandles = &handles;
  time.clockEpochMs = options_.clockEpochMs;
  log.echo = options_.echoLog;
  if (options_.captureLog) log.StartCapture();
  if (!options_.logFile.empty()) log.OpenFile(options_.logFile);
  dataDir_ = options_.dataDir.empty() ? ResolveDataDir() : options_.dataDir;
  RemoveStaleTemporaryFiles(dataDir_);  // left by a run that ended between writing and renaming
  preferences.Open(dataDir_ / "preferences.json");
  // Room for the watched transforms moved in one step (a lane of cells moved with
  // its traffic), made once so that play never grows the lists.
  moved_.reserve(kMovedRoom);
  movedOut_.reserve(kMovedRoom);
}

World::~World() {
  Shutdown();
  // A subsystem's destructor may still look others up: each one freed reads as absent.
  closingSubsystems_ = true;
  foundSubsystems_.clear();
  for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) it->reset();
  subsystems_.clear();
  current_ = previous_;
  detail::currentHandles = current_ ? &current_->handles : nullptr;
}

World& World::Current() {
  assert(current_ && "no world exists");
  return *current_;
}

// ---- the frame --------------------------------------------------------------

void World::Frame(double realDeltaSeconds) {
  // 1. Clocks.
  const double real = realDeltaSeconds > 0.0 ? realDeltaSeconds : 0.0;
  ++time.frameCount;
  time.realDeltaTime = real;
  time.unscaledDeltaTime = static_cast<float>(real);
  time.realTime += real;
  time.deltaTime = static_cast<float>(std::min(real, static_cast<double>(time.maximumDeltaTime))) * time.timeScale;
  time.gameTime += time.deltaTime;

  // 2. Before the first frame.
  RunStarts();

  // 3. Physics: fixed steps of game time; none while the game is paused.
  if (time.timeScale > 0.0f) {
    time.fixedAccumulator += time.deltaTime;
    int steps = 0;
    while (time.fixedAccumulator + 1e-9 >= time.fixedDeltaTime && steps < time.maxStepsPerFrame) {
      time.fixedAccumulator -= time.fixedDeltaTime;
      ++steps;
      time.inFixedStep = true;
      RunList(physicsList_, &Component::PhysicsStep, "PhysicsStep");
      ForEachSubsystem([this](Subsystem& s) { s.FixedStep(time.fixedDeltaTime); });
      time.inFixedStep = false;
    }
    // After a long stall, drop the whole steps still due but keep the part of a step.
    if (time.fixedAccumulator + 1e-9 >= time.fixedDeltaTime) {
      time.fixedAccumulator = std::fmod(time.fixedAccumulator, time.fixedDeltaTime);
    }
  }
  ForEachSubsystem([](Subsystem& s) { s.AfterPhysics(); });  // interpolated bodies shown between their steps

  // 4. Input.
  ForEachSubsystem([](Subsystem& s) { s.ProcessInput(); });

  // 5. Every frame.
  RunList(updateList_, &Component::Update, "Update");

  // 6. Routines, repeating timers, async frame loops.
  routines_.ResumeDue(true, time.frameCount, time.gameTime, time.realTime);
  FireTimers();
  routines_.ResumeDue(false, time.frameCount, time.gameTime, time.realTime);

  // 7. Late in the frame; animators, camera brains, UI layout.
  RunList(lateList_, &Component::LateUpdate, "LateUpdate");
  ForEachSubsystem([](Subsystem& s) { s.LateFrame(); });

  // 8. Visibility, then drawing (with a window or for a screenshot).
  ForEachSubsystem([](Subsystem& s) { s.Visibility(); });
  if (drawHook_) {
    inDraw_ = true;
    drawHook_();
    inDraw_ = false;
  }

  // 9. Destruction.
  FlushDestruction();

  // 10. End of frame: routines, their destructions, then a scene load.
  inEndOfFrame_ = true;
  routines_.ResumeEndOfFrame(time.frameCount);
  inEndOfFrame_ = false;
  FlushDestruction();
  if (!pendingScene_.empty()) CarryOutSceneLoad();
  ForEachSubsystem([](Subsystem& s) { s.EndFrame(); });
  // A change is written at once, then at most twice a second while changes keep
  // coming (a dragged volume slider), and always at shutdown.
  if (preferences.IsDirty() && time.realTime >= nextPreferencesSave_) {
    preferences.Save();
    nextPreferencesSave_ = time.realTime + kPreferencesSaveInterval;
  }
}

void World::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame(options_.frameTime);
}

int World::FramesIn(double seconds) const { return static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-9)); }

void World::RunSeconds(double seconds) { RunFrames(FramesIn(seconds)); }

void World::RunStarts() {
  // Components made during a BeforeFirstFrame get theirs in the same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
    c->started_ = true;
    c->startOrder_ = nextStartOrder_++;
    // The per-frame lists hold started components only: a pooled copy that waits
    // inactive from its creation on costs the frame nothing. Room stays for the
    // parked, so putting one back takes nothing from the heap.
    for (MomentList* list : {&updateList_, &lateList_, &physicsList_}) {
      if (list->items.size() + list->parked == list->items.capacity()) {
        list->items.reserve(2 * (list->items.size() + list->parked) + 1);
      }
      list->items.push_back(c);
    }
    Guarded(*c, "BeforeFirstFrame", [c] { c->BeforeFirstFrame(); });
  }
  startQueue_.clear();
}

void World::RunList(MomentList& list, void (Component::*moment)(), const char* name) {
  // Components started during the pass join next frame; removals leave holes.
  iterating_ = &list;
  iterCount_ = list.items.size();
  for (iterIndex_ = 0; iterIndex_ < iterCount_; ++iterIndex_) {
    Component* c = list.items[iterIndex_];
    if (!c || c->destroyed_) continue;
    if (!c->enabled_ || !c->owner_->activeInHierarchy_) {
      Park(list, iterIndex_);
      continue;
    }
    Guarded(*c, name, [c, moment] { (c->*moment)(); });
  }
  iterating_ = nullptr;
  if (holes_) std::erase(list.items, nullptr);
  holes_ = false;
}

void World::DropFromList(MomentList& list, Component& c) {
  auto& items = list.items;
  if (iterating_ == &list && iterIndex_ < items.size() && items[iterIndex_] == &c) {
    items[iterIndex_] = nullptr;
    holes_ = true;
    return;
  }
  auto it = std::find(items.begin(), items.end(), &c);
  if (it == items.end()) return;
  if (iterating_ == &list) {
    *it = nullptr;
    holes_ = true;
  } else {
    items.erase(it);
  }
}

void World::Park(MomentList& list, std::size_t index) {
  list.items[index]->parkedIn_ |= list.bit;
  list.items[index] = nullptr;
  ++list.parked;
  holes_ = true;
}

void World::Unpark(Component& c) {
  for (MomentList* list : {&updateList_, &lateList_, &physicsList_}) {
    if (c.parkedIn_ & list->bit) PutBack(*list, c);
  }
}

void World::PutBack(MomentList& list, Component& c) {
  c.parkedIn_ &= static_cast<std::uint8_t>(~list.bit);
  --list.parked;
  auto& items = list.items;
  // Its place: after everything that started before it (holes left by a walk under way do not count).
  std::size_t at = items.size();
  while (at > 0 && (!items[at - 1] || items[at - 1]->startOrder_ > c.startOrder_)) --at;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), &c);
  // A walk under way meets it in its turn if that is still to come, as if it had never left.
  if (iterating_ == &list) {
    if (at <= iterIndex_) ++iterIndex_;
    ++iterCount_;
  }
}

void World::FireTimers() {
  constexpr double kEps = 1e-9;
  constexpr int kMaxCatchUp = 100;
  firingTimers_ = true;
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    for (int n = 0; n < kMaxCatchUp; ++n) {
      Timer& t = timers_[i];  // re-read: an operation may add timers
      if (t.cancelled || t.owner->destroyed_ || time.gameTime + kEps < t.next) break;
      if (t.rate <= 0.0) {
        t.cancelled = true;
      } else {
        t.next += t.rate;
      }
      Component* owner = t.owner;
      // CallOperation reads the name only before it calls: safe even if timers_ grows.
      const std::string_view operation = t.operation;
      Guarded(*owner, "A repeating timer", [&] { owner->CallOperation(operation); });
    }
  }
  firingTimers_ = false;
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

// ---- life moments -----------------------------------------------------------

void World::OnAttached(Component& c) {
  ++componentsVersion_;
  SceneObject& o = *c.owner_;
  if (o.destroyed_) {
    c.destroyed_ = true;
    return;
  }
  if (!o.pendingBuild_ && o.activeInHierarchy_) ActivateComponent(c);
}

void World::CreateComponent(Component& c) {
  c.created_ = true;
  Guarded(c, "OnCreate", [&c] { c.OnCreate(); });
}

void World::ActivateComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) CreateComponent(c);
  if (c.parkedIn_ && c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroyed_) Unpark(c);
  if (c.destroyed_ || !c.enabled_ || c.activated_ || !c.owner_->activeInHierarchy_) return;
  c.activated_ = true;
  Guarded(c, "OnActivate", [&c] { c.OnActivate(); });
  QueueStart(c);
}

void World::DeactivateComponent(Component& c) {
  if (!c.activated_) return;
  c.activated_ = false;
  Guarded(c, "OnDeactivate", [&c] { c.OnDeactivate(); });
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void World::PropagateActive(SceneObject& o, bool active) {
  o.activeInHierarchy_ = active;
  if (!o.pendingBuild_) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      if (o.activeInHierarchy_ != active) return;  // a moment flipped it back and handled the rest
      Component& c = *o.components_[i];
      if (active) {
        ActivateComponent(c);
      } else {
        DeactivateComponent(c);
        routines_.StopOwnedBy(c);  // deactivating the object ends its routines
      }
    }
  }
  for (std::size_t i = 0; i < o.transform.children_.size(); ++i) {
    SceneObject& child = o.transform.children_[i]->Object();
    const bool want = o.activeInHierarchy_ && child.activeSelf_;
    if (child.activeInHierarchy_ != want) PropagateActive(child, want);
  }
}

// ---- objects ----------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *owned;
  handles.Add(o);
  o.creationIndex_ = nextCreationIndex_++;
  objects_.push_back(std::move(owned));
  if (batch_) {
    o.pendingBuild_ = true;
    batch_->push_back(&o);
  }
  if (parent) {
    o.transform.parent_ = parent;
    parent->children_.push_back(&o.transform);
    o.activeInHierarchy_ = parent->Object().activeInHierarchy_;
    if (parent->Object().destroyed_) Destroy(o);
  } else {
    AddRoot(o.transform);
  }
  return o;
}

SceneObject& World::Instantiate(const Template& t, Transform* parent) {
  auto make = [&]() -> SceneObject& {
    SceneObject& o = CreateObject(t.name + std::string(kCopySuffix), parent);
    o.tag = t.tag;
    o.layer = t.layer;
    o.transform.SetLocalPlacement(t.position, t.rotation, t.scale);
    o.activeSelf_ = t.active;
    o.activeInHierarchy_ = t.active && (parent ? parent->Object().activeInHierarchy_ : true);
    if (t.build) t.build(o);
    return o;
  };
  // Inside a scene build the copy waits for the end of the scene, like the
  // scene's own objects; anywhere else its moments run before this returns.
  if (batch_ && sceneBatch_) return make();
  std::vector<SceneObject*> batch;
  auto* savedBatch = batch_;
  const bool savedScene = sceneBatch_;
  batch_ = &batch;
  sceneBatch_ = false;
  SceneObject* made = nullptr;
  try {
    made = &make();
  } catch (...) {
    batch_ = savedBatch;
    sceneBatch_ = savedScene;
    throw;
  }
  batch_ = savedBatch;
  sceneBatch_ = savedScene;
  AwakenBatch(batch);
  return *made;
}

SceneObject& World::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
  Template placed = t;
  if (parent) {
    placed.position = parent->InverseTransformPoint(position);
    placed.rotation = glm::inverse(parent->Rotation()) * rotation;
  } else {
    placed.position = position;
    placed.rotation = rotation;
  }
  return Instantiate(placed, parent);
}

void World::Build(const std::function<void()>& build) {
  std::vector<SceneObject*> batch;
  auto* savedBatch = batch_;
  const bool savedScene = sceneBatch_;
  batch_ = &batch;
  sceneBatch_ = true;
  try {
    build();
  } catch (...) {
    batch_ = savedBatch;
    sceneBatch_ = savedScene;
    AwakenBatch(batch);
    throw;
  }
  batch_ = savedBatch;
  sceneBatch_ = savedScene;
  AwakenBatch(batch);
}

void World::AwakenBatch(std::vector<SceneObject*>& batch) {
  for (SceneObject* o : batch) o->pendingBuild_ = false;
  for (SceneObject* o : batch) {
    if (o->destroyed_ || !o->activeInHierarchy_) continue;
    for (std::size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) {
      ActivateComponent(*o->components_[k]);
    }
  }
}

void World::DontDestroyOnLoad(SceneObject& object) { object.transform.Root().Object().survivesLoads_ = true; }

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) return o.get();
  }
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) out.push_back(o.get());
  }
}

void World::RemoveRoot(Transform& t) {
  if (auto it = roots_.find(&t); it != roots_.end()) roots_.erase(it);
}

std::span<Transform* const> World::TakeMovedTransforms() {
  movedOut_.clear();
  std::swap(moved_, movedOut_);
  for (Transform* t : movedOut_) {
    t->queued_ = false;
    t->Recompute();  // clean, so that its next move queues it again
  }
  return movedOut_;
}

// ---- destruction --------------------------------------------------------------

void World::MarkDestroyed(SceneObject& o) {
  o.destroyed_ = true;
  for (auto& c : o.components_) c->destroyed_ = true;
  for (Transform* child : o.transform.children_) MarkDestroyed(child->Object());
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  MarkDestroyed(object);
  destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  componentDestroyQueue_.push_back(&component);
}

void World::RunDestroyMoments(Component& c) {
  if (c.destroyDone_) return;
  c.destroyDone_ = true;
  c.destroyed_ = true;
  if (c.activated_) {
    c.activated_ = false;
    Guarded(c, "OnDeactivate", [&c] { c.OnDeactivate(); });
  }
  if (c.created_) Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
  routines_.StopOwnedBy(c);
  for (auto& t : timers_) {
    if (t.owner == &c) t.cancelled = true;
  }
}

void World::RunDestroyMoments(SceneObject& o) {
  if (o.dying_) return;
  o.dying_ = true;
  o.destroyed_ = true;
  dyingObjects_.push_back(&o);
  for (std::size_t i = 0; i < o.components_.size(); ++i) RunDestroyMoments(*o.components_[i]);
  for (std::size_t i = 0; i < o.transform.children_.size(); ++i) RunDestroyMoments(o.transform.children_[i]->Object());
}

void World::FlushDestruction() {
  if (flushing_ || (destroyQueue_.empty() && componentDestroyQueue_.empty())) return;
  flushing_ = true;
  // First every OnDestroy (which may destroy more), then the memory.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) RunDestroyMoments(*destroyQueue_[i]);
    destroyQueue_.clear();
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
      Component* c = componentDestroyQueue_[i];
      RunDestroyMoments(*c);
      dyingComponents_.push_back(c);
    }
    componentDestroyQueue_.clear();
  }
  FreeMarked();
  flushing_ = false;
}

void World::FreeMarked() {
  for (SceneObject* o : dyingObjects_) {
    for (auto& c : o->components_) c->freed_ = true;
  }
  for (Component* c : dyingComponents_) c->freed_ = true;

  auto freed = [](Component* c) { return c == nullptr || c->freed_; };
  for (MomentList* list : {&updateList_, &lateList_, &physicsList_}) {
    std::erase_if(list->items, freed);
    auto forget = [list](Component* c) {
      if (c->parkedIn_ & list->bit) --list->parked;
    };
    for (SceneObject* o : dyingObjects_) {
      for (auto& c : o->components_) forget(c.get());
    }
    for (Component* c : dyingComponents_) {
      if (!c->owner_->dying_) forget(c);  // else counted with its object
    }
  }
  std::erase_if(startQueue_, freed);
  std::erase_if(timers_, [](const Timer& t) { return t.owner->freed_; });
  std::erase_if(moved_, [](Transform* t) { return t->Object().dying_; });

  // Detach from the surviving hierarchy and retire the handles.
  for (SceneObject* o : dyingObjects_) {
    Transform& t = o->transform;
    if (!t.parent_) {
      RemoveRoot(t);
    } else if (!t.parent_->Object().dying_) {
      auto& siblings = t.parent_->children_;
      siblings.erase(siblings.find(&t));
    }
    for (auto& c : o->components_) handles.Remove(*c);
    handles.Remove(*o);
  }
  for (Component* c : dyingComponents_) {
    SceneObject& owner = *c->owner_;
    if (owner.dying_) continue;  // freed with its object
    handles.Remove(*c);
    std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->dying_; });
  if (!dyingObjects_.empty() || !dyingComponents_.empty()) ++componentsVersion_;
  dyingObjects_.clear();
  dyingComponents_.clear();
}

void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  pendingScene_.clear();
  for (Transform* root : std::vector<Transform*>(roots_.begin(), roots_.end())) Destroy(root->Object());
  FlushDestruction();
  routines_.Clear();
  timers_.clear();
  preferences.Save();
}

// ---- scenes -------------------------------------------------------------------

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
  for (auto& s : scenes_) {
    if (s.name == name) {
      s.build = std::move(build);
      return;
    }
  }
  scenes_.push_back({std::move(name), std::move(build)});
}

bool World::HasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Warning(fmt::format("Scene \"{}\" cannot be loaded: no scene of that name", name));
    return;
  }
  pendingScene_ = std::string(name);
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    Log::Warning(fmt::format("Scene {} cannot be loaded: no scene has that build index", buildIndex));
    return;
  }
  pendingScene_ = scenes_[static_cast<std::size_t>(buildIndex)].name;
}

std::vector<std::string> World::SceneNames() const {
  std::vector<std::string> names;
  for (const auto& s : scenes_) names.push_back(s.name);
  return names;
}

int World::ActiveSceneIndex() const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == activeScene_) return static_cast<int>(i);
  }
  return -1;
}

void World::OpenScene(std::string_view name) {
  LoadScene(name);
  if (!pendingScene_.empty()) CarryOutSceneLoad();
}

void World::CarryOutSceneLoad() {
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  const SceneEntry* entry = nullptr;
  for (const auto& s : scenes_) {
    if (s.name == name) entry = &s;
  }
  if (!entry) return;
  for (Transform* root : std::vector<Transform*>(roots_.begin(), roots_.end())) {
    if (!root->Object().survivesLoads_) Destroy(root->Object());
  }
  FlushDestruction();
  activeScene_ = name;
  auto build = entry->build;  // the scene list may change while building
  Build([&] { build(*this); });
  onSceneLoaded.Raise(activeScene_);
}

void World::AddSubsystem(std::unique_ptr<Subsystem> s) {
  const int order = s->Order();
  auto at = std::find_if(subsystems_.begin(), subsystems_.end(), [&](const auto& x) { return x->Order() > order; });
  // A subsystem made on first use while a stage walks the list (a first sound
  // posted by input) must not shift the walk: one placed before the current
  // entry moves the walk on with it, one placed after it is called in turn.
  if (at - subsystems_.begin() <= static_cast<std::ptrdiff_t>(subsystemWalk_) && walkingSubsystems_) ++subsystemWalk_;
  subsystems_.insert(at, std::move(s));
  std::fill(foundSubsystems_.begin(), foundSubsystems_.end(), nullptr);
}

std::size_t World::NextSubsystemKind() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void World::RememberSubsystem(std::size_t kind, void* found) const {
  if (closingSubsystems_) return;
  if (kind >= foundSubsystems_.size()) foundSubsystems_.resize(kind + 1, nullptr);
  foundSubsystems_[kind] = found;
}

// ---- facades ------------------------------------------------------------------

const Template* Resources::Load(std::string_view name) {
  const Template* t = World::Current().resources.Find(name);
  if (!t) Log::Warning(fmt::format("Built-in resource \"{}\" not found", name));
  return t;
}

void SceneManager::LoadScene(std::string_view name) { World::Current().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }
const std::string& SceneManager::ActiveSceneName() { return World::Current().ActiveSceneName(); }
int SceneManager::ActiveSceneIndex() { return World::Current().ActiveSceneIndex(); }

void LifeMoments::TriggerEntry(Component& c, Collider& other) {
  if (c.IsActiveAndEnabled()) Guarded(c, "OnTriggerEntry", [&] { c.OnTriggerEntry(other); });
}
void LifeMoments::ContactBegin(Component& c, const Collision& collision) {
  if (c.IsActiveAndEnabled()) Guarded(c, "OnContactBegin", [&] { c.OnContactBegin(collision); });
}
void LifeMoments::ContactStay(Component& c, const Collision& collision) {
  if (c.IsActiveAndEnabled()) Guarded(c, "OnContactStay", [&] { c.OnContactStay(collision); });
}
void LifeMoments::BecameVisible(Component& c) {
  if (!c.destroyed_) Guarded(c, "OnBecameVisible", [&] { c.OnBecameVisible(); });
}

}  // namespace engine
