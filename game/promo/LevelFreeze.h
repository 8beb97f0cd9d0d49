#pragma once
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace promo {

// Freezes the level screen under a popup the way the level's own popups do
// (the level view's onPause(true) / onResume), and thaws the same view
// again. Nothing happens off the level screen.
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
