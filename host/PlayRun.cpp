#include "PlayRun.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <vector>

#include "LevelWatch.h"
#include "bot/BotRun.h"
#include "PromoPreview.h"
#include "KitStage.h"
#include "ViewOpener.h"
#include "java_part/SimulatedJava.h"
#include "kvt/net/HttpClient.h"
#include "promo/AppManager.h"
#include "promo_server/PromoServer.h"
#include "kvt/app/Engine.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "platform/LoadingView.h"
#include "progression/HomeView.h"
#include "progression/ZhangJieOpenView.h"
#include "progression/ZhangJieView.h"
#include "shell/ScreenManager.h"
#include "shell/AppDelegate.h"
#include "shell/EffectLayer.h"
#include "shell/GameRand.h"
#include "shell/MainLayer.h"
#include "shell/SUIView.h"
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

bool curtainUp() {
  for (kvt::Node* c : EffectLayer::getInstance()->getChildren())
    if (dynamic_cast<LoadingView*>(c)) return true;
  return false;
}

// Watches the screen (MainLayer's UI node) and the popups (UiLayer's
// children), prints a line for each new one and takes its picture once its
// opening animation is over.
class Observer {
 public:
  explicit Observer(std::string outDir, bool pictures = true) : _out(std::move(outDir)), _on(pictures) {}

  void look() {
    kvt::Node* screen = MainLayer::getInstance()->getUINode();
    if (screen && screen != _screen.get()) {
      _screen = screen;
      ++_screens;
      announce("screen", screen);
    }
    for (kvt::Node* c : UiLayer::getInstance()->getChildren()) see(c);
    // A few popups (an achievement's celebration) sit on EffectLayer.
    for (kvt::Node* c : EffectLayer::getInstance()->getChildren())
      if (dynamic_cast<SUIView*>(c)) see(c);
  }
  void see(kvt::Node* c) {
    // A popup built where a freed one lived has the same address: it is new
    // when the one seen there has gone.
    auto it = _seen.find(c);
    if (it != _seen.end() && !it->second.expired()) return;
    _seen[c] = kvt::WeakRef<kvt::Node>(c);
    ++_popups;
    announce("popup", c);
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
  void announce(const char* what, kvt::Node* n) {
    const std::string name = className(n);
    std::printf("%s: %s (at %.2f s)\n", what, name.c_str(), kvt::Director::getInstance()->getTotalTime());
    queue(what, name, n);
  }

 public:
  // A picture of the screen a little after a scripted tap on `n`.
  void tapped(const std::string& label, kvt::Node* n) { queue("tap", label, n); }

 private:
  void queue(const char* what, const std::string& name, kvt::Node* n) {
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
    if (!p->node || !_on) return;  // gone before its picture, or no pictures wanted
    if (kvt::Director::getInstance()->snapshot(p->path)) {
      ++_pictures;
      std::printf("picture: %s\n", p->path.c_str());
    }
  }

  std::string _out;
  bool _on;
  kvt::WeakRef<kvt::Node> _screen;
  std::map<const kvt::Node*, kvt::WeakRef<kvt::Node>> _seen;
  std::vector<std::shared_ptr<Pending>> _pending;
  int _screens = 0, _popups = 0, _pictures = 0, _counter = 0;
};

// The config's scripted taps (see SimulatedJava.h), made one after the other
// through the event dispatcher as a finger's would, at the centre of the node.
class TapScript {
 public:
  TapScript(std::vector<ScriptedTap> taps, Observer& observer) : _taps(std::move(taps)), _observer(observer) {}

  void look() {
    if (_next >= _taps.size()) return;
    const ScriptedTap& t = _taps[_next];
    const double now = kvt::Director::getInstance()->getTotalTime();
    kvt::Node* n = resolve(t.node);
    if (!t.whenShown) {
      if (now + 1e-9 < t.at) return;
      if (n) tap(t, n, now);
      else std::printf("tap: %s is not there (at %.2f s); skipped\n", t.node.c_str(), now);
      ++_next;
      return;
    }
    if (!n || !shown(n) || curtainUp()) {
      _shownSince = -1;
      return;
    }
    if (_shownSince < 0) _shownSince = now;
    if (now - _shownSince + 1e-9 < t.after) return;
    tap(t, n, now);
    _shownSince = -1;
    ++_next;
  }
  size_t made() const { return _made; }

