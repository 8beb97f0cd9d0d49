/*
 * Enters one level from the title screen, then reports on it by comparing what the scene tree
 * shows in one frame with what it showed before. look() waits for a HomeView with no curtain over
 * it, calls enter() once, and from then on passes a GuanKaView found on the screen to watch().
 * watch() reads the seats in order: new guests and their bubbles, then the timed pictures, then
 * departures, then the level's end. Times are the Director's total time, so the delays follow the
 * run's own clock.
 */
#include "LevelWatch.h"

#include <cstdio>
#include <vector>

#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "level/ChengGongView.h"
#include "level/GuKeView.h"
#include "level/GuKeXuQiuView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/GuanKaXinXiView.h"
#include "platform/LoadingView.h"
#include "progression/HomeView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"

namespace host {

namespace {
double now() { return kvt::Director::getInstance()->getTotalTime(); }
bool curtainUp() {
  for (kvt::Node* c : EffectLayer::getInstance()->getChildren())
    if (dynamic_cast<LoadingView*>(c)) return true;
  return false;
}
// The level's opening: the curtain, then the 1.3 s until it starts.
constexpr double kOpening = GuanKaView::kKaiShiDelay + 0.2;
// A bubble grows in over 0.5 s.
constexpr double kBubbleGrown = 0.6;
// ...and the last plate has come down (0.5 s, then 0.2 s).
constexpr double kSettled = 1.0;
}  // namespace

LevelWatch::LevelWatch(int level, std::string outDir, std::function<bool(const std::string&)> shoot)
    : _level(level), _out(std::move(outDir)), _shoot(std::move(shoot)) {}

void LevelWatch::enter() {
  _entered = true;
  GuanKaManager::getInstance()->setXuanZeGuanKa(_level);
  std::printf("level: entering level %d (at %.2f s)\n", _level, now());
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, true);
}

// The counter rises before the shot, so a shot that fails still uses up its number. The first
// picture of level 3 is "/level03-1-opening.png" when it is the opening.
void LevelWatch::picture(const char* what) {
  if (!_shoot) return;
  char file[96];
  std::snprintf(file, sizeof file, "/level%02d-%d-%s.png", _level, ++_counter, what);
  if (_shoot(_out + file)) std::printf("picture: %s%s\n", _out.c_str(), file);
}

void LevelWatch::look() {
  kvt::Node* screen = MainLayer::getInstance()->getUINode();
  // The usual start-up ends on the title screen; the level is entered from
  // there as the chapter screen would.
  if (!_entered) {
    if (dynamic_cast<HomeView*>(screen) && !curtainUp()) enter();
    return;
  }
  auto* level = dynamic_cast<GuanKaView*>(screen);
  if (!level) return;
  // Another level view starts with no guests and no running state, so guests of the old view get
  // no departure line. The picture flags and the bubble times stay, which keeps each picture to
  // one per LevelWatch.
  if (level != _view.get()) {
    _view.reset(level);
    _builtAt = now();
    _guests.clear();
    _wasRunning = false;
  }
  watch(level);
}

void LevelWatch::watch(GuanKaView* level) {
  const double t = now();
  if (!_openingShot && !curtainUp() && t - _builtAt >= kOpening) {
    _openingShot = true;
    picture("opening");
  }
  // Arrivals, bubbles and departures, read from the seats.
  std::vector<const GuKeView*> present;
  int bubbles = 0;
  if (kvt::Node* guke = level->getUIChild("guke")) {
    for (kvt::Node* seat : guke->getChildren()) {
      for (kvt::Node* c : seat->getChildren()) {
        auto* g = dynamic_cast<GuKeView*>(c);
        if (!g) continue;
        present.push_back(g);
        auto it = _guests.find(g);
        if (it == _guests.end()) {
          Guest guest;
          guest.view.reset(g);
          guest.seat = seat->getTag();
          guest.look = g->getTag();
          it = _guests.emplace(g, guest).first;
          std::printf("arrival: guest look %d at seat %d (at %.2f s)\n", guest.look, guest.seat, t);
        }
        if (GuKeXuQiuView* b = g->getXuQiu()) {
          // An order without items does not count as served. Both flags stay set once set, because
          // the departure line is printed when the view can no longer be asked.
          bool done = !b->xuQiuList.empty();
          for (const XUQIU_TYPE& item : b->xuQiuList) done = done && item.isDone;
          if (done) it->second.served = true;
          if (b->xinQing <= 0) it->second.outOfPatience = true;
          if (_bubbleAt < 0) _bubbleAt = t;
          ++bubbles;
        }
      }
    }
  }
  if (!_bubbleShot && _bubbleAt >= 0 && t - _bubbleAt >= kBubbleGrown) {
    _bubbleShot = true;
    picture("bubble");
  }
  // And once every seat shows an order.
  if (bubbles == 3 && _fullAt < 0) _fullAt = t;
  if (!_fullShot && _fullAt >= 0 && t - _fullAt >= kSettled) {
    _fullShot = true;
    picture("full");
  }
  // The map's key is only compared by address. If a new guest stands where a freed one was, the
  // dead weak reference ends the old entry here, and the next frame reports the arrival.
  for (auto it = _guests.begin(); it != _guests.end();) {
    bool here = false;
    for (const GuKeView* p : present) here = here || p == it->first;
    if (here && it->second.view) {
      ++it;
      continue;
    }
    const Guest& g = it->second;
    const char* how = g.served ? "served" : (g.outOfPatience ? "patience out" : "sent out");
    std::printf("departure: guest look %d from seat %d, %s (at %.2f s)\n", g.look, g.seat, how, t);
    it = _guests.erase(it);
  }
  // The decision: the level stops running.
  const bool running = !level->getIsEnd();
  // Only the change from running to ended prints a line, so a view first seen already ended gives
  // none.
  if (_wasRunning && !running) {
    // A win opens its popup in the same step; a loss opens its own later.
    bool won = false;
    for (kvt::Node* c : UiLayer::getInstance()->getChildren()) won = won || dynamic_cast<ChengGongView*>(c);
    const GuanKaXinXiView* bar = level->guanKaXinXiView;
    std::printf("decision: level %d %s, goal %d of %d, coins %d (at %.2f s)\n", _level, won ? "won" : "lost",
                bar ? bar->guoGuanNum : 0, bar ? bar->guoGuanMax : 0, bar ? bar->jinBi : 0, t);
  }
  _wasRunning = running;
}

}  // namespace host
