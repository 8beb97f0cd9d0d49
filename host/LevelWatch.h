#pragma once
// `kelvatrope play --level N`: enters level N straight after start-up, the way
// the chapter screen does (the chosen level set, then the level scene), and
// reports what happens in it: a line per customer arrival and departure and
// the level's decision, a picture once the level's opening is over one when a
// customer's order bubble first shows and one when every seat shows an order.
#include <functional>
#include <map>
#include <string>

#include "kvt/base/Ref.h"

namespace kvt {
class Node;
}
class GuKeView;
class GuanKaView;

namespace host {

class LevelWatch {
 public:
  // `shoot(path)` takes a picture, or is empty for none; `outDir` is where
  // pictures go.
  LevelWatch(int level, std::string outDir, std::function<bool(const std::string&)> shoot);
  // Once per frame.
  void look();

 private:
  struct Guest {
    kvt::WeakRef<GuKeView> view;
    int seat = 0;
    int look = 0;
    bool served = false;
    bool outOfPatience = false;
  };
  void enter();
  void watch(GuanKaView* level);
  void picture(const char* what);

  int _level;
  std::string _out;
  std::function<bool(const std::string&)> _shoot;
  bool _entered = false;
  kvt::WeakRef<GuanKaView> _view;
  double _builtAt = 0;
  bool _openingShot = false, _bubbleShot = false;
  double _bubbleAt = -1;
  bool _fullShot = false;
  double _fullAt = -1;
  bool _wasRunning = false;
  std::map<const GuKeView*, Guest> _guests;
  int _counter = 0;
};

}  // namespace host
