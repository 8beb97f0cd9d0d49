/*
 * Plays the game with random input and judges what is left at the end. monkey() starts the engine
 * with the simulated Java part and a local web service, then feeds it touches, back keys, pauses,
 * Java callbacks and service faults, with frames in between. After the loop it checks that a
 * scene, a screen and moving frames remain, closes everything that uses the settings, and passes
 * the store to checkStore(). That function reads the database directly, compares it with a table
 * of what the game may save, and reads it again through the engine. Problems are gathered as lines
 * of text, and any such line makes the run fail.
 */
#include "monkey/Monkey.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "bot/Bot.h"
#include "java_part/SimulatedJava.h"
#include "kvt/app/Engine.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/io/Settings.h"
#include "kvt/net/HttpClient.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "level/ChengGongView.h"
#include "level/GuanKaView.h"
#include "level/ShiBaiView.h"
#include "progression/PiFuManager.h"
#include "progression/ShengJiManager.h"
#include "promo/AppManager.h"
#include "promo_server/PromoServer.h"
#include "shell/AppDelegate.h"
#include "shell/GameRand.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"

namespace host {

namespace {

// --- the saved-state table ------------------------------------------------

struct KeyRule {
  // For a bool key the other fields are not looked at. For an int key a non-empty `only` takes the
  // place of lo and hi, which are both inclusive.
  bool isBool = false;
  long long lo = 0, hi = 0;  // ints only
  std::set<int> only;        // ints only: when not empty, the values allowed
};

// Lists the keys the game may save and what each may hold. checkStore() reports a stored key that
// is missing here, so a newly saved key needs an entry; a key listed here but not stored is fine.
std::map<std::string, KeyRule> savedStateTable() {
  std::map<std::string, KeyRule> t;
  const KeyRule flag{true, 0, 0, {}};
  auto range = [](long long lo, long long hi) { return KeyRule{false, lo, hi, {}}; };
  // The largest 32-bit int; -kAnyInt - 1 below is the smallest.
  const long long kAnyInt = 2147483647LL;
  t["language"] = range(0, 13);
  for (const char* k : {"sound_flag", "soundeffect_flag", "soundzhen_flag", "yinsi_agree", "isAuthority", "has_pingfen"})
    t[k] = flag;
  for (int i = 1; i <= 12; ++i) t["collection" + std::to_string(i) + "_open"] = flag;
  for (int i = 1; i <= 9; ++i) {
    t["trophy" + std::to_string(i) + "_x"] = range(-kAnyInt - 1, kAnyInt);
    t["trophy" + std::to_string(i) + "_y"] = range(-kAnyInt - 1, kAnyInt);
    t["trophy" + std::to_string(i) + "_open"] = flag;
  }
  t["dailyTime"] = range(0, kAnyInt);
  for (int i = 1; i <= 7; ++i) t["daily" + std::to_string(i) + "_open"] = flag;
  for (int i = 1; i <= 22; ++i) t["chengjiu" + std::to_string(i) + "_num"] = range(0, kAnyInt);
  for (int i = 1; i <= 50; ++i) t["guanka" + std::to_string(i) + "_open"] = flag;
  // Names and top levels come from the game's own list, so this must run when that list is filled.
  // With an empty list, each stored shengji key would be reported as unknown.
  for (const SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    t["shengji" + row.name + "_num"] = range(1, ShengJiManager::getMaxShengJi(row));
  t["jinbi"] = range(0, kAnyInt);
  t["max_zhangjie"] = range(1, 5);
  // Any of the five pages may be shown, unlocked or not.
  t["current_zhangjie"] = range(1, 5);
  for (int i = 1; i <= 15; ++i) {
    t["renwu" + std::to_string(i) + "_num"] = range(0, kAnyInt);
    t["renwu" + std::to_string(i) + "_shuaxin"] = flag;
  }
  t["renwu_shuaxintime"] = range(0, kAnyInt);
  // Each value is held to its own range here; that the level in use is not above the one owned is
  // checked in checkStore(), which sees both.
  for (int i = 1; i <= 5; ++i) {
    t["pifu" + std::to_string(i) + "_dengji"] = range(1, PiFuManager::kMaxDengJi);
    t["pifu" + std::to_string(i) + "_shiyong"] = range(1, PiFuManager::kMaxDengJi);
  }
  // Only the listed steps are valid, so 6 passes and 7 is reported.
  t["xinshou"] = KeyRule{false, 0, 0, {0, 6, 11, 19, 23, 30}};
  // Each feature counts up from its start through its steps, never into the
  // next feature's numbers.
  const std::pair<const char*, int> features[] = {
      {"renwu_xinshou", 31},    {"pifu_xinshou", 36},    {"tiaojian_xinshou", 42}, {"dierzhang_xinshou", 45},
      {"zanting_xinshou", 48},  {"zhutang_xinshou", 51}, {"yinliao_xinshou", 54},  {"jiemojiang_xinshou", 57}};
  for (size_t i = 0; i < std::size(features); ++i) {
    // The upper end is inclusive: renwu_xinshou may hold 31 to 36, where 36 is also the start of
    // pifu_xinshou. The last feature has no follower and gets 60, so it may hold 57 to 60.
    const int next = i + 1 < std::size(features) ? features[i + 1].second : 60;
    t[features[i].first] = range(features[i].second, next);
  }
  return t;
}

// --- hostile texts ----------------------------------------------------------

std::string hostileText(std::mt19937& rng) {
  // The cases cover no text, a very long text, bytes that are not valid UTF-8, a negative number,
  // the smallest 32-bit int, a number too big for 64 bits, and separators around a NUL.
  switch (rng() % 7) {
    case 0: return "";
    case 1: return std::string(200000, 'x');
    case 2: return "\xff\xfe\xc3\x28\xed\xa0\x80";
    case 3: return "-1";
    case 4: return "-2147483648";
    case 5: return "99999999999999999999";
    // The length is given so that the NUL and the comma after it are kept; without it the string
    // would end after three commas.
    default: return std::string(",,,\0,", 5);
  }
}

// Two times in three the ordinary answer comes back. Of the remaining third one in eight is null,
// which makes 1 in 24 overall, and the rest are hostile texts.
std::optional<std::string> numberAnswer(std::mt19937& rng, const char* ordinary) {
  if (rng() % 3 != 0) return std::string(ordinary);
  if (rng() % 8 == 0) return std::nullopt;  // Java's null
  return hostileText(rng);
}

// __cxa_demangle returns a malloc'd buffer, so it goes back through free(), which accepts null. If
// demangling fails, the raw type name is used.
std::string demangled(const std::type_info& t) {
  int status = 0;
  char* n = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = status == 0 && n ? n : t.name();
  std::free(n);
  return s;
}

// Named nodes a finger could hit: the node and its ancestors visible, a
// content box, its centre inside the window.
void namedNodes(kvt::Node* n, const kvt::Size& window, std::vector<kvt::Node*>& out) {
  // Stopping at a hidden node leaves out its whole subtree, which is how the ancestors of every
  // collected node are known to be visible.
  if (!n || !n->isVisible()) return;
  const kvt::Size s = n->getContentSize();
  // A node without a name or a size is not collected itself, but its children are still visited
  // below.
  if (!n->getName().empty() && s.width > 0 && s.height > 0) {
    const kvt::Vec2 at = n->convertToWorldSpace(kvt::Vec2(s.width / 2, s.height / 2));
    if (at.x >= 0 && at.y >= 0 && at.x < window.width && at.y < window.height) out.push_back(n);
  }
  for (kvt::Node* c : n->getChildren()) namedNodes(c, window, out);
}

kvt::Vec2 centre(kvt::Node* n) {
  const kvt::Size s = n->getContentSize();
  return n->convertToWorldSpace(kvt::Vec2(s.width / 2, s.height / 2));
}

}  // namespace

// Adds its findings to `faults` and returns true if this call added none; text the caller had
// already put there doesn't count. The engine's settings must be closed beforehand, since the last
// part opens and closes them itself.
bool checkStore(const std::string& path, std::string& faults) {
  const size_t before = faults.size();
  sqlite3* db = nullptr;
  // Opening read-only doesn't create a missing file, so a store that was never written is reported
  // too.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    faults += "store: cannot open " + path + "\n";
    // SQLite usually hands out a handle even when opening fails, and that handle still has to be
    // closed.
    sqlite3_close(db);
    return false;
  }
  // Runs one statement and passes each row to the callback. A statement that can't be prepared
  // becomes a fault, and the other checks go on.
  auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      faults += std::string("store: ") + sql + ": " + sqlite3_errmsg(db) + "\n";
      return;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    // A loop that ends with anything but SQLITE_DONE broke off in the middle, so the rows seen so
    // far are not the whole table.
    if (rc != SQLITE_DONE) faults += std::string("store: ") + sql + ": " + sqlite3_errmsg(db) + "\n";
    sqlite3_finalize(st);
  };
  // A sound database gives a single row "ok"; otherwise each row describes a problem and becomes a
  // fault of its own.
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!r || std::string(r) != "ok") faults += std::string("store: integrity: ") + (r ? r : "(null)") + "\n";
  });
  const std::map<std::string, KeyRule> table = savedStateTable();
  std::map<std::string, long long> values;
  each("SELECT key, type, value FROM kv", [&](sqlite3_stmt* st) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string key = k ? k : "";
    const int type = sqlite3_column_int(st, 1);
    const long long v = sqlite3_column_int64(st, 2);
    // Kept even for unknown or bad values, because the checks after this query work from this map.
    values[key] = v;
    auto it = table.find(key);
    if (it == table.end()) {
      faults += "store: key '" + key + "' is none the game saves\n";
      return;
    }
    const KeyRule& r = it->second;
    if (r.isBool) {
      // The type column must agree with the rule as well as the value: 0 goes with a bool, 1 with
      // an int.
      if (type != 0 || (v != 0 && v != 1)) faults += "store: '" + key + "' is not a bool: " + std::to_string(v) + "\n";
    } else if (type != 1) {
      faults += "store: '" + key + "' is not an int\n";
    } else if (!r.only.empty() ? !r.only.count(static_cast<int>(v)) : (v < r.lo || v > r.hi)) {
      faults += "store: '" + key + "' = " + std::to_string(v) + " is outside what it may hold\n";
    }
  });
  sqlite3_close(db);
  for (int i = 1; i <= 5; ++i) {
    const std::string p = "pifu" + std::to_string(i);
    auto d = values.find(p + "_dengji"), s = values.find(p + "_shiyong");
    // A missing level counts as 1, so a stored _shiyong of 3 without a _dengji is reported as
    // above the level owned.
    const long long owned = d == values.end() ? 1 : d->second;
    if (s != values.end() && s->second > owned)
      faults += "store: " + p + " in use at level " + std::to_string(s->second) + " above the level owned\n";
  }

  // Read back through the engine: the same values under the same keys.
  kvt::Settings& settings = kvt::Settings::getInstance();
  if (!settings.open(path)) {
    faults += "store: the engine does not open it again\n";
  } else {
    for (const auto& [key, v] : values) {
      auto it = table.find(key);
      // Unknown keys were reported above, and without a rule there is no telling which getter to
      // use.
      if (it == table.end()) continue;
      // The default passed in always differs from a valid stored value: the opposite for a bool,
      // the lowest bit flipped for an int (50000 gives 50001). A key the engine fails to find then
      // shows up as a mismatch instead of passing by luck.
      const long long got = it->second.isBool ? settings.getBoolForKey(key, !v) : settings.getIntegerForKey(key, static_cast<int32_t>(v) ^ 1);
      if (got != v) faults += "store: '" + key + "' reads back " + std::to_string(got) + ", stored " + std::to_string(v) + "\n";
    }
    settings.close();
  }
  return faults.size() == before;
}

