// The automatic player's figures:
//  - a campaign of levels 1-10 without pictures (the kelvatrope binary, one
//    run): simulated seconds per wall second;
//  - the whole campaign, 50 levels: simulated seconds per wall second, the
//    peak resident memory of that process and its frames over 16.67 ms;
//  - the wall time from process start to the title screen;
//  Every run talks to the local web service the host starts on loopback, never
//  to the network, so the figures measure the game and not a resolver.
//  - one busy level frame (level 31: three customers seated with orders, a
//    full counter, the chef, the soup pot and the cups running, coins flying
//    from a served order), its game logic (a frame step) in microseconds and
//    the same frame drawn at 720 x 1280 in milliseconds; a 60 Hz frame has
//    16.67 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "bot/Bot.h"
#include "bot/ScreenRead.h"
#include "kvt/render/Renderer.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "level/GuanKa4View.h"
#include "level/GuanKaManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"

namespace fs = std::filesystem;

namespace {

struct CampaignFigures {
  double simPerWall = 0, peakRssMb = 0, overBudget = 0, longestMs = 0;
};

// Runs the bot on a fresh data folder; the summary line's figures.
bool campaign(const std::string& levels, CampaignFigures& f) {
  const fs::path root = fs::temp_directory_path() / ("kvt_bot_bench_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --bot --no-pictures" +
                          " --levels " + levels + " --data " + (root / "data").string() + " --out " +
                          (root / "out").string() + " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  fs::remove_all(root);
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  f.peakRssMb = static_cast<double>(u.ru_maxrss) / 1024.0;  // the largest child so far
  std::smatch m;
  if (!std::regex_search(out, m, std::regex(R"(bot summary: levels won (\d+).* ([0-9.]+) simulated s per wall s)"))) {
    std::fprintf(stderr, "%s\n", out.c_str());
    return false;
  }
  f.simPerWall = std::stod(m[2]);
  if (std::regex_search(out, m, std::regex(R"(frames: (\d+) over 16.67 ms, longest ([0-9.]+) ms)"))) {
    f.overBudget = std::stod(m[1]);
    f.longestMs = std::stod(m[2]);
  }
  return true;
}

void BM_BotCampaignLevels1To10(benchmark::State& state) {
  CampaignFigures f;
  for (auto _ : state)
    if (!campaign("1-10", f)) state.SkipWithError("the campaign did not finish");
  state.counters["sim_s_per_wall_s"] = f.simPerWall;
}
BENCHMARK(BM_BotCampaignLevels1To10)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BotCampaign50LevelsPeakRss(benchmark::State& state) {
  CampaignFigures f;
  for (auto _ : state)
    if (!campaign("1-50", f)) state.SkipWithError("the run did not finish");
  state.counters["peak_rss_mb"] = f.peakRssMb;
  state.counters["sim_s_per_wall_s"] = f.simPerWall;
  state.counters["frames_over_16_67_ms"] = f.overBudget;
  state.counters["longest_frame_ms"] = f.longestMs;
}
BENCHMARK(BM_BotCampaign50LevelsPeakRss)->Iterations(1)->Unit(benchmark::kSecond);

// From the fork to the title screen's line, for a player who has agreed to
// the terms. The host's output is line-buffered (stdbuf) so the line comes
// when it is printed.
void BM_StartToTitleScreen(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("kvt_title_bench_" + std::to_string(::getpid()));
  const std::string cmd = "stdbuf -oL " + std::string(KVT_BINARY_DIR) +
                          "/host/kelvatrope play --no-pictures --seconds 8 --config " + std::string(KVT_SOURCE_DIR) +
                          "/host/java_part/consent-given.json --data " + (root / "data").string() + " --out " +
                          (root / "out").string() + " 2>&1";
  for (auto _ : state) {
    fs::remove_all(root);
    const auto t0 = std::chrono::steady_clock::now();
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
      state.SkipWithError("cannot start the host");
      break;
    }
    char line[4096];
    double seconds = -1;
    while (std::fgets(line, sizeof line, p))
      if (seconds < 0 && std::string(line).rfind("screen: HomeView", 0) == 0)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::pclose(p);
    if (seconds < 0) {
      state.SkipWithError("no title screen");
      break;
    }
    state.SetIterationTime(seconds);
  }
  fs::remove_all(root);
}
BENCHMARK(BM_StartToTitleScreen)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// Boots, opens level 31 and lets the bot play until the screen is busy:
// three orders seated, the pot cooking, coins in the air.
struct BusyLevel {
  kvt_test::GameHarness h;
  bot::Bot player;
  bool ready = false;
  // What the busy frame holds, reported with the figures.
  double seated = 0, orders = 0, emptySlots = 0, cooking = 0, effects = 0;

