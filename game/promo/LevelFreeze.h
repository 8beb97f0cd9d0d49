#pragma once
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace promo {

// Freezes the level screen under a popup the way the level's own popups do
// (every node's timers, actions and listeners, breadth first from the level
// view), and thaws the same view again. Nothing happens off the level screen.
// It is the walk of the level view's onPause(true) / onResume, done from
// here because the level view is reached only as MainLayer's UI node.
class LevelFreeze {
 public:
  // The level view is looked up when called; a popup built just before its
  // level calls this again once the level is there.
  void freeze();
  void thaw();
  bool frozen() const { return _level.get() != nullptr; }

 private:
  kvt::WeakRef<kvt::Node> _level;
};

}  // namespace promo
