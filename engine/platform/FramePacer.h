#pragma once
// How long to wait before the next frame, so that the frame rate holds its cap
// whether or not vertical sync is on. Some drivers accept a swap interval and
// then do not wait (virtual X servers, software GL): the pacer watches the
// frame times for the whole run and, if the swap does not pace, sleeps
// instead. Pure arithmetic on a clock the caller reads: tested without a window.
namespace engine {

struct PacingSettings {
  int targetFrameRate = -1;   // -1: the display's refresh rate
  int vSyncCount = 1;         // 0: no vertical sync
  double refreshRate = 60.0;  // of the display, Hz (0 or less: unknown, 60 is used)
  bool vSyncActive = false;   // the driver accepted the swap interval
};

class FramePacer {
 public:
  // Seconds between frames that the cap allows; 0 when the swap paces.
  static double Interval(const PacingSettings& s);
  // Called once a frame, after the swap, at `now` (seconds of a steady clock):
  // seconds to sleep before the next frame may begin. Deadlines advance by whole
  // intervals so that the average holds; after a stall the schedule restarts
  // instead of racing to catch up.
  double WaitBeforeNextFrame(double now, PacingSettings s);
  // True once the swap was seen not to wait although vertical sync was accepted:
  // the mean frame time of some run of kProbeFrames frames fell well below
  // the refresh interval. It then stays true (the pacer's own sleeps would
  // hide a swap that began to wait again).
  bool SwapIgnoresVSync() const { return swapIgnoresVSync_; }

 private:
  static constexpr int kProbeFrames = 30;
  void ProbeSwap(double now, const PacingSettings& s);

  double next_ = -1.0;
  double probeStart_ = -1.0;
  int probeFrames_ = 0;
  bool swapIgnoresVSync_ = false;
};

}  // namespace engine