 private:
  void tap(const ScriptedTap& t, kvt::Node* n, double now) {
    const kvt::Size size = n->getContentSize();
    const kvt::Vec2 at = n->convertToWorldSpace(kvt::Vec2(size.width / 2, size.height / 2));
    std::printf("tap: %s at (%.0f, %.0f) (at %.2f s)\n", t.node.c_str(), at.x, at.y, now);
    kvt::EventDispatcher* d = kvt::Director::getInstance()->getEventDispatcher();
    d->touchBegan(kTouchId, at);
    d->touchEnded(kTouchId, at);
    ++_made;
    const size_t slash = t.node.rfind('/');
    _observer.tapped(slash == std::string::npos ? t.node : t.node.substr(slash + 1),
                     MainLayer::getInstance()->getUINode());
  }
  static bool shown(kvt::Node* n) {
    if (!n->isRunning() || n->getDisplayedOpacity() == 0) return false;
    for (kvt::Node* p = n; p; p = p->getParent())
      if (!p->isVisible()) return false;
    return true;
  }
  static kvt::Node* resolve(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
      const size_t slash = path.find('/', from);
      parts.push_back(path.substr(from, slash - from));
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    kvt::Node* root = nullptr;
    if (parts[0] == "screen") root = MainLayer::getInstance()->getUINode();
    else if (parts[0] == "popup") root = UiLayer::getInstance();
    else if (parts[0] == "effect") root = EffectLayer::getInstance();
    else if (parts[0] == "scene") root = kvt::Director::getInstance()->getRunningScene();
    return root ? follow(root, parts, 1) : nullptr;
  }
  static kvt::Node* follow(kvt::Node* n, const std::vector<std::string>& parts, size_t i) {
    if (i == parts.size()) return n;
    if (const size_t hash = parts[i].find('#'); hash != std::string::npos && parts[i] != "*") {
      // "name#tag": the first child with both, for children that share a name.
      const std::string name = parts[i].substr(0, hash);
      const int tag = std::atoi(parts[i].c_str() + hash + 1);
      for (kvt::Node* c : n->getChildren())
        if (c->getName() == name && c->getTag() == tag) return follow(c, parts, i + 1);
      return nullptr;
    }
    if (parts[i] != "*") {
      kvt::Node* c = n->getChildByName(parts[i]);
      return c ? follow(c, parts, i + 1) : nullptr;
    }
    const std::vector<kvt::Node*>& kids = n->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (kvt::Node* found = follow(*it, parts, i + 1)) return found;
    return nullptr;
  }

  static constexpr int kTouchId = 1;
  std::vector<ScriptedTap> _taps;
  Observer& _observer;
  size_t _next = 0;
  size_t _made = 0;
  double _shownSince = -1;
};

// Prints the Java calls made since the last look, once a frame: the bridge
// hands each call over as it is made (from any thread), so nothing is copied
// but the new lines.
class CallPrinter {
 public:
  explicit CallPrinter(std::shared_ptr<kvt::InProcessJava> bridge) : _bridge(std::move(bridge)) {
    // The start-up's calls came before the listener; they go first (a call
    // on another thread meanwhile waits for the lock).
    std::lock_guard<std::mutex> lock(_mutex);
    const std::vector<kvt::JavaCall> before = _bridge->setCallListener([this](const kvt::JavaCall& c) {
      std::lock_guard<std::mutex> lock(_mutex);
      add(c);
    });
    for (const kvt::JavaCall& c : before) add(c);
  }
  ~CallPrinter() { _bridge->setCallListener(nullptr); }
  CallPrinter(const CallPrinter&) = delete;
  CallPrinter& operator=(const CallPrinter&) = delete;

