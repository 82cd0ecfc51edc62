#include "app/Game.h"

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "app/DeviceProfile.h"
#include "app/ReplayLimits.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplaySession.h"
#include "app/ScriptedPresses.h"
#include "app/StateHash.h"
#include "content/Content.h"
#include "content/bot/AutoplayBot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Core.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Version.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/GameServices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

// What a run uses from start to end. A page's frames come after RunGame has
// returned (the browser calls them), so in a browser the run is never freed:
// it lasts as long as the page.
struct GameRun {
  explicit GameRun(const LaunchOptions& o) : options(o) {}
  LaunchOptions options;
  ReplaySession replay;
  std::optional<engine::World> world;
  std::unique_ptr<engine::Window> window;
  std::optional<engine::EventPump> events;
  std::optional<engine::gl::GlRenderer> renderer;
  std::optional<engine::WindowLoop> loop;
};

constexpr double kHeadlessDefaultSeconds = 3.0;
constexpr int kScreenshotDefaultFrames = 30;

std::int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

bool IsInvisibleDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }
bool AskedForDriver(const std::string& driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && driver == asked;
}

int NoDisplay(const std::string& reason) {
  std::printf(
      "lanehop could not open its window: %s.\n"
      "To play, run it on a desktop (X11 or Wayland). Without a display it can run headless:\n"
      "  lanehop --headless --seconds 10             run the game on a virtual clock, no window\n"
      "  lanehop --screenshot shot.png --frames 60   render offscreen and write a PNG\n"
      "  lanehop --headless --audio-out mix.wav      write the sound to a WAV file\n",
      reason.c_str());
  std::fflush(stdout);
  return 1;  // the game did not run: scripts can tell
}

std::string ChooseScene(const LaunchOptions& o, const engine::World& world) {
  if (!o.scene.empty()) return o.scene;
  return world.HasScene("MainMenu") ? "MainMenu" : "Playground";
}

// The renderer's settings, once a GL context is current: the shadow quality
// asked for on the command line, or what this machine's renderer affords.
engine::gl::RendererSettings ChooseRendererSettings(const LaunchOptions& o) {
  using engine::gl::ShadowQuality;
  engine::gl::RendererSettings settings;
  const std::pair<const char*, ShadowQuality> named[] = {{"off", ShadowQuality::Off},
                                                         {"low", ShadowQuality::Low},
                                                         {"medium", ShadowQuality::Medium},
                                                         {"high", ShadowQuality::High}};
  const bool asked = o.shadows != "auto";
  if (!asked) settings.shadows = engine::gl::RecommendedShadowQuality();
  for (const auto& [name, quality] : named) {
    if (o.shadows == name) settings.shadows = quality;
  }
  engine::Log::Info(fmt::format("Shadow quality {} ({})", engine::gl::ShadowQualityName(settings.shadows),
                                asked ? "--shadows" : "recommended for this GL renderer"));
  return settings;
}

void LogStartup(const engine::World& world, const LaunchOptions& o, const std::string& scene, std::uint32_t seed,
                const std::filesystem::path& logFile) {
  engine::Log::Info(fmt::format("lanehop {} ({})", engine::kVersion,
                                o.Windowless() ? "headless" : (o.Offscreen() ? "offscreen" : "window")));
  engine::Log::Info(fmt::format("Data in {}; log in {}", world.DataDir().string(), logFile.string()));
  engine::Log::Info(fmt::format("Scene {}; seed {}; device {} ({}x{}{})", scene, seed, o.device, world.screen.width,
                                world.screen.height, world.screen.isMobile ? ", mobile" : ""));
}

// A recorded or replayed run hashes its last frame, also when a window has already shut the world down.
void Finish(engine::World& world, const LaunchOptions& o, const ReplaySession& replay) {
  engine::Log::Info(
      fmt::format("Finished after {} frames ({:.2f} s of game time)", world.time.frameCount, world.time.gameTime));
  const std::uint64_t hash = replay.LastFrameHash().value_or(StateHash(world));
  if (o.printHash) std::printf("state hash %016llx\n", static_cast<unsigned long long>(hash));
}

// Plays a replay's frames, if this run is one; false if it is not.
bool PlayReplay(const ReplaySession& replay) {
  ReplayPlayer* player = replay.Player();
  if (!player) return false;
  player->PlayAll();
  return true;
}

