#pragma once
// Boots the engine and the game the way a platform does (Engine::start with
// an AppDelegate), on the simulated clock, with:
//  - the content pack as the resource root (KVT_ASSET_DIR);
//  - an in-process Java part, set as the current bridge, that records every
//    call; a method nobody registered is missing (the game skips it);
//  - gameRand() drawing from a seeded generator of its own;
//  - a fresh temporary data folder holding the settings store; keys stored
//    before boot() are what the game finds at launch.
// One harness per test (each test runs in its own process).
//
// Touches go through the EventDispatcher as a finger's would, at world
// positions (window pixels, y up). A node's window position is the centre of
// its content box.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kvt/base/Geometry.h"
#include "kvt/java/InProcessJava.h"

namespace kvt {
class Node;
class Scene;
}  // namespace kvt
class AppDelegate;

namespace kvt_test {

struct BootOptions {
  kvt::Size window{720, 1280};
};

class GameHarness {
 public:
  static constexpr const char* kHelper = "org/kelvatrope/lib/KelvatropeHelper";

  GameHarness();
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // --- before boot ----------------------------------------------------------
  void storeBool(const std::string& key, bool value);
  void storeInt(const std::string& key, int32_t value);
  // The Java part answers these (a void method does nothing more than being
  // there unless given a handler); unregistered ones stay missing.
  void answerVoid(const std::string& method, std::function<void()> handler = {});
  void answerString(const std::string& method, std::function<std::optional<std::string>()> handler);
  void answerString(const std::string& method, const std::string& value);
  // gameRand() from a generator seeded with `seed` (the default seed is 1).
  void seedRand(unsigned seed);

  // --- boot -----------------------------------------------------------------
  bool boot(const BootOptions& options = {});
  AppDelegate& app() { return *_app; }

  // --- time -----------------------------------------------------------------
  void frames(int count);
  // Whole frames covering `seconds` (rounded to the nearest frame).
  void advance(double seconds);

  // --- input ----------------------------------------------------------------
  void touchDown(int id, const kvt::Vec2& world);
  void touchMove(int id, const kvt::Vec2& world);
  void touchUp(int id, const kvt::Vec2& world);
  void tap(const kvt::Vec2& world, int id = 1);
  // False (and nothing touched) when the node is null.
  bool tap(kvt::Node* node, int id = 1);
  // Down at `from`, `steps` moves with a frame after each, up at `to`.
  void drag(const kvt::Vec2& from, const kvt::Vec2& to, int steps = 5, int id = 1);
  // From the node's window position; false when the node is null.
  bool drag(kvt::Node* from, const kvt::Vec2& to, int steps = 5, int id = 1);
  static kvt::Vec2 windowPosition(const kvt::Node* node);

  // --- lookups --------------------------------------------------------------
  // Follows direct-child names: find(ui, "bg/kuang_root"). Null when a step
  // is missing or root is null.
  static kvt::Node* find(kvt::Node* root, const std::string& path);
  // MainLayer's UI node, then the path ("" gives the UI node itself).
  static kvt::Node* findInScreen(const std::string& path);
  static kvt::Scene* scene();

  // --- the Java part --------------------------------------------------------
  kvt::InProcessJava& java() { return *_java; }
  // Calls of one method on the helper class, found or not.
  size_t callCount(const std::string& method) const;

  const std::string& dataDir() const { return _dataDir; }

 private:
  void openSettings();

  std::shared_ptr<kvt::InProcessJava> _java;
  std::unique_ptr<AppDelegate> _app;
  std::string _dataDir;
  bool _settingsOpen = false;
};

}  // namespace kvt_test