  void look() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_pending.empty()) return;
    std::fwrite(_pending.data(), 1, _pending.size(), stdout);
    _pending.clear();  // keeps its room for the next frame's lines
    _printed = _made;
  }
  size_t count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _printed;
  }

 private:
  // With _mutex held. As printf's %s would, a text ends at a NUL.
  void add(const kvt::JavaCall& c) {
    _pending += "java: ";
    _pending += c.method.c_str();
    if (c.argument) {
      _pending += "(\"";
      _pending += c.argument->c_str();
      _pending += "\")";
    } else {
      _pending += "()";
    }
    if (!c.found) _pending += " [missing]";
    _pending += '\n';
    ++_made;
  }

  std::shared_ptr<kvt::InProcessJava> _bridge;
  mutable std::mutex _mutex;
  std::string _pending;
  size_t _made = 0, _printed = 0;
};

// --scene chapter: 2.5 s after the title screen shows, the switch its
// start button makes; a second after the chapter screen is up, a tap on its
// book's "open" button (through the touch path, when the book shows) and a picture
// of the pages a second later.
class ChapterShortcut {
 public:
  // `shoot(path)` takes the pages' picture; empty: none.
  ChapterShortcut(std::string outDir, std::function<bool(const std::string&)> shoot)
      : _out(std::move(outDir)), _shoot(std::move(shoot)) {}
  void look() {
    const double now = kvt::Director::getInstance()->getTotalTime();
    kvt::Node* screen = MainLayer::getInstance()->getUINode();
    if (_step == 0 && dynamic_cast<HomeView*>(screen)) {
      _step = 1;
      _at = now + 2.5;  // the title's curtain has gone and its picture is taken
    } else if (_step == 1 && now >= _at) {
      _step = 2;
      std::printf("scene: chapter (at %.2f s)\n", now);
      ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
    } else if (_step == 2 && dynamic_cast<ZhangJieView*>(screen) && !curtainUp()) {
      _step = 3;
      _at = now + 1.0;  // the screen's own picture first
    } else if (_step == 3 && now >= _at) {
      _step = 4;
      _at = now + 1.0;
      auto* chapter = static_cast<ZhangJieView*>(screen);
      kvt::Node* open = chapter->openView && chapter->openView->isVisible() && chapter->openView->getUINode()
                            ? chapter->openView->getUINode()->getChildByName("open")
                            : nullptr;
      if (open) {
        const kvt::Size s = open->getContentSize();
        const kvt::Vec2 at = open->convertToWorldSpace(kvt::Vec2(s.width / 2, s.height / 2));
        kvt::EventDispatcher* d = kvt::Director::getInstance()->getEventDispatcher();
        d->touchBegan(1, at);
        d->touchEnded(1, at);
        std::printf("tap: open (at %.2f s)\n", now);
      }
    } else if (_step == 4 && now >= _at) {
      _step = 5;
      const std::string path = _out + "/chapter-pages.png";
      if (_shoot && _shoot(path)) std::printf("picture: %s\n", path.c_str());
    }
  }