int RunHeadless(engine::World& world, const LaunchOptions& o, const ReplaySession& replay) {
  if (PlayReplay(replay)) {
    // the replay's own frames
  } else if (o.frames >= 0) {
    world.RunFrames(o.frames);
  } else {
    world.RunSeconds(o.seconds >= 0.0 ? o.seconds : kHeadlessDefaultSeconds);
  }
  Finish(world, o, replay);
  world.Shutdown();
  return 0;
}

#ifdef __EMSCRIPTEN__
// The page's safe area, from CSS env(safe-area-inset-*) in device pixels,
// which its script keeps in Module.safeArea as the page changes shape.
void ApplyPageSafeArea(engine::ScreenState& screen) {
  const int top = EM_ASM_INT({ return Module.safeArea ? Module.safeArea.top : 0; });
  const int bottom = EM_ASM_INT({ return Module.safeArea ? Module.safeArea.bottom : 0; });
  const int left = EM_ASM_INT({ return Module.safeArea ? Module.safeArea.left : 0; });
  const int right = EM_ASM_INT({ return Module.safeArea ? Module.safeArea.right : 0; });
  screen.safeArea = {static_cast<float>(left), static_cast<float>(bottom),
                     static_cast<float>(screen.width - left - right), static_cast<float>(screen.height - top - bottom)};
}
#endif

int RunWindowed(GameRun& run, const DeviceProfile& profile) {
  engine::World& world = *run.world;
  const LaunchOptions& o = run.options;
  engine::WindowSettings settings;
  settings.fullscreen = o.fullscreen;
#ifndef __EMSCRIPTEN__     // a page's canvas fills the page
  if (profile.isMobile) {  // a phone's shape, at a height that fits a desktop screen
    settings.height = 800;
    settings.width = 800 * profile.width / profile.height;
  }
#endif
  std::string error;
  run.window = engine::Window::Open(settings, error);
  if (!run.window) return NoDisplay(error);
  engine::Window& window = *run.window;
  if (const std::string driver = window.VideoDriver(); IsInvisibleDriver(driver) && !AskedForDriver(driver)) {
    // SDL falls back to a driver that shows nothing when the display cannot be reached.
    return NoDisplay("the display could not be reached (SDL fell back to its " + driver + " video driver)");
  }
  engine::EventPump& events = run.events.emplace(&window);
  // Players may add mappings for pads SDL does not know (SDL_GAMECONTROLLERCONFIG works too).
  events.LoadGamepadMappings((world.DataDir() / "gamecontrollerdb.txt").string());
  engine::Log::Info(fmt::format("Video driver {}; GL renderer {}; GL {}", window.VideoDriver(), window.GlRenderer(),
                                window.GlVersion()));
  world.application.urlOpener = [](const std::string& url) { return engine::OpenUrlWithDesktop(url); };

  engine::gl::GlRenderer& renderer = run.renderer.emplace(ChooseRendererSettings(o));
  // The programs are built while a scene loads (the first one has): never in a frame of play.
  renderer.Prepare();
  const engine::ListenerId prepare = world.onSceneLoaded.Join([&renderer](const std::string&) { renderer.Prepare(); });
  engine::WindowLoop& loop = run.loop.emplace(world, window, events);
  loop.draw = [&world, &renderer] { renderer.Render(world, world.screen.width, world.screen.height); };
  loop.onScreenChanged = [&world, profile] {
    if (profile.isMobile) ApplyDeviceProfile(profile, world.screen, world.screen.width, world.screen.height);
#ifdef __EMSCRIPTEN__
    ApplyPageSafeArea(world.screen);
#endif
  };
  engine::WindowLoopLimits limits;
  limits.frames = o.frames;
  limits.seconds = o.seconds;
  if (ReplayPlayer* player = run.replay.Player()) {
    loop.frameTime = [player](double) { return player->NextFrame(); };
    limits = {.frames = run.replay.Frames(), .seconds = -1.0};
  } else if (run.replay.Recording()) {
    // A stall (a window dragged, a machine asleep) is recorded as the longest frame a replay may hold.
    loop.frameTime = [](double measured) { return std::min(measured, ReplayLimits::kMaxFrameSeconds); };
  }
  events.Pump(world);  // gamepads present at start announce themselves
  engine::Log::Info("Devices: keyboard, mouse, " + events.DescribeGamepads());
  loop.Run(limits);  // in a browser it never returns: the page runs the frames
  world.onSceneLoaded.Leave(prepare);
  Finish(world, o, run.replay);
  run.loop.reset();
  run.renderer.reset();
  run.events.reset();
  run.window.reset();
  return 0;
}