  BusyLevel() {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", 30);
    h.seedRand(1);
    if (!h.boot()) return;
    XinShouManager* xs = XinShouManager::getInstance();
    xs->setXinShouIndex(30);
    // The station lessons were seen in earlier levels.
    xs->setYinLiaoXinShouIndex(56);
    xs->setZhuTangXinShouIndex(53);
    xs->setJieMoJiangXinShouIndex(59);
    GuanKaManager::getInstance()->setXuanZeGuanKa(31);
    kvt::WeakRef<GuanKaView> level(GuanKa4View::create());
    if (!level) return;
    MainLayer::getInstance()->addUINode(level.get());
    // The orders pile up first; then the pot is set cooking and the bot
    // serves until coins fly while every seat is still taken.
    auto seated = [&] {
      int n = 0;
      if (kvt::Node* seats = level ? level->getUIChild("guke") : nullptr)
        for (kvt::Node* seat : seats->getChildren()) n += seat->getChildren().empty() ? 0 : 1;
      return n;
    };
    for (int i = 0; i < 60 * 60 && level && bot::seatedGuests(level.get()).size() < 3; ++i) h.frames(1);
    if (!level) return;
    if (kvt::Node* pot = level->getUIChild("tangguo")) h.tap(bot::centre(pot));
    for (int i = 0; i < 60 * 20 && !ready && level; ++i) {
      h.frames(1);
      player.look();
      ready = level && seated() == 3 && EffectLayer::getInstance()->getChildren().size() >= 3;
    }
    if (!level) return;
    kvt::Node* pot = level->getUIChild("tangguo");
    this->seated = seated();
    orders = static_cast<double>(bot::seatedGuests(level.get()).size());
    emptySlots = bot::emptySlots(level.get());
    cooking = pot && pot->getOpacity() == bot::kBusy ? 1 : 0;
    effects = static_cast<double>(EffectLayer::getInstance()->getChildren().size());
  }
};

// Booted once: the game's singletons live for the process.
BusyLevel& busyLevel() {
  static BusyLevel* busy = new BusyLevel();
  return *busy;
}

void BM_BusyLevelFrameLogic(benchmark::State& state) {
  BusyLevel& busy = busyLevel();
  if (!busy.ready) state.SkipWithError("the level never got busy");
  kvt::Director* d = kvt::Director::getInstance();
  for (auto _ : state) d->step(1.0 / 60);
  state.counters["frame_budget_us"] = 16667;
  state.counters["seated"] = busy.seated;
  state.counters["open_orders"] = busy.orders;
  state.counters["empty_slots"] = busy.emptySlots;
  state.counters["pot_cooking"] = busy.cooking;
  state.counters["effect_nodes"] = busy.effects;
}
// One second of the busy level, frame by frame.
BENCHMARK(BM_BusyLevelFrameLogic)->Iterations(60)->Unit(benchmark::kMicrosecond);

void BM_BusyLevelFrameRender720x1280(benchmark::State& state) {
  BusyLevel& busy = busyLevel();
  if (!busy.ready) state.SkipWithError("the level never got busy");
  kvt::Scene* scene = kvt::Director::getInstance()->getRunningScene();
  for (auto _ : state) benchmark::DoNotOptimize(kvt::Renderer::drawFrame(scene, kvt::Size(720, 1280)));
  state.counters["frame_budget_ms"] = 16.67;
}
BENCHMARK(BM_BusyLevelFrameRender720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