 private:
  static bool curtainUp() {
    for (kvt::Node* c : EffectLayer::getInstance()->getChildren())
      if (dynamic_cast<LoadingView*>(c)) return true;
    return false;
  }
  std::string _out;
  std::function<bool(const std::string&)> _shoot;
  int _step = 0;
  double _at = 0;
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
  if (o.level > 0) {
    // A level is entered as a returning player who has agreed to the terms
    // and finished the tutorial would enter it, unless the config says else.
    config.boolSettings.emplace("yinsi_agree", true);
    config.intSettings.emplace("xinshou", 30);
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

  // The launch handler seeds rand with the time, and its first draws (the
  // first task set) come before it returns; the game draws through
  // gameRand(), so a generator of our own, in place before start, makes the
  // whole run follow --seed.
  auto rng = std::make_shared<std::minstd_rand>(o.seed);
  GameRand::setSource([rng] { return static_cast<int>((*rng)() % (static_cast<unsigned>(RAND_MAX) + 1u)); });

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
  // The publisher's web service: the one given, else a local one on loopback.
  host::PromoServer promoServer;
  std::string promoHost = !o.promoHost.empty() ? o.promoHost : config.promoHost.value_or("");
  if (promoHost.empty() && o.promoServer) {
    std::string error;
    if (promoServer.start(assetDir + "/promo_server", error)) {
      promoHost = promoServer.baseUrl();
      std::printf("promo server: %s\n", promoHost.c_str());
    } else {
      std::printf("promo server: not started: %s\n", error.c_str());
    }
  }
  if (!promoHost.empty()) AppManager::getInstance()->setServiceHost(promoHost);
  kvt::Director* d = kvt::Director::getInstance();
  // Every picture of the run goes through this; empty under --no-pictures.
  std::function<bool(const std::string&)> shoot;
  if (o.pictures) shoot = [d](const std::string& p) { return d->snapshot(p); };
  std::unique_ptr<PromoPreview> preview;
  if (o.showPromo) preview = std::make_unique<PromoPreview>(outDir, shoot);
  java.afterStart();
  if (!config.kitStages.empty() && !scheduleKitStages(config.kitStages)) return 2;

  Observer observer(outDir, o.pictures);
  TapScript taps(config.taps, observer);
  CallPrinter calls(java.bridge());
  const auto frames = static_cast<long long>(o.seconds / d->getAnimationInterval() + 0.5);
  const auto frameTime = std::chrono::duration<double>(d->getAnimationInterval());
  ChapterShortcut chapter(outDir, shoot);
  ViewOpener opener(config.opens, outDir, shoot);
  const bool toChapter = o.scene == "chapter";
  std::unique_ptr<LevelWatch> levelWatch;
  if (o.level > 0) levelWatch = std::make_unique<LevelWatch>(o.level, outDir, shoot);
  std::unique_ptr<BotRun> bot;
  if (o.bot) bot = std::make_unique<BotRun>(o.botFrom, o.botTo, outDir, shoot);
  calls.look();
  observer.look();
  // Frames whose work (the wait for web replies not counted) passed the
  // 60 Hz budget, for the benches.
  long long overBudget = 0;
  double longestMs = 0;
  for (long long i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    kvt::Engine::frame();
    calls.look();
    observer.look();
    taps.look();
    if (toChapter) chapter.look();
    if (levelWatch) levelWatch->look();
    if (preview) preview->look();
    opener.look();
    bool botDone = false;
    if (bot) {
      bot->look();
      botDone = bot->done();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (ms > 1000.0 / 60) ++overBudget;
    longestMs = std::max(longestMs, ms);
    if (botDone) break;
    if (o.realtime) std::this_thread::sleep_until(t0 + frameTime);
    // Web replies come on wall time: while some are on their way, a frame
    // waits for the next one (1 ms at most), so a fast run still sees its
    // icons arrive, and goes on as soon as it is there.
    else if (kvt::HttpClient::getInstance().pendingCount() > 0)
      kvt::HttpClient::getInstance().waitForReply(std::chrono::milliseconds(1));
  }
  observer.finish();
  preview.reset();
  kvt::HttpClient::getInstance().shutdown();
  promoServer.stop();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (bot) bot->summary(wall);
  std::printf(
      "summary: simulated %.1f s in %llu frames, wall %.2f s, screens %d, popups %d, java calls %zu, taps %zu, "
      "pictures %d\n",
      d->getTotalTime(), static_cast<unsigned long long>(d->getTotalFrames()), wall, observer.screens(),
      observer.popups(), calls.count(), taps.made(), observer.pictures());
  std::printf("frames: %lld over 16.67 ms, longest %.1f ms\n", overBudget, longestMs);
  std::fflush(stdout);
  return 0;
}

}  // namespace host
