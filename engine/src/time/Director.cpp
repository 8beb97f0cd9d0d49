/*
 * Holds the scheduler, the action manager and the event dispatcher and drives them one frame at a
 * time. A step hands out HTTP responses, runs timers, then actions, and last drains the
 * autorelease pool. Frame time comes from the caller, through step or advance. The director keeps
 * a reference on the running scene and on the view.
 */
#include "kvt/time/Director.h"

#include <cmath>

#include "kvt/action/ActionManager.h"
#include "kvt/app/GLView.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/net/HttpClient.h"
#include "kvt/render/Image.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/TextureCache.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Scheduler.h"

namespace kvt {

namespace {
GLContextAttrs& contextAttrs() {
  static GLContextAttrs a;
  return a;
}
}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes released during process exit still reach it.
  static Director* d = new Director();
  return d;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()), _eventDispatcher(new EventDispatcher()) {}

void Director::setWindowSize(const Size& pixels) {
  _winSize = pixels;
  if (_glView) _glView->setFrameSize(pixels);
}

Rect Director::getSafeAreaRect() const {
  return _hasSafeArea ? _safeArea : Rect(0, 0, _winSize.width, _winSize.height);
}

void Director::setGLContextAttrs(const GLContextAttrs& a) { contextAttrs() = a; }
GLContextAttrs Director::getGLContextAttrs() { return contextAttrs(); }

void Director::setOpenGLView(GLView* view) {
  // Retaining first keeps the view alive when the old and the new one are the same.
  if (view) view->retain();
  if (_glView) _glView->release();
  _glView = view;
  if (_glView) _glView->setFrameSize(_winSize);
}

void Director::runWithScene(Scene* scene) {
  if (scene == _runningScene) return;
  if (scene) scene->retain();
  Scene* old = _runningScene;
  // Set before the old scene exits, so its hooks already see the new one as running. Passing null
  // ends the current scene without starting another.
  _runningScene = scene;
  if (old) {
    old->onExit();
    old->cleanup();
    old->release();
  }
  if (_runningScene) _runningScene->onEnter();
}

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) _interval = seconds;
}

void Director::step(double dt) {
  // A step asked for from inside a frame is dropped, not queued. A dt of 0 still counts as a
  // frame.
  if (!_animating || _inFrame || dt < 0) return;
  _inFrame = true;
  HttpClient::getInstance().dispatchResponses();
  _scheduler->update(dt);
  _actionManager->update(dt);
  _totalTime += dt;
  ++_frames;
  AutoreleasePool::getInstance().drain();
  _inFrame = false;
}

void Director::advance(double seconds) {
  if (seconds <= 0) return;
  // Rounds to whole frames: at an interval of 1/60, 0.1 seconds gives 6 steps, and less than half
  // an interval gives none.
  const auto frames = static_cast<long long>(std::llround(seconds / _interval));
  for (long long i = 0; i < frames; ++i) step(_interval);
}

bool Director::snapshot(const std::string& path) {
  if (!_runningScene) {
    log("snapshot: no running scene to draw into %s", path.c_str());
    return false;
  }
  // Owned here rather than autoreleased: a host that snapshots between frames
  // must not pile frames up in the pool.
  Image frame;
  const int w = static_cast<int>(std::lround(_winSize.width)), h = static_cast<int>(std::lround(_winSize.height));
  if (!frame.initWithRawData(w, h, nullptr) || !Renderer::render(_runningScene, &frame)) {
    log("snapshot: cannot draw a %d x %d frame for %s", w, h, path.c_str());
    return false;
  }
  return frame.saveToFile(path);
}

void Director::purgeCachedData() {
  TextureCache::getInstance().removeAllTextures();
  Renderer::purgeCachedData();
  for (auto& hook : _purgeHooks) hook();
}

void Director::end() {
  // The scene goes first, while its exit and cleanup hooks still find their work in the managers.
  // Window size, view and interval are kept.
  runWithScene(nullptr);
  _actionManager->removeAllActions();
  _scheduler->unscheduleAll();
  _eventDispatcher->removeAllEventListeners();
  AutoreleasePool::getInstance().drain();
  _totalTime = 0;
  _frames = 0;
  _animating = true;
  _hasSafeArea = false;
}

}  // namespace kvt
