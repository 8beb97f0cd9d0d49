#pragma once
// The tutorial's hand pointers on EffectLayer. Only the removals exist yet:
// the screen switch's loading step takes every hand away.
class HeadManager {
 public:
  static HeadManager* getInstance();
  virtual ~HeadManager() = default;

  // Removes the first child named "click_head" of EffectLayer.
  void removeClickHead();
  // Removes every child named "move_head" of EffectLayer.
  void removeMoveHead();

 private:
  HeadManager() = default;
};
