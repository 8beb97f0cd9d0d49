#pragma once
// The upgrade list: the player's coins and one row per upgrade that the open
// chapters allow, in table order. A popup (ListSUIView) opened as a new view
// from the level popups, the chapter screen and its HUD; it closes itself.
//
// Rows are never dragged out and a touch outside never closes it. Tutorial
// steps 25 to 29 run through it (and its detail popup): at 26 only the first
// row opens, at 29 only "close" reacts, at 25, 27 and 28 nothing does; at
// every other index "close" works, so a tutorial level lost early cannot
// lock the game behind the list. The popup is modal: it takes every touch.
#include "shell/ListSUIView.h"

class ShengJiView : public ListSUIView {
 public:
  static constexpr double kXinShouDelay = 0.7;

  static ShengJiView* create() { return createView<ShengJiView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The coin count into "jinbi"/"num".
  void changeXinXi();
  // Builds the rows.
  void addList();

 protected:
  ShengJiView() = default;
  friend class BaseView;
};
