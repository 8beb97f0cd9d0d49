#pragma once
// One dish on a counter slot: the slot's child named "cai". It shows the
// dish's picture as its own child sprite "cai" and, when the dish carries a
// sauce, the sauce's picture as the child sprite "jiang".
//
// Here the dish is only shown and refilled; dragging, merging and serving
// it are not part of this class yet.
#include <cstdint>

#include "kvt/base/Geometry.h"
#include "shell/DropView.h"

class CaiView : public DropView {
 public:
  static CaiView* create();

  virtual int getCaiStyle() const { return _caiStyle; }
  virtual void setCaiStyle(int id) { _caiStyle = id; }
  // The slot's base dish, which the chef puts back after the dish is used.
  virtual int getInitCaiStyle() const { return _initCaiStyle; }
  virtual void setInitCaiStyle(int id) { _initCaiStyle = id; }
  // 120 or 121 when the dish carries a sauce, else 0.
  virtual int getJiangStyle() const { return _jiangStyle; }
  virtual void setJiangStyle(int id) { _jiangStyle = id; }

  // Redraws the dish and sauce pictures from the current ids; no dish (0)
  // hides both.
  void addCai();
  // A new dish from the chef: redrawn, then flown in from `world` (a world
  // position) to its place in 0.3 s.
  void addCaiXinZhiZuo(const kvt::Vec2& world);

 protected:
  CaiView() = default;
  friend class BaseView;

 private:
  int32_t _caiStyle = 0;
  int32_t _initCaiStyle = 0;
  int32_t _jiangStyle = 0;
};
