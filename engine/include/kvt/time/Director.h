#pragma once
// The one director: window, running scene and the frame loop.
//
// Time is simulated. step(dt) runs one frame; advance(seconds) runs whole
// frames of the animation interval (1/60 s by default). Inside one frame the
// work is always done in this order:
//   1. finished web replies are delivered (HttpClient callbacks);
//   2. timers run (Scheduler);
//   3. actions run (ActionManager);
//   4. the autorelease pool is drained.
// Touches and keys are not part of a frame: the host and the tests feed them to
// the EventDispatcher between frames, and they are handled at once.
// Drawing is on demand (the renderer and snapshot()), not part of step().
// While the frame loop is stopped (stopAnimation), step() does nothing and
// simulated time stands still.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvt/base/Geometry.h"

namespace kvt {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

// Surface attributes the launch handler asks for (recorded; the software
// renderer always draws RGBA8).
struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
  int multisamplingCount = 0;
};

class Director {
 public:
  static Director* getInstance();

  // Window size in pixels; no design resolution exists, so this is also the
  // visible size and world space.
  void setWindowSize(const Size& pixels);
  Size getWinSize() const { return _winSize; }
  Size getVisibleSize() const { return _winSize; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  // The part of the window not covered by notches or bars; the whole window
  // unless set.
  void setSafeAreaRect(const Rect& r) { _safeArea = r; _hasSafeArea = true; }
  Rect getSafeAreaRect() const;

  static void setGLContextAttrs(const GLContextAttrs& a);
  static GLContextAttrs getGLContextAttrs();
  GLView* getOpenGLView() const { return _glView; }
  void setOpenGLView(GLView* view);
  void setDisplayStats(bool on) { _displayStats = on; }
  bool isDisplayStats() const { return _displayStats; }

  // The scene lives until replaced or until end(); there is one at a time.
  void runWithScene(Scene* scene);
  Scene* getRunningScene() const { return _runningScene; }

  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return _interval; }
  void stopAnimation() { _animating = false; }
  void startAnimation() { _animating = true; }
  bool isAnimating() const { return _animating; }

  // One frame of dt seconds (the order is in the header comment).
  void step(double dt);
  // Whole frames covering `seconds` (rounded to the nearest frame count).
  void advance(double seconds);
  // One frame of the animation interval.
  void mainLoop() { step(_interval); }
  double getTotalTime() const { return _totalTime; }
  uint64_t getTotalFrames() const { return _frames; }

  // Draws the running scene at the window size (over opaque black) and writes
  // it as a PNG to `path`. False, with a log line, when there is no running
  // scene or the file cannot be written.
  bool snapshot(const std::string& path);

  // Drops cached data (textures and what else registered a purge hook).
  void purgeCachedData();
  void addPurgeHook(std::function<void()> hook) { _purgeHooks.push_back(std::move(hook)); }

  Scheduler* getScheduler() const { return _scheduler; }
  ActionManager* getActionManager() const { return _actionManager; }
  EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

  // Removes the running scene and every pending action, timer and listener;
  // the director is as new (the window size and hooks stay).
  void end();

 private:
  Director();

  Size _winSize{720, 1280};
  Rect _safeArea;
  bool _hasSafeArea = false;
  GLView* _glView = nullptr;
  bool _displayStats = false;
  Scene* _runningScene = nullptr;
  double _interval = 1.0 / 60.0;
  bool _animating = true;
  bool _inFrame = false;
  double _totalTime = 0;
  uint64_t _frames = 0;
  Scheduler* _scheduler;
  ActionManager* _actionManager;
  EventDispatcher* _eventDispatcher;
  std::vector<std::function<void()>> _purgeHooks;
};

}  // namespace kvt
