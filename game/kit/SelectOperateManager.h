#pragma once
// The select-and-transform frame of the creative-play kit. No frame can be
// opened yet; the screen switch already asks for any frame to go.
class SelectOperateManager {
 public:
  static SelectOperateManager* getInstance();
  virtual ~SelectOperateManager() = default;

  // Removes each open frame from its parent; nothing when none is open.
  void removeSelectOperate();

 private:
  SelectOperateManager() = default;
};