// Runs the frames on the virtual clock, then draws the last one offscreen and writes it.
int RunScreenshot(engine::World& world, const LaunchOptions& o, const ReplaySession& replay) {
  std::string error;
  auto context = engine::gl::OffscreenContext::Create(world.screen.width, world.screen.height, error);
  if (!context) {
    std::fprintf(stderr, "lanehop: no offscreen OpenGL context for the screenshot: %s\n", error.c_str());
    world.Shutdown();
    return 1;
  }
  engine::Log::Info("GL " + engine::gl::DescribeCurrentContext());
  engine::gl::GlRenderer renderer(ChooseRendererSettings(o));
  // The picture is of the last frame run: --frames, else --seconds of the
  // virtual clock (as a headless run counts them), else a default; a replay's own frames.
  if (ReplayPlayer* player = replay.Player()) {
    while (player->HasFrame()) {
      if (player->FramesLeft() == 1)
        world.SetDrawHook([&] { renderer.Render(world, world.screen.width, world.screen.height); });
      world.Frame(player->NextFrame());
    }
    world.SetDrawHook(nullptr);
  } else {
    const int frames = o.frames >= 0      ? o.frames
                       : o.seconds >= 0.0 ? world.FramesIn(o.seconds)
                                          : kScreenshotDefaultFrames;
    engine::gl::RunFramesDrawingTheLast(world, renderer, frames, world.screen.width, world.screen.height);
  }
  const bool written = context->SavePng(o.screenshot);
  if (written) {
    engine::Log::Info(
        fmt::format("Screenshot of {}x{} written to {}", world.screen.width, world.screen.height, o.screenshot));
  }
  Finish(world, o, replay);
  world.Shutdown();
  return written ? 0 : 1;
}

// A path the run would fail on later, refused before anything starts: the data
// folder must be a folder (made if missing; one that is read-only is played
// from, without saves, as a full disk is), and every
// output must go to a file in an existing folder, never over a device, a FIFO
// or a folder.
bool UsablePaths(const LaunchOptions& o, const std::filesystem::path& dataDir, bool replaying) {
  std::error_code ec;
  const char* dataSource = o.dataDir.empty() ? " (LANEHOP_DATA_DIR or XDG)" : " (--data-dir)";
  if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec)) {
    std::fprintf(stderr, "lanehop: the data folder '%s'%s is not a folder\n", dataDir.c_str(), dataSource);
    return false;
  }
  // A replay plays in a folder of its own: the player's is not touched.
  if (!replaying && (!std::filesystem::create_directories(dataDir, ec) && ec)) {
    std::fprintf(stderr, "lanehop: the data folder '%s'%s cannot be made: %s\n", dataDir.c_str(), dataSource,
                 ec.message().c_str());
    return false;
  }
  const std::pair<const char*, const std::string&> outputs[] = {
      {"--record", o.record}, {"--screenshot", o.screenshot}, {"--audio-out", o.audioOut}};
  for (const auto& [option, path] : outputs) {
    if (path.empty()) continue;
    if (const auto problem = engine::OutputPathProblem(path)) {
      std::fprintf(stderr, "lanehop: %s: %s; not writing there, nothing was run\n", option, problem->c_str());
      return false;
    }
  }
  return true;
}

// One game per data folder, or two would save over each other's scores. A
// folder that takes no lock file (read-only) is played from without saves.
bool TakeDataFolder(engine::DataFolderLock& lock, const std::filesystem::path& dataDir) {
  long holder = 0;
  std::string why;
  switch (lock.Take(dataDir, holder, why)) {
    case engine::DataFolderLock::Result::Taken:
      return true;
    case engine::DataFolderLock::Result::HeldByAnother:
      std::fprintf(stderr,
                   "lanehop: another lanehop%s is running on the data folder '%s'; one game at a time may use it "
                   "(close the other, or give this one --data-dir)\n",
                   holder > 0 ? fmt::format(" (process {})", holder).c_str() : "", dataDir.c_str());
      return false;
    case engine::DataFolderLock::Result::CannotLock:
      std::fprintf(stderr, "lanehop: the data folder '%s' cannot be written to (%s); nothing is saved this run\n",
                   dataDir.c_str(), why.c_str());
      return true;
  }
  return true;
}

