#pragma once
// One dish on a counter slot: the slot's child named "cai". It shows a small
// plate, the dish's picture as its child sprite "cai" and, when the dish
// carries a sauce, the sauce's picture as the child sprite "jiang".
//
// The player drags it: dropped on the bin it is thrown away, on a seated
// customer's plate it is served when the customer wants it, on an equal dish
// (no sauce on either, the next tier listed for the level) the two merge.
// A used dish empties its slot (opacity 254) and calls the chef.
//
// Drops count only while the level takes them (started, undecided, not
// paused under a popup); a drag running when a popup opens is cancelled by
// the level (GuanKaView::cancelDrops).
#include <cstdint>

#include "kvt/base/Geometry.h"
#include "shell/DropView.h"

class CaiView : public DropView {
 public:
  static constexpr float kDropPoint = 0.3f;  // share of the image left and up
  static constexpr float kMergeSquare = 70;
  static constexpr float kMergeJump = 40;
  static constexpr float kMergeSeconds = 0.2f;
  static constexpr float kFlyInSeconds = 0.3f;
  static constexpr float kScaleLevels11To20 = 1.2f;

  static CaiView* create();

  virtual int getInitCaiStyle() const { return _initCaiStyle; }
  virtual void setInitCaiStyle(int id) { _initCaiStyle = id; }
  virtual int getCaiStyle() const { return _caiStyle; }
  virtual void setCaiStyle(int id) { _caiStyle = id; }
  // 120 or 121 when the dish carries a sauce, else 0.
  virtual int getJiangStyle() const { return _jiangStyle; }
  virtual void setJiangStyle(int id) { _jiangStyle = id; }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Redraws the dish and sauce pictures from the current ids, back at the
  // slot's centre with its actions stopped; a delivery flight under way
  // ends (the chime stops, the slot drops back).
  void addCai();
  // Redrawn, then jumps up and settles (a merge).
  void addCaiHeCheng();
  // A new dish from the chef: redrawn, then flown in from `world` (a world
  // position) to its place in 0.3 s above the other slots, with a looping
  // chime while it flies.
  void addCaiXinZhiZuo(const kvt::Vec2& world);
  // The slot is emptied: no dish, no sauce.
  void clearCai();
  // What a drop at the world point does: the bin, a plate, an equal dish.
  // True when the dish was used (thrown, served or merged); the drag image
  // is then hidden.
  bool decodeHit(const kvt::Vec2& point);

  bool isFlyingIn() const { return _flyingIn; }

 protected:
  CaiView() = default;
  friend class BaseView;

 private:
  // Ends a delivery flight early: the chime stops, the slot drops back.
  void stopFlyIn();
  static bool dragAllowed(kvt::Node* slot);

  int32_t _initCaiStyle = 0;
  int32_t _caiStyle = 0;
  int32_t _jiangStyle = 0;
  bool _flyingIn = false;
};
