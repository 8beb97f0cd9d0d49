/*
 * Runs the bot frame by frame and turns what it plays into a report. look() moves the bot first,
 * then reads the main screen: a GuanKaView there opens a try, and that view giving way to another
 * closes it through endTry(). In between it tallies completed orders, notes a win and takes
 * pictures. The purse is read at both ends of a try, so changes inside tries count as earned and
 * changes between them as spent.
 */
#include "bot/BotRun.h"

#include <cstdio>
#include <map>

#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "level/ChengGongView.h"
#include "level/GuKeView.h"
#include "level/GuKeXuQiuView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "progression/XinXiManager.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"

namespace host {

namespace {
double now() { return kvt::Director::getInstance()->getTotalTime(); }
int purse() { return XinXiManager::getInstance()->getJinBi(); }
// A level given up after this many lost tries: the run ends there.
constexpr int kMaxTries = 10;
// A run that shows no level for this long is stuck.
constexpr double kStuckSeconds = 600;
constexpr double kPictureEvery = 2;
}  // namespace

BotRun::BotRun(int from, int to, std::string outDir, std::function<bool(const std::string&)> shoot)
    : _from(from), _to(to), _out(std::move(outDir)), _shoot(std::move(shoot)) {}

void BotRun::look() {
  if (_done) return;
  _bot.look();
  kvt::Node* screen = MainLayer::getInstance()->getUINode();
  auto* level = dynamic_cast<GuanKaView*>(screen);
  // This runs before the start check below, so a level restarted in a new view ends one try and
  // opens the next in the same frame.
  if (_inTry && screen != _level.get()) endTry(_pendingWon);
  if (_done) return;
  if (level && !_inTry) {
    _inTry = true;
    _level = level;
    _levelId = GuanKaManager::getInstance()->getXuanZeGuanKa();
    if (_from > 0 && _tries == 0 && _levelId != _from)
      std::printf("bot: the frontier is level %d, not %d; playing on from there\n", _levelId, _from);
    _startedAt = now();
    _coinsAtStart = purse();
    if (_firstPurse < 0) _firstPurse = purse();
    // _endPurse is -1 until a first try has ended. A purse of 120 at the end and 80 at the next
    // start adds 40; a gain between tries lowers _spent.
    if (_endPurse >= 0) _spent += _endPurse - purse();
    _bubbles.clear();
    _served = 0;
    _pendingWon = false;
    _nextPicture = now() + kPictureEvery;
  }
  if (!_inTry) {
    // _startedAt was reset by endTry(), so this measures the time since the last try ended.
    if (now() - _startedAt > kStuckSeconds) {
      std::printf("bot: no level for %.0f s (last rule '%s'); stopping\n", kStuckSeconds, _bot.lastRule().c_str());
      _done = true;
    }
    return;
  }
  // The win is latched, because it is needed only once the screen has changed.
  for (kvt::Node* c : UiLayer::getInstance()->getChildren())
    if (dynamic_cast<ChengGongView*>(c)) _pendingWon = true;
  // Customers served: a bubble seen with every item done, or gone (the
  // level removes a completed one at once) while it still had patience.
  std::map<const GuKeXuQiuView*, Bubble> seen;
  if (kvt::Node* seats = level ? level->getUIChild("guke") : nullptr)
    for (kvt::Node* seat : seats->getChildren())
      for (kvt::Node* c : seat->getChildren())
        if (auto* g = dynamic_cast<GuKeView*>(c))
          if (GuKeXuQiuView* b = g->getXuQiu(); b && !b->xuQiuList.empty()) {
            bool all = true;
            for (const XUQIU_TYPE& item : b->xuQiuList) all = all && item.isDone;
            Bubble& e = seen[b];
            e.view = b;
            e.patience = b->xinQing;
            e.counted = all;
            auto old = _bubbles.find(b);
            // The flag carries over from frame to frame, so a completed bubble that stays on
            // screen counts once.
            const bool before = old != _bubbles.end() && old->second.counted;
            if (all && !before) ++_served;
            e.counted = all || before;
          }
  // A bubble last seen unfinished at patience 35 and now gone counts as served; at 1 or 0 it does
  // not. The old key is only compared, never dereferenced.
  for (const auto& [b, e] : _bubbles)
    if (!seen.count(b) && !e.counted && e.patience > 1) ++_served;
  _bubbles = std::move(seen);
  if (_shoot && now() >= _nextPicture) {
    _nextPicture = now() + kPictureEvery;
    char file[96];
    // The picture number runs on across levels, so a replayed level doesn't overwrite its earlier
    // pictures.
    std::snprintf(file, sizeof file, "/bot-level%02d-%04d.png", _levelId, ++_pictures);
    _shoot(_out + file);
  }
}

void BotRun::endTry(bool won) {
  _inTry = false;
  ++_tries;
  const int coins = purse() - _coinsAtStart;
  _endPurse = purse();
  _coins += coins;
  const double seconds = now() - _startedAt;
  _startedAt = now();
  std::printf("bot: level %d %s, coins %d, served %d, %.1f s\n", _levelId, won ? "won" : "lost", coins, _served,
              seconds);
  std::fflush(stdout);
  if (won) {
    ++_won;
    // Only a win clears the count of losses in a row.
    _triesOfLevel = 0;
    if (_levelId >= _to) _done = true;
  } else if (++_triesOfLevel >= kMaxTries) {
    std::printf("bot: level %d lost %d times; stopping\n", _levelId, kMaxTries);
    _done = true;
  }
}

void BotRun::summary(double wallSeconds) const {
  const double sim = now();
  std::printf("bot summary: levels won %d of %d tries, purse %d + earned %d - spent %d = %d, simulated %.1f s, "
              "wall %.2f s, %.1f simulated s per wall s\n",
              _won, _tries, _firstPurse < 0 ? purse() : _firstPurse, _coins, _spent, purse(), sim, wallSeconds,
              wallSeconds > 0 ? sim / wallSeconds : 0.0);
  std::fflush(stdout);
}

}  // namespace host
