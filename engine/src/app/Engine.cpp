/*
 * The calls through which a host drives the engine: start configures the shared singletons and
 * launches the application, and the others pass frames, input and background changes on to them.
 * They share g_started, so start has to come first; until then frames and events are dropped.
 */
#include "kvt/app/Engine.h"

#include "kvt/app/Application.h"
#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/TextureCache.h"
#include "kvt/time/Director.h"

namespace kvt {

namespace {
bool g_started = false;
}

bool Engine::start(const EngineConfig& config) {
  // A repeated call succeeds without applying its config.
  if (g_started) return true;
  Application* app = Application::getInstance();
  if (!app) {
    log("engine: no application to launch");
    return false;
  }
  Director* d = Director::getInstance();
  d->setWindowSize(config.window);
  FileUtils& files = FileUtils::getInstance();
  // An empty directory leaves the current setting in place.
  if (!config.assetDir.empty()) files.setResourceRoot(config.assetDir);
  if (!config.dataDir.empty()) files.setWritablePath(config.dataDir);
  // Looks the name up at each call, so later changes to the search settings count for textures and
  // audio alike.
  auto lookup = [](const std::string& name) { return FileUtils::getInstance().fullPathForFilename(name); };
  TextureCache::getInstance().setPathResolver(lookup);
  AudioEngine::getInstance().setPathResolver(lookup);
  // Set before the launch handler runs, so calls it makes back into Engine are not dropped.
  g_started = true;
  if (!app->applicationDidFinishLaunching()) {
    log("engine: the launch handler failed");
    return false;
  }
  return true;
}

bool Engine::isStarted() { return g_started; }

void Engine::frame() {
  if (g_started) Director::getInstance()->mainLoop();
}

void Engine::touch(TouchPhase phase, int id, float x, float yFromTop) {
  if (!g_started) return;
  Director* d = Director::getInstance();
  // Touches arrive measured from the top, while nodes count from the bottom: with height 600, 100
  // from the top becomes y = 500.
  const Vec2 p(x, d->getWinSize().height - yFromTop);
  EventDispatcher* e = d->getEventDispatcher();
  switch (phase) {
    case TouchPhase::Down: e->touchBegan(id, p); break;
    case TouchPhase::Move: e->touchMoved(id, p); break;
    case TouchPhase::Up: e->touchEnded(id, p); break;
    case TouchPhase::Cancel: e->touchCancelled(id, p); break;
  }
}

void Engine::backKey() {
  if (!g_started) return;
  EventDispatcher* e = Director::getInstance()->getEventDispatcher();
  // Sent as a press and release pair, so the key is not left held down.
  e->keyPressed(KeyCode::BACK);
  e->keyReleased(KeyCode::BACK);
}

void Engine::enterBackground() {
  if (g_started && Application::getInstance()) Application::getInstance()->applicationDidEnterBackground();
}

void Engine::enterForeground() {
  if (g_started && Application::getInstance()) Application::getInstance()->applicationWillEnterForeground();
}

}  // namespace kvt
