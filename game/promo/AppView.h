#pragma once
// The more-apps panel: the new apps in the fixed slots of "gundong"/"xin" at
// the top, the hot apps in a growing grid of rows of four below, and a close
// button that stays put while the content scrolls. Icons come one after the
// other as their pictures are there (a spinner waits on the slot), a few with
// NEW badges; a tap hands the app's link to the Java part. It slides in from
// the left and, closed, slides out to the left and removes itself.
//
// Callers add AppView::create() to the running scene, above the five layers.
// It replaces the popup listener with its own fixed priority: -9, or -11 when
// another panel ("app_view", "tuichu_view") is already in its parent, so the
// newer one is asked first. The banner is hidden while it is open and comes
// back when no panel of the cross-promotion remains.
//
// Scene files: "apps/apps_bj_heng.csb" (background, cover 1024 x 680),
// "apps/apps_shu.csb" (the scrolled content, top centre, fit 680 x 1024:
// "gundong"/"xin" slots each with a text "name", "gundong"/"gengduo" the grid's
// anchor, "end" the bottom marker), "apps/apps_shu_close.csb" ("close", top
// left) and "apps/apps_1ceng_shu.csb" (one row: "gengduo" with four slots).
#include "kvt/widgets/ScrollView.h"
#include "promo/PromoSlots.h"
#include "shell/SUIView.h"

class AppView : public SUIView {
 public:
  static constexpr const char* kName = "app_view";
  static constexpr const char* kRemovedName = "removed_app_view";
  static constexpr int kPollTag = 1200;
  static constexpr float kTapSlop = 20;
  static constexpr float kRowStep = -220;
  static constexpr int kPriority = -9;
  static constexpr int kPriorityOverPanel = -11;
  // New-app slots with a NEW badge, one row per AppManager::newPattern.
  static constexpr int NEW[6][4] = {{1, 4, 6, 11}, {2, 5, 8, 12}, {3, 6, 8, 11},
                                    {1, 3, 5, 10}, {2, 4, 10, 12}, {3, 5, 7, 10}};

  static AppView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  void onEnter() override;
  void onExit() override;

  // The fill steps.
  void getHttp();
  void addXin();
  void addIcon(kvt::Node* slot, int list, int index, bool firstTry);
  void addGengDuoCeng(int r);
  void addGengDuoIcon();
  void addGengDuo();

  kvt::ScrollView* getScrollView() const { return _scroll.get(); }
  kvt::Node* getCloseLayer() const { return _closeLayer.get(); }
  int getRows() const { return rows; }
  bool isScrollable() const { return scrollable; }
  // The fixed priority its listener got, 0 before it entered.
  int getPriority() const { return _priority; }

 protected:
  AppView() = default;
  friend class BaseView;

 private:
  kvt::Node* xinNode() const;
  kvt::Node* gengDuoNode() const;
  kvt::Node* spinner() const;
  bool badged(int list, int index) const;
  void next(int list);
  void close();

  bool layoutPending = true;
  int xinFilled = 0;
  int col = 0;
  int rows = 0;
  int row = 0;
  bool xinDone = false;
  bool touchOn = true;
  kvt::Vec2 touchBegin;
  bool scrollable = false;
  bool _fillStarted = false;
  int _priority = 0;
  kvt::WeakRef<kvt::Node> _closeLayer;
  kvt::WeakRef<kvt::ScrollView> _scroll;
  promo::SlotEntries _slots;
};
