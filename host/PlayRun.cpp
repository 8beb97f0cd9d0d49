#include "PlayRun.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <vector>

#include "KitStage.h"
#include "java_part/SimulatedJava.h"
#include "kvt/app/Engine.h"
#include "kvt/base/Log.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "platform/LoadingView.h"
#include "shell/AppDelegate.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"

namespace host {

namespace {

std::string className(const kvt::Node* n) {
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : typeid(*n).name();
  std::free(d);
  if (auto p = s.rfind("::"); p != std::string::npos) s = s.substr(p + 2);
  return s;
}

// Watches the screen (MainLayer's UI node) and the popups (UiLayer's
// children), prints a line for each new one and takes its picture once its
// opening animation is over.
class Observer {
 public:
  explicit Observer(std::string outDir) : _out(std::move(outDir)) {}

  void look() {
    kvt::Node* screen = MainLayer::getInstance()->getUINode();
    if (screen && screen != _screen.get()) {
      _screen = screen;
      ++_screens;
      announce("screen", screen);
    }
    for (kvt::Node* c : UiLayer::getInstance()->getChildren()) {
      if (_seen.count(c)) continue;
      _seen.insert(c);
      _seenRefs.emplace_back(c);
      ++_popups;
      announce("popup", c);
    }
  }
  void finish() {
    // Pictures still waiting for their moment are taken now.
    for (auto& p : _pending) shoot(p);
    _pending.clear();
    kvt::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
  }
  int screens() const { return _screens; }
  int popups() const { return _popups; }
  int pictures() const { return _pictures; }

 private:
  struct Pending {
    kvt::WeakRef<kvt::Node> node;
    std::string path;
    bool done = false;
    int waits = 0;
  };
  static bool curtainUp() {
    for (kvt::Node* c : EffectLayer::getInstance()->getChildren())
      if (dynamic_cast<LoadingView*>(c)) return true;
    return false;
  }
  void announce(const char* what, kvt::Node* n) {
    const std::string name = className(n);
    std::printf("%s: %s (at %.2f s)\n", what, name.c_str(), kvt::Director::getInstance()->getTotalTime());
    char file[64];
    std::snprintf(file, sizeof file, "%03d-%s-", ++_counter, what);
    auto p = std::make_shared<Pending>();
    p->node = n;
    p->path = _out + "/" + file + name + ".png";
    _pending.push_back(p);
    // Popups scale in over 0.5 s; wait a little longer than that.
    later(p, 0.6f);
  }
  void later(const std::shared_ptr<Pending>& p, float seconds) {
    kvt::Director::getInstance()->getScheduler()->schedule([this, p](float) { settle(p); }, this, 0, 0, seconds, false,
                                                           "shot" + std::to_string(_counter) + "." + std::to_string(p->waits));
  }
  // A screen built under the loading curtain is pictured once the curtain has
  // gone (within a few seconds), so the picture shows the screen.
  void settle(const std::shared_ptr<Pending>& p) {
    if (!p->done && curtainUp() && p->waits < 20) {
      ++p->waits;
      later(p, 0.25f);
      return;
    }
    shoot(p);
  }
  void shoot(const std::shared_ptr<Pending>& p) {
    if (p->done) return;
    p->done = true;
    if (!p->node) return;  // gone before its picture
    if (kvt::Director::getInstance()->snapshot(p->path)) {
      ++_pictures;
      std::printf("picture: %s\n", p->path.c_str());
    }
  }

  std::string _out;
  kvt::WeakRef<kvt::Node> _screen;
  std::set<const kvt::Node*> _seen;
  std::vector<kvt::WeakRef<kvt::Node>> _seenRefs;
  std::vector<std::shared_ptr<Pending>> _pending;
  int _screens = 0, _popups = 0, _pictures = 0, _counter = 0;
};

// Prints the Java calls made since the last look.
class CallPrinter {
 public:
  explicit CallPrinter(std::shared_ptr<kvt::InProcessJava> bridge) : _bridge(std::move(bridge)) {}
  void look() {
    const auto calls = _bridge->calls();
    for (; _printed < calls.size(); ++_printed) {
      const kvt::JavaCall& c = calls[_printed];
      const std::string args = c.argument ? "(\"" + *c.argument + "\")" : "()";
      std::printf("java: %s%s%s\n", c.method.c_str(), args.c_str(), c.found ? "" : " [missing]");
    }
  }
  size_t count() const { return _printed; }

 private:
  std::shared_ptr<kvt::InProcessJava> _bridge;
  size_t _printed = 0;
};

}  // namespace

int play(const PlayOptions& o) {
  namespace fs = std::filesystem;
  SimulatedConfig config = defaultConfig();
  if (!o.configFile.empty()) {
    std::ifstream in(o.configFile);
    if (!in) {
      std::fprintf(stderr, "play: cannot read config %s\n", o.configFile.c_str());
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!mergeConfig(ss.str(), config, error)) {
      std::fprintf(stderr, "play: config %s: %s\n", o.configFile.c_str(), error.c_str());
      return 2;
    }
  }
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  fs::create_directories(o.dataDir, ec);
  const std::string dataDir = fs::absolute(o.dataDir).string();
  const std::string outDir = fs::absolute(o.outDir).string();
  const std::string assetDir = o.assetDir.empty() ? std::string(KVT_ASSET_DIR) : fs::absolute(o.assetDir).string();

  kvt::setLogSink([](const std::string& line) { std::printf("log: %s\n", line.c_str()); });
  kvt::Settings& settings = kvt::Settings::getInstance();
  settings.open(dataDir + "/settings.db");
  for (const auto& [k, v] : config.boolSettings) settings.setBoolForKey(k, v);
  for (const auto& [k, v] : config.intSettings) settings.setIntegerForKey(k, v);

  SimulatedJava java(config);
  java.install();
  std::printf("start: window %gx%g, seed %u, data %s, out %s\n", o.window.width, o.window.height, o.seed,
              dataDir.c_str(), outDir.c_str());

  const auto wallStart = std::chrono::steady_clock::now();
  AppDelegate app;
  kvt::EngineConfig ec2;
  ec2.window = o.window;
  ec2.assetDir = assetDir;
  ec2.dataDir = dataDir;
  if (!kvt::Engine::start(ec2)) {
    std::fprintf(stderr, "play: the game did not start\n");
    return 1;
  }
  // The launch handler seeds rand with the time; a run is reproducible from --seed.
  std::srand(o.seed);
  java.afterStart();
  if (!config.kitStages.empty() && !scheduleKitStages(config.kitStages)) return 2;

  Observer observer(outDir);
  CallPrinter calls(java.bridge());
  kvt::Director* d = kvt::Director::getInstance();
  const auto frames = static_cast<long long>(o.seconds / d->getAnimationInterval() + 0.5);
  const auto frameTime = std::chrono::duration<double>(d->getAnimationInterval());
  calls.look();
  observer.look();
  for (long long i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    kvt::Engine::frame();
    calls.look();
    observer.look();
    if (o.realtime) std::this_thread::sleep_until(t0 + frameTime);
  }
  observer.finish();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("summary: simulated %.1f s in %llu frames, wall %.2f s, screens %d, popups %d, java calls %zu, pictures %d\n",
              d->getTotalTime(), static_cast<unsigned long long>(d->getTotalFrames()), wall, observer.screens(),
              observer.popups(), calls.count(), observer.pictures());
  std::fflush(stdout);
  return 0;
}

}  // namespace host