// The order of the setup counts: the random source, the prepared settings and the Java bridge are
// in place before the engine starts, and the web service's address is set after it. Returns 0 when
// nothing was found, and 1 for a failed start or any fault.
int monkey(const MonkeyOptions& o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(o.dataDir, ec);
  const std::string dataDir = fs::absolute(o.dataDir).string();
  const std::string assetDir = o.assetDir.empty() ? std::string(KVT_ASSET_DIR) : fs::absolute(o.assetDir).string();
  const std::string store = dataDir + "/settings.db";
  // The game's log is the bulk of a long run: kept out, save for a count.
  long long logLines = 0;
  kvt::setLogSink([&logLines](const std::string&) { ++logLines; });

  std::mt19937 rng(o.seed);
  // The game draws from its own generator, so the number of draws it makes doesn't shift the
  // choice of events. The shared pointer keeps the generator alive for as long as the source
  // function exists.
  auto gameRng = std::make_shared<std::minstd_rand>(o.seed);
  // Adding 1u in unsigned arithmetic avoids overflow where RAND_MAX is the largest int. The result
  // stays within 0 to RAND_MAX, like rand().
  GameRand::setSource([gameRng] { return static_cast<int>((*gameRng)() % (static_cast<unsigned>(RAND_MAX) + 1u)); });

  kvt::Settings& settings = kvt::Settings::getInstance();
  settings.open(store);
  // Only a store without progress is prepared, so a second run on the same data folder goes on
  // from what the first one left.
  if (o.returning && settings.getIntegerForKey("xinshou", 0) == 0) {
    settings.setBoolForKey("yinsi_agree", true);
    settings.setIntegerForKey("xinshou", 30);
    for (int i = 1; i <= 12; ++i) settings.setBoolForKey("guanka" + std::to_string(i) + "_open", true);
    settings.setIntegerForKey("max_zhangjie", 2);
    settings.setIntegerForKey("jinbi", 50000);
  }
  SimulatedConfig config = defaultConfig();
  SimulatedJava java(config);
  java.install();
  // The Java part's answers change during the run.
  std::optional<std::string> bannerHeight = "50", language = "2";
  // Registered after install(), under names the default table also has. The handlers read the two
  // variables by reference at each call, so a "java answers" event takes effect the next time the
  // game asks.
  java.bridge()->registerString(kHelperClass, "getBannerHeight", "()Ljava/lang/String;", [&] { return bannerHeight; });
  java.bridge()->registerString(kHelperClass, "getLanguage", "()Ljava/lang/String;", [&] { return language; });

  AppDelegate app;
  kvt::EngineConfig ec2;
  ec2.assetDir = assetDir;
  ec2.dataDir = dataDir;
  if (!kvt::Engine::start(ec2)) {
    std::fprintf(stderr, "monkey: the game did not start\n");
    return 1;
  }
  PromoServer server;
  std::string error;
  // A service that can't start is mentioned but is no failure; the run goes on without it.
  if (server.start(assetDir + "/promo_server", error))
    AppManager::getInstance()->setServiceHost(server.baseUrl());
  else
    std::printf("monkey: no local web service: %s\n", error.c_str());
  java.afterStart();
  // The simulated Java part prints every callback it makes; a long run would
  // print little else. Kept for the summary: stdout itself.
  std::fflush(stdout);
  // A second descriptor for the real stdout, put back before the summary is printed.
  const int savedStdout = ::dup(1);
  // With KVT_MONKEY_TRACE set nothing is opened, and the callback lines stay visible.
  if (const int null = std::getenv("KVT_MONKEY_TRACE") ? -1 : ::open("/dev/null", O_WRONLY); null >= 0) {
    ::dup2(null, 1);
    ::close(null);
  }

  kvt::Director* d = kvt::Director::getInstance();
  kvt::EventDispatcher* events = d->getEventDispatcher();
  const kvt::Size window = d->getWinSize();
  // Calling these entries directly skips the scheduler, so a callback can arrive without the game
  // having asked for it, and without a delay.
  const CallbackTable callbacks = gameCallbacks();
  std::vector<std::string> callbackNames;
  // The map is sorted, so an index picks the same name in every run.
  for (const auto& c : callbacks) callbackNames.push_back(c.first);
  const PromoFault faults[] = {PromoFault::None,  PromoFault::Fail,      PromoFault::Stall,   PromoFault::BadJson,
                               PromoFault::NoApps, PromoFault::EmptyList, PromoFault::BadIcon, PromoFault::HugeIcon};

  // Draws from rng only while a request is pending. That depends on wall time, so two runs with
  // the same seed can part ways once requests are out.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      kvt::Engine::frame();
      // Replies come on wall time; let some arrive.
      if (kvt::HttpClient::getInstance().pendingCount() > 0 && rng() % 16 == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  std::map<std::string, long long> counts;
  std::set<std::string> screens, popups;
  // Records the types of the current screen and open popups for the summary; the sets keep one of
  // each.
  auto note = [&] {
    for (kvt::Node* p : UiLayer::getInstance()->getChildren()) popups.insert(demangled(typeid(*p)));
    if (kvt::Node* ui = MainLayer::getInstance()->getUINode()) screens.insert(demangled(typeid(*ui)));
  };
  // --play-through: bursts of random events, each followed by a turn of the
  // automatic player. A burst is 10 to 150 events (up to some twelve
  // simulated seconds); a turn 20 to 120 simulated seconds, about a level.
  // One turn in five that starts on a level is a player who looks away: no
  // input until the level has ended (its success or failure popup) or four
  // minutes have passed, so levels are lost as well as won.
  bot::Bot player;
  auto burst = [&] { return 10 + static_cast<long long>(rng() % 141); };
  // The loop counts down only positive values, so -1 never becomes 0 and no turn starts without
  // --play-through.
  long long burstLeft = o.playThrough ? burst() : -1;
  auto levelEnded = [] {
    for (kvt::Node* p : UiLayer::getInstance()->getChildren())
      if (dynamic_cast<ChengGongView*>(p) || dynamic_cast<ShiBaiView*>(p)) return true;
    return false;
  };
  auto botTurn = [&] {
    // The die is cast only on a level, so a turn that starts elsewhere uses no random number here.
    const bool away = dynamic_cast<GuanKaView*>(MainLayer::getInstance()->getUINode()) && rng() % 5 == 0;
    // At 60 frames to a simulated second, an away turn lasts up to 14400 frames and a playing one
    // 1200 to 7200.
    const int turnFrames = 60 * (away ? 240 : 20 + static_cast<int>(rng() % 101));
    int i = 0;
    // A turn runs past its length until the player's gesture is finished, so no finger of the
    // player's is still down when random events take over.
    for (; i < turnFrames || player.gestureUnderWay(); ++i) {
      frames(1);
      if (away) {
        if (levelEnded()) break;
      } else {
        player.look();
      }
      // A level's end popup stays up for seconds: every half second is
      // often enough to see each one.
      if (i % 30 == 0) note();
    }
    note();
    if (std::getenv("KVT_MONKEY_TRACE")) {
      kvt::Node* ui = MainLayer::getInstance()->getUINode();
      std::string pops;
      for (kvt::Node* p : UiLayer::getInstance()->getChildren()) pops += " " + demangled(typeid(*p));
      std::fprintf(stderr, "%s turn at %.0f s: %s, popups%s, last rule %s\n", away ? "away" : "bot",
                   d->getTotalTime(), ui ? demangled(typeid(*ui)).c_str() : "-", pops.c_str(),
                   player.lastRule().c_str());
    }
    ++counts[away ? "away turn" : "bot turn"];
    counts["turn frames"] += i;
  };
  std::vector<kvt::Node*> nodes;
  const auto wallStart = std::chrono::steady_clock::now();
  long long done = 0;
  std::string lastEvent;
  for (; done < o.events; ++done) {
    // The clock is read once in 64 events, so a run may go somewhat past the limit, by whole bot
    // turns too. A limit of 0 means none.
    if (o.maxSeconds > 0 && (done & 63) == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() > o.maxSeconds)
      break;
    // A turn comes in front of an event and is not counted as one in `done`.
    if (burstLeft == 0) {
      botTurn();
      burstLeft = burst();
    }
    if (burstLeft > 0) --burstLeft;
    // Collected anew for each event, because the frames run in between may remove nodes. For the
    // same reason the branches below turn nodes into points before they run any frame.
    nodes.clear();
    namedNodes(d->getRunningScene(), window, nodes);
    // Each branch takes the range from the previous limit up to its own, so drags have 15 in 100.
    // With no nodes to hit, picks below 45 fall through to a tap anywhere, and 70 to 72 to the
    // back key.
    const unsigned pick = rng() % 100;
    if (pick < 45 && !nodes.empty()) {
      const kvt::Vec2 at = centre(nodes[rng() % nodes.size()]);
      // Single taps use finger 1, drags 2, and the two-finger event 3 and 4.
      events->touchBegan(1, at);
      // None or one frame, so some taps go down and up within the same frame.
      frames(static_cast<int>(rng() % 2));
      events->touchEnded(1, at);
      ++counts["tap"];
    } else if (pick < 55) {
      const kvt::Vec2 at(static_cast<float>(rng() % static_cast<unsigned>(window.width)),
                         static_cast<float>(rng() % static_cast<unsigned>(window.height)));
      events->touchBegan(1, at);
      events->touchEnded(1, at);
      ++counts["tap anywhere"];
    } else if (pick < 70) {
      kvt::Vec2 from = nodes.empty() ? kvt::Vec2(window.width / 2, window.height / 2) : centre(nodes[rng() % nodes.size()]);
      // Half of the drags end on a random point, the others on a node; without nodes the end is
      // always random.
      kvt::Vec2 to = nodes.empty() || rng() % 2 ? kvt::Vec2(static_cast<float>(rng() % static_cast<unsigned>(window.width)),
                                                            static_cast<float>(rng() % static_cast<unsigned>(window.height)))
                                                : centre(nodes[rng() % nodes.size()]);
      const int steps = 1 + static_cast<int>(rng() % 6);
      events->touchBegan(2, from);
      for (int s = 1; s <= steps; ++s) {
        frames(1);
        // A callback of the Java part in the middle of a drag.
        if (rng() % 10 == 0) callbacks.at(callbackNames[rng() % callbackNames.size()])(hostileText(rng));
        // The moves are evenly spaced and the last lands on `to`: with four steps they are at 1/4,
        // 1/2, 3/4 and the end.
        events->touchMoved(2, from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
      }
      if (rng() % 10 == 0) events->touchCancelled(2, to);
      else events->touchEnded(2, to);
      ++counts["drag"];
    } else if (pick < 73 && !nodes.empty()) {
      // Two fingers at once, let go in either order.
      const kvt::Vec2 a = centre(nodes[rng() % nodes.size()]), b = centre(nodes[rng() % nodes.size()]);
      events->touchBegan(3, a);
      events->touchBegan(4, b);
      frames(1);
      if (rng() % 2) {
        events->touchEnded(3, a);
        events->touchEnded(4, b);
      } else {
        events->touchEnded(4, b);
        // In this order the first finger is cancelled instead of lifted.
        events->touchCancelled(3, a);
      }
      ++counts["two fingers"];
    } else if (pick < 75) {
      kvt::Engine::backKey();
      ++counts["back"];
    } else if (pick < 78) {
      kvt::Engine::enterBackground();
      // Up to two frames are run while the game is in the background.
      frames(static_cast<int>(rng() % 3));
      kvt::Engine::enterForeground();
      ++counts["pause"];
    } else if (pick < 88) {
      const std::string& name = callbackNames[rng() % callbackNames.size()];
      // Half of the time a plausible app list, otherwise a hostile text. Of the callbacks only
      // setAppList looks at it.
      const std::string arg = rng() % 2 ? std::string("com.example.a,org.kelvatrope.noodleharbor") : hostileText(rng);
      callbacks.at(name)(arg);
      ++counts["java callback"];
    } else if (pick < 91) {
      bannerHeight = numberAnswer(rng, "50");
      language = numberAnswer(rng, "2");
      ++counts["java answers"];
    } else if (pick < 94) {
      const int types[] = {1, 2, 5};
      const PromoFault f = faults[rng() % std::size(faults)];
      // The last argument is -1, 0 or 1.
      if (rng() % 2) server.setListFault(types[rng() % 3], f, static_cast<int>(rng() % 3) - 1);
      else server.setIconFault("", f, static_cast<int>(rng() % 3) - 1);
      if (rng() % 4 == 0) server.releaseStalls();
      if (rng() % 8 == 0) server.clearFaults();
      ++counts["service fault"];
    } else {
      frames(1 + static_cast<int>(rng() % 30));
      ++counts["wait"];
    }
    // One to three frames let the game act on the event before the next one collects its nodes.
    frames(1 + static_cast<int>(rng() % 3));
    note();
    // lastEvent marks a missing screen that has been traced, so each gap gives one line, not one
    // per event. It is cleared when a screen is back.
    if (MainLayer::getInstance()->getUINode()) {
      lastEvent.clear();
    } else if (std::getenv("KVT_MONKEY_TRACE") && lastEvent.empty()) {
      lastEvent = "x";
      std::fprintf(stderr, "no screen after event %lld (%u)\n", done, pick);
    }
  }

  // Still running: a scene, a screen, and frames that go on.
  std::string faultsFound;
  // The injected service faults are lifted before the final checks, so the wait for a screen runs
  // without them.
  server.clearFaults();
  server.releaseStalls();
  // A screen switch may be under way (the loading curtain takes 1.7 s, and
  // a callback may start another): give it ten seconds.
  for (int i = 0; i < 600 && !MainLayer::getInstance()->getUINode(); ++i) frames(1);
  if (!kvt::Engine::isStarted() || !d->getRunningScene()) faultsFound += "game: no running scene\n";
  if (!MainLayer::getInstance()->getUINode()) faultsFound += "game: no screen for ten seconds\n";
  const long long framesBefore = static_cast<long long>(d->getTotalFrames());
  // Ten calls must move the frame counter by exactly ten.
  frames(10);
  if (static_cast<long long>(d->getTotalFrames()) != framesBefore + 10) faultsFound += "game: frames stopped\n";
  // The client is shut down before the server it talks to, and the settings are closed before
  // checkStore() opens the same file.
  kvt::HttpClient::getInstance().shutdown();
  server.stop();
  kvt::Settings::getInstance().close();
  checkStore(store, faultsFound);

  // Flushed while stdout still points at /dev/null, so that leftover callback lines don't end up
  // in the summary.
  std::fflush(stdout);
  if (savedStdout >= 0) {
    ::dup2(savedStdout, 1);
    ::close(savedStdout);
  }
  // Taken after the checks, so the time includes the shutdown and the reading of the store.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("monkey: seed %u, %lld of %lld events in %.1f s wall, %.0f s simulated, %lld log lines\n", o.seed, done,
              o.events, wall, d->getTotalTime(), logLines);
  for (const auto& [k, n] : counts) std::printf("  %-14s %lld\n", k.c_str(), n);
  std::printf("  screens:");
  for (const std::string& s : screens) std::printf(" %s", s.c_str());
  std::printf("\n  popups:");
  for (const std::string& s : popups) std::printf(" %s", s.c_str());
  std::printf("\n");
  // A run cut short by the time limit still passes if no fault was found; the summary line shows
  // how many events were made.
  if (!faultsFound.empty()) {
    std::printf("monkey: FAILED\n%s", faultsFound.c_str());
    std::fflush(stdout);
    return 1;
  }
  std::printf("monkey: ok\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace host
