#pragma once
// The skin popup: fifteen cells, one per chapter and skin level, on three
// pages in "pifu". A cell of a locked chapter shows its lock and grey
// picture and opens the chapter's hint (PiFuKaiSuoView); a level not owned
// shows its price, and the next level to buy opens its previews and buy
// (PiFuXiangQingView); a later level only tells that the one before comes
// first; an owned level shows its use button.
//
// A page turn takes 0.5 s, with the view's own opacity at 254 meanwhile
// (busy: no touch is taken).
//
// Skin tutorial (skin index 37 to 40): a popup opened at one of these
// indices runs it: at 37, 0.5 s after opening, 38 with a hint on chapter 1's
// level-2 cell; at 38 only that cell; at 40 only "close". A popup opened
// outside those indices takes its touches normally for its whole life.
#include "shell/SUIView.h"

class PiFuView : public SUIView {
 public:
  static constexpr int kPageNum = 3;
  static constexpr double kXinShouDelay = 0.5;
  static constexpr double kTurnSwitch = 0.3;
  static constexpr double kTurnEnd = 0.2;
  static constexpr int kBusyOpacity = 254;
  static constexpr const char* kInUseImage = "PNG/zhuye/pifu/yishiyong.png";
  static constexpr const char* kUseImage = "PNG/zhuye/pifu/shiyong.png";
  static constexpr const char* kFireworksSound = "PNG/zhuye/pifu/yanhua.mp3";

  static PiFuView* create() { return createView<PiFuView>(); }

  // The chapter of a cell by its name: "pifu2" to "pifu5" give 2 to 5, any
  // other name 1.
  static int getCellZhangJie(const kvt::Node* cell);
  // The tutorial's cell: chapter 1, level 2, on page "pifu1".
  kvt::Node* getXinShouCell() const;

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  void addInit();
  // Every cell by its chapter's state and its skin record.
  void changeXinXi();
  void addXinShou();
  // Turns to currentYe, already moved one page on (next) or back.
  void addFanYe(bool next);
  void addFanYeAnNiu();

  // The page shown, 1 to 3.
  int currentYe = 1;

 protected:
  PiFuView() = default;
  friend class BaseView;

 private:
  kvt::Node* pages() const;
  void onIcon(kvt::Node* icon);
  void onShiYong(kvt::Node* button);
  // The tutorial runs in this popup: it opened at skin index 37 to 40.
  bool _xinShou = false;
};
