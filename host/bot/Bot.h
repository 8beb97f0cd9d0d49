#pragma once
// An automatic player. Once a frame it looks at the screen (ScreenRead) and,
// when no gesture of its own is under way, makes the first of a few rules
// that applies: a tap, a drag or the back key, sent through the engine's
// event dispatcher at window positions as a finger would.
//
// The rules, in order:
//   wait   while something moves in: a new screen or popup for its first
//          second, a drag image, the video spinner;
//   hand   a tutorial's tapping hand: tap where it points;
//   popup  the topmost popup: agree, start, continue, replay, else close;
//   title  tap start;
//   chapter  buy upgrades (chef's speed first, then the cheapest one it can
//          afford), then tap the frontier level, turning pages towards it;
//   level  serve the seated customers, the one with the least patience
//          first, from the counter and the stations; merge up to a wanted
//          tier, put sauce on, throw away what blocks a full counter.
//
// KVT_BOT_TRACE=1 prints each rule followed; KVT_BOT_DUMP=<seconds> prints
// the node tree as the bot reads it at that simulated time.
#include <string>
#include <vector>

#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {
class Node;
}

namespace bot {

class Bot {
 public:
  // Once per frame, after the engine's frame.
  void look();
  // The last rule the bot followed ("" before the first).
  const std::string& lastRule() const { return _rule; }
  // Upgrade rows tapped so far.
  int upgrades() const { return _upgrades; }
  // A tap, drag or back key of its own is half made (a finger may be down).
  bool gestureUnderWay() const { return _next < _steps.size(); }

 private:
  struct Step {
    enum Kind { Down, Move, Up, Back } kind;
    kvt::Vec2 at;
    int wait;          // frames after this step
    bool aim = false;  // put the drag image's drop point, not the finger, at `at`
  };
  void tap(const kvt::Vec2& at, const char* rule);
  void drag(const kvt::Vec2& from, const kvt::Vec2& to, const char* rule);
  void back(const char* rule);
  static void trace(const char* rule, const kvt::Vec2& at);
  bool settled(kvt::Node* screen, kvt::Node* popup);
  void await(kvt::Node* screen, kvt::Node* popup);
  // Sets `root` to the level's root as levelRoot() finds it, read in the
  // same walk as the screen's buttons (levelRule takes it).
  bool screenRule(kvt::Node* screen, kvt::Node*& root);
  bool popupRule(kvt::Node* popup);
  bool handRule();
  bool chapterRule(kvt::Node* screen, const std::vector<kvt::Node*>& groups);
  bool upgradeRule(kvt::Node* screen);
  bool levelRule(kvt::Node* root);

  std::vector<Step> _steps;
  size_t _next = 0;
  int _waitFrames = 0;
  kvt::WeakRef<kvt::Node> _screen, _popup, _boughtIn;
  kvt::WeakRef<kvt::Node> _awaitScreen, _awaitPopup;
  int _awaitFrames = 0;
  int _seenFrames = 0;
  std::string _rule;
  int _upgrades = 0;
  std::vector<kvt::Vec2> _triedRows;
};

}  // namespace bot