// The online services, unless this run plays a replay (whose scores are not
// this player's): the server named by LANEHOP_SERVICES_URL, else by the
// "servicesUrl" preference. The run is recorded, for its replay goes with each score.
void ConnectOnlineServices(engine::World& world, const LaunchOptions& o, const std::string& scene, std::uint32_t seed,
                           ReplaySession& replay) {
  const char* env = std::getenv("LANEHOP_SERVICES_URL");
  const std::string url = env && *env ? std::string(env) : world.preferences.GetString("servicesUrl");
  if (url.empty() || replay.Replaying()) return;
  ReplayRecorder& recorder = replay.Record(world, o, scene, seed);
  world.GetSubsystem<engine::GameServices>().UseOnline(url, [&recorder] { return recorder.Replay().Serialize(); });
}

std::string SceneList(const engine::World& world) {
  std::string names;
  for (const auto& name : world.SceneNames()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
#ifdef __EMSCRIPTEN__
  GameRun& run = *new GameRun(options);  // the page's for good: see GameRun
#else
  auto owned = std::make_unique<GameRun>(options);
  GameRun& run = *owned;
#endif
  const LaunchOptions& o = run.options;
  ReplaySession& replay = run.replay;
  std::string replayError;
  if (!replay.Load(o, replayError)) {
    std::fprintf(stderr, "lanehop: %s\n", replayError.c_str());
    return 2;
  }
  const std::string device = replay.Device(o);
  const auto profile = FindDeviceProfile(device);
  if (!profile) {
    std::fprintf(stderr, "lanehop: unknown device '%s'\n", device.c_str());
    return 2;
  }
  const bool windowed = !o.headless && !o.Offscreen();
  if (windowed && !HasDisplay()) return NoDisplay("no display was found (DISPLAY and WAYLAND_DISPLAY are not set)");
  engine::WorldOptions wo;
  wo.dataDir = engine::ResolveDataDir(o.dataDir);
  if (!UsablePaths(o, wo.dataDir, !o.replay.empty())) return 2;
  engine::DataFolderLock lock;  // held to the end of the run
  if (o.replay.empty() && !TakeDataFolder(lock, wo.dataDir)) return 1;
  // The log opens first, so that what the preferences say on loading reaches it.
  wo.logFile = engine::ResolveStateDir() / "lanehop.log";
  // A headless run is reproducible by default; a played game varies unless seeded.
  wo.seed = o.seed.value_or(windowed ? static_cast<std::uint32_t>(WallClockMs()) : 0u);
  wo.clockEpochMs = windowed ? WallClockMs() : 0;
  if (!replay.AdjustWorldOptions(wo, replayError)) {
    std::fprintf(stderr, "lanehop: %s\n", replayError.c_str());
    return 1;
  }
  engine::World& world = run.world.emplace(wo);
  world.log.showDebug = o.verbose;
  ApplyDeviceProfile(*profile, world.screen);

  content::RegisterAll(world);
  const std::string scene = replay.Scene(ChooseScene(o, world));
  if (!world.HasScene(scene)) {
    std::fprintf(stderr, "lanehop: there is no scene named '%s'; the scenes are: %s\n", scene.c_str(),
                 SceneList(world).c_str());
    return 2;
  }
  LogStartup(world, o, scene, wo.seed, wo.logFile);
  auto& audio = world.GetSubsystem<engine::AudioEngine>();
  audio.KeepBanksIn(engine::ResolveCacheDir() / "banks");  // the synthesised music, built once per build
  // A played game sounds through the device (silent, with a log line, without one).
  audio.SetDeviceOutputMaker(&engine::MakeDeviceOutput);
  if (!audio.OpenOutput(o.audioOut, windowed) && !o.audioOut.empty()) {
    std::fprintf(stderr, "lanehop: cannot write the sound to '%s'\n", o.audioOut.c_str());
    return 1;
  }
  engine::Log::Info(std::string("Audio output: ") + audio.OutputName());
  replay.Attach(world, o, scene, wo.seed);
  ConnectOnlineServices(world, o, scene, wo.seed, replay);
  if (o.bot) world.GetSubsystem<content::AutoplayBot>().PlayEveryScene();
  world.OpenScene(scene);
  StartScriptedPresses(world, o.presses);
  int code = windowed        ? RunWindowed(run, *profile)
             : o.Offscreen() ? RunScreenshot(world, o, replay)
                             : RunHeadless(world, o, replay);
  if (!audio.CloseOutput() && !o.audioOut.empty()) {  // completes a WAV file
    std::fprintf(stderr, "lanehop: the sound could not be written to '%s'\n", o.audioOut.c_str());
    if (code == 0) code = 1;
  }
  if (!replay.Finish(replayError)) {
    std::fprintf(stderr, "lanehop: %s\n", replayError.c_str());
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace app
