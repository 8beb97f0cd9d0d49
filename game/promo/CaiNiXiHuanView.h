#pragma once
// The suggested-apps popup, which the screen switch adds to UiLayer on every
// sixth entry into a level: a few hot apps in random order (each at most
// once), a button to the full more-apps panel ("btn_more") and a close
// button. It slides in from the left and out to the right.
//
// While it is open the level under it is frozen like under the level's own
// popups, so no seconds or patience go by behind it. The popup is built just
// before its level, so the freeze is taken again on the first frame.
//
// Scene file "apps/app_zhanshi_shu.csb", centred and fitted to 680 x 1024:
// "bg" holds "kuang_root" (the slots, each with a text "name"), "btn_more" and
// "btn_close".
#include <vector>

#include "promo/PromoSlots.h"
#include "shell/BaseView.h"

class CaiNiXiHuanView : public BaseView {
 public:
  static constexpr const char* kName = "cai_view";
  static constexpr int kPollTag = 1202;

  static CaiNiXiHuanView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  void onEnter() override;
  void onExit() override;

  void getHttp();
  void addIcon();
  void addIcon(kvt::Node* slot, int index);
  // A random index drawn out of the pool; -1 when it is empty.
  int getSuiJiShu();
  void game_pause(kvt::Node*) {}
  void game_resume(kvt::Node*) {}

  bool isLevelFrozen() const { return _freeze.frozen(); }

 protected:
  CaiNiXiHuanView() = default;
  friend class BaseView;

 private:
  kvt::Node* slots() const;
  kvt::Node* spinner() const;

  bool touchOn = true;
  std::vector<int> pool;
  int current = -1;
  int filled = 0;
  promo::SlotEntries _slots;
  promo::LevelFreeze _freeze;
};
