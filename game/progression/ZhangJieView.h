#pragma once
// The chapter screen (scene 4): five chapter pages of ten level buttons side
// by side in the strip "zhangjie", one shown at a time; the HUD on top; the
// closed-book overlay that the first visit of a run opens with.
//
// Timeline of a visit: at 0 s the build, zoomed in (or the overlay on the
// first visit of a run, outside tutorial steps 5-29); at 1.5 s the automatic
// turn to a newly opened chapter and the tutorial hooks; at 4.5 s the
// all-cleared popup when it is due.
//
// A level button's tag is its level id; its opacity is its state: 255
// playable (passed, or the frontier with its badge while new), 254 locked
// (with its lock). Page turns take 0.3 s with this view's touch off, so a
// second turn cannot start while one runs.
//
// Fields: xinXiView and openView are children of this view (not owned
// elsewhere); the coin purse and the progression popups reach the HUD
// through xinXiView while this view is MainLayer's UI node.
#include <vector>

#include "kvt/base/Ref.h"
#include "shell/BaseView.h"

namespace kvt {
class Sprite;
}
class ZhangJieXinXiView;
class ZhangJieOpenView;

class ZhangJieView : public BaseView {
 public:
  static constexpr int kPageNum = 5;
  static constexpr int kLevelsPerPage = 10;
  static constexpr float kPageWidth = 680;
  // One step below full: looks the same, marks the button as locked.
  static constexpr int kLockedOpacity = 254;
  static constexpr double kTurnTime = 0.3;
  static constexpr double kAutoTurnDelay = 1.5;
  static constexpr double kTongGuanDelay = 3.0;  // after the automatic turn
  static constexpr int kHudZ = 10;
  static constexpr const char* kFrontierImage = "PNG/zhuye/guanqiananniu/guoguan.png";
  static constexpr const char* kLockedImage = "PNG/zhuye/guanqiananniu/shangsuo.png";
  static constexpr const char* kLockImage = "PNG/zhuye/caidan/suo.png";
  static constexpr const char* kBlurImage = "PNG/zhuye/bj/mohu.png";
  static constexpr const char* kLockedPicture = "PNG/zhuye/zhangjiekuang/tupian_z0.png";

  static ZhangJieView* create() { return createView<ZhangJieView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  void addZhangJie();
  void removeZhangJie();
  // The background of the shown chapter's skin in use.
  void addBj(bool animate);
  void addIcon();
  void addInit();
  void addFanYeAnNiu();
  // Turns to currentPage, already moved one page on (forward) or back.
  void addFanYe(bool forward);
  // Turns to the newest open chapter when one has opened since the last visit.
  void addFaYeAuto();
  void addChengJiu();
  void removeChengJiu();
  void addXinShou();
  void addTongGuan();

  // The button of level `id` (1..50), or null.
  kvt::Sprite* getGuanKaButton(int id) const;

  int currentPage = 1;
  ZhangJieXinXiView* xinXiView = nullptr;
  ZhangJieOpenView* openView = nullptr;

 protected:
  ZhangJieView() = default;
  friend class BaseView;

 private:
  kvt::Node* strip() const;
  kvt::Node* page(int p) const;
  void turnPage(int from, int to);
  void onGuanKa(kvt::Node* button);
  // The level start popup for the chosen level. It is not built yet: the
  // level itself opens in its place.
  void openKaiShi();
  // The achievements wall shown in place of the pages.
  BaseView* createChengJiuView();

  std::vector<kvt::WeakRef<kvt::Sprite>> _buttons;  // index = level id - 1
  kvt::WeakRef<kvt::Sprite> _bj;  // the background sprite shown now
};
