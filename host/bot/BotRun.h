#pragma once
// `kelvatrope play --bot`: lets the Bot play and reports each try of a level
// on a line of its own:
//   bot: level 3 won, coins 42, served 5, 71.3 s
// (the coins the purse gained from the level's start to the next screen, the
// customers whose order was completed, the simulated seconds of the try),
// and a summary at the end. The report reads the game's state; the Bot does
// not. With pictures on, a level being played is pictured every two seconds.
#include <functional>
#include <map>
#include <string>

#include "bot/Bot.h"
#include "kvt/base/Ref.h"

namespace kvt {
class Node;
}

class GuKeXuQiuView;

namespace host {

class BotRun {
 public:
  // Levels `from` to `to` (from 0: whatever the frontier is). `shoot(path)`
  // takes a picture, or is empty for none.
  BotRun(int from, int to, std::string outDir, std::function<bool(const std::string&)> shoot);
  // Once per frame.
  void look();
  // The run has won its last level, or the game has nothing left to play.
  bool done() const { return _done; }
  // Prints the summary line.
  void summary(double wallSeconds) const;

 private:
  void endTry(bool won);

  bot::Bot _bot;
  int _from, _to;
  std::string _out;
  std::function<bool(const std::string&)> _shoot;
  bool _done = false;
  kvt::WeakRef<kvt::Node> _level;
  int _levelId = 0;
  double _startedAt = 0;
  int _coinsAtStart = 0;
  bool _inTry = false;
  bool _pendingWon = false;
  struct Bubble {
    kvt::WeakRef<kvt::Node> view;
    int patience = 0;
    bool counted = false;
  };
  std::map<const GuKeXuQiuView*, Bubble> _bubbles;
  int _served = 0;
  double _nextPicture = 0;
  int _pictures = 0;
  int _won = 0, _tries = 0, _triesOfLevel = 0, _coins = 0;
  // The purse before the first try and after the last; spent between tries.
  int _firstPurse = -1, _endPurse = -1, _spent = 0;
};

}  // namespace host
