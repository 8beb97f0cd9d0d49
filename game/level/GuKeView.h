#pragma once
// One customer of the level screen, the child of a seat node (tag 1, 2 or 3)
// standing at the seat's origin. Its whole visit reads as one sequence:
//
//   addJinLai   walks in from a screen edge (3 s to seats 1 and 3, 2 s to
//               seat 2); on arrival stands and, unless the level has ended,
//               opens its order bubble (child "xuqiu"); 0.5 s later its plate
//               shows and it joins the level's guKeList (it can be served).
//   addChi      the order is complete: eats for the "tuopan" upgrade's time
//               (3, 2, 1 or 0.5 s), then leaves.
//   addLiKai    walks out to a screen edge (1 s from seats 1 and 3, 2 s from
//               seat 2; 3 s when it never reached guKeList) and removes
//               itself; `normal` departures (served, or out of patience)
//               then tell the level, which may decide a customer-limited
//               level.
//
// Its look (1 to 10, its tag) comes from the entry counter of DataManager:
// the customers of a level wear looks 1, 2, ..., 10, 1, ... in turn.
#include <string>

#include "shell/BaseView.h"

class GuKeXuQiuView;

class GuKeView : public BaseView {
 public:
  static constexpr int kLooks = 10;
  static constexpr float kEdgeMargin = 200;
  static constexpr float kJinLaiSide = 3.0f;    // seats 1 and 3
  static constexpr float kJinLaiMiddle = 2.0f;  // seat 2
  static constexpr float kLiKaiSide = 1.0f;
  static constexpr float kLiKaiMiddle = 2.0f;
  static constexpr float kLiKaiUnseated = 3.0f;
  static constexpr float kSeatedDelay = 0.5f;

  static GuKeView* create();

  void onRun() override;

  void addJinLai();
  void addZuLu();
  void addZhanLi();
  void addChi();
  void addLiKai(bool normal);
  // The level is over: the bubble stops and shrinks away (it stays a child).
  void addGuKeJieShu();
  void addKaiXin(bool) {}
  void addShiWang(bool) {}
  void addShengQi(bool) {}

  // The seat number (the parent's tag), 0 off a seat.
  int getSeat() const;
  GuKeXuQiuView* getXuQiu() const;

 protected:
  GuKeView() = default;
  friend class BaseView;

 private:
  void showFile(const char* state, bool blink);
};
