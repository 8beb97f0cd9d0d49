#pragma once
// What the cross-promotion panels share: the spinner that waits on a slot,
// an app's picture fitted into a slot, the slot-to-entry record that a tap
// reads, and the freeze of a level under a popup.
#include <string>
#include <vector>

#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {
class Node;
class Sprite;
}  // namespace kvt
struct APP_TYPE;

namespace promo {

constexpr const char* kSpinnerImage = "yinsizhengcekuang/video_loading.png";
constexpr const char* kSpinnerName = "app_loading";

// A spinner of kSpinnerImage, scale 0.5, turning 360 degrees every 8 s.
kvt::Sprite* makeSpinner();
// Moves `node` onto `target`'s place, in `node`'s parent's space.
void placeOn(kvt::Node* node, kvt::Node* target);
// A sprite of a new texture of the app's picture, added to `slot` at z -1 at
// its centre and scaled per axis to slot / (picture + `margin`). Null (and
// nothing added) when the app has no picture or the picture has no size.
kvt::Sprite* addPicture(kvt::Node* slot, const APP_TYPE& app, float margin);

// Which list entry each filled slot shows: a tap opens that entry, even
// when two entries share a name.
class SlotEntries {
 public:
  void set(kvt::Node* slot, int list, int index);
  // False when the slot was never filled.
  bool find(kvt::Node* slot, int& list, int& index) const;
  // Hands the slot's entry to the Java part (AppManager::openApp).
  bool open(kvt::Node* slot) const;

 private:
  struct Entry {
    kvt::WeakRef<kvt::Node> slot;
    int list = 0;
    int index = 0;
  };
  std::vector<Entry> _entries;
};

// Freezes the level screen under a popup the way the level's own popups do
// (every node's timers, actions and listeners, breadth first from the level
// view), and thaws the same view again. Nothing happens off the level screen.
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
