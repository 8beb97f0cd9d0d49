/*
 * Sets up everything the game needs around it, starts it, and then drives it by hand from a test.
 * The constructor installs the Java part and the random source, so that they are in place before
 * boot() starts the engine; keys stored earlier go into the same settings store that the game then
 * reads. After that, time moves only when a test asks for frames, and touches are passed straight
 * to the dispatcher. The director, settings, bridge and random source are shared by the whole
 * process, and the destructor lets go of the last three.
 */
#include "support/game/GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "kvt/app/Engine.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "shell/AppDelegate.h"
#include "shell/GameRand.h"
#include "shell/MainLayer.h"

using namespace kvt;

namespace kvt_test {

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

GameHarness::GameHarness() : _java(std::make_shared<InProcessJava>()), _app(std::make_unique<AppDelegate>()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kvt-game-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so the folder's real name is known only after it
  // succeeds.
  if (mkdtemp(pattern.data())) _dataDir = pattern;
  JavaBridge::setCurrent(_java);
  seedRand(1);
}

// The settings are closed before their folder is deleted. Removal uses the error_code overload,
// because an exception must not leave a destructor.
GameHarness::~GameHarness() {
  GameRand::resetSource();
  JavaBridge::setCurrent(nullptr);
  Settings::getInstance().close();
  if (!_dataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
}

// The flag makes repeated calls harmless: however many keys are stored before boot(), the store is
// opened once.
void GameHarness::openSettings() {
  if (_settingsOpen) return;
  Settings::getInstance().open(_dataDir + "/" + Settings::kDefaultFileName);
  _settingsOpen = true;
}

void GameHarness::storeBool(const std::string& key, bool value) {
  openSettings();
  Settings::getInstance().setBoolForKey(key, value);
}

void GameHarness::storeInt(const std::string& key, int32_t value) {
  openSettings();
  Settings::getInstance().setIntegerForKey(key, value);
}

void GameHarness::answerVoid(const std::string& method, std::function<void()> handler) {
  // Calling an empty std::function throws, so a missing handler is replaced by one that does
  // nothing.
  if (!handler) handler = [] {};
  _java->registerVoid(kHelper, method, "()V", std::move(handler));
}

void GameHarness::answerString(const std::string& method, std::function<std::optional<std::string>()> handler) {
  _java->registerString(kHelper, method, "()Ljava/lang/String;", std::move(handler));
}

void GameHarness::answerString(const std::string& method, const std::string& value) {
  answerString(method, [value]() -> std::optional<std::string> { return value; });
}

// The generator is held by a shared_ptr so that copies of the lambda continue one sequence. The
// sum RAND_MAX + 1 is unsigned because it can overflow an int. With seed 1 and a RAND_MAX of
// 2147483647, the first number is 48271.
void GameHarness::seedRand(unsigned seed) {
  auto engine = std::make_shared<std::minstd_rand>(seed);
  GameRand::setSource([engine] { return static_cast<int>((*engine)() % (static_cast<unsigned>(RAND_MAX) + 1u)); });
}

bool GameHarness::boot(const BootOptions& options) {
  openSettings();
  EngineConfig config;
  config.window = options.window;
  config.assetDir = KVT_ASSET_DIR;
  config.dataDir = _dataDir;
  return Engine::start(config);
}

void GameHarness::frames(int count) {
  for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop();
}

void GameHarness::advance(double seconds) { Director::getInstance()->advance(seconds); }

void GameHarness::touchDown(int id, const Vec2& p) { dispatcher()->touchBegan(id, p); }
void GameHarness::touchMove(int id, const Vec2& p) { dispatcher()->touchMoved(id, p); }
void GameHarness::touchUp(int id, const Vec2& p) { dispatcher()->touchEnded(id, p); }

void GameHarness::tap(const Vec2& p, int id) {
  touchDown(id, p);
  touchUp(id, p);
}

bool GameHarness::tap(Node* node, int id) {
  if (!node) return false;
  tap(windowPosition(node), id);
  return true;
}

// With 5 steps from x = 0 to x = 100 the moves land on 20, 40, 60, 80 and 100, each followed by a
// frame. With 0 steps the loop is skipped, so nothing is divided by zero and only the down and up
// remain.
void GameHarness::drag(const Vec2& from, const Vec2& to, int steps, int id) {
  touchDown(id, from);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touchMove(id, from + (to - from) * t);
    frames(1);
  }
  touchUp(id, to);
}

bool GameHarness::drag(Node* from, const Vec2& to, int steps, int id) {
  if (!from) return false;
  // The start is worked out once, before the touch, so a node that follows the finger doesn't
  // shift the path.
  drag(windowPosition(from), to, steps, id);
  return true;
}

Vec2 GameHarness::windowPosition(const Node* node) {
  const Size s = node->getContentSize();
  return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

Node* GameHarness::find(Node* root, const std::string& path) {
  Node* n = root;
  std::stringstream parts(path);
  std::string name;
  // Empty parts are skipped: "a//b" finds the same node as "a/b", and "" returns the root itself.
  while (n && std::getline(parts, name, '/'))
    if (!name.empty()) n = n->getChildByName(name);
  return n;
}

Node* GameHarness::findInScreen(const std::string& path) { return find(MainLayer::getInstance()->getUINode(), path); }

Scene* GameHarness::scene() { return Director::getInstance()->getRunningScene(); }

size_t GameHarness::callCount(const std::string& method) const {
  size_t n = 0;
  // The lookup goes by method name alone, so calls to a method of that name on other classes are
  // filtered out here.
  for (const JavaCall& c : _java->callsTo(method))
    if (c.cls == kHelper) ++n;
  return n;
}

}  // namespace kvt_test
