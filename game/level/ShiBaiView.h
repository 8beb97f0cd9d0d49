#pragma once
// The popup of a lost level. The level builds it 2 s after the loss (0.1 s
// when no one was seated) and passes the goal progress, the consolation
// coins and why the level was lost. It shows the goal beside what was
// reached, a cross on a broken condition, pays the consolation when the
// player replays or leaves, and offers one revive by a watched video (none
// after a broken condition, none after a revive in this visit). It pauses
// the level under it.
//
// It acts once: the consolation is paid at the first "chongwan" or "close",
// whatever taps follow before the switch clears the popup.
#include <string>

#include "level/JieShaoView.h"

class ShiBaiView : public JieShaoView {
 public:
  static constexpr const char* kFile = "kvt_csb/shibai1.csb";
  static constexpr const char* kFileTiaoJian = "kvt_csb/shibai2.csb";
  static constexpr const char* kCross = "PNG/zhuye/shibai_2/X.png";
  static constexpr float kChongWanX = 212;
  static constexpr float kShengJiX = 463;

  static ShiBaiView* create() { return createView<ShiBaiView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  int getHuoDe() const override { return huoDe; }

  void addShengJiNew();
  // The goal count reached and the consolation (raised to 1 below 2); then
  // the goal and reached icons of the chosen level.
  void addInfo(int huoDe, int jinBi);
  // `reason`: the condition key that lost the level, empty when the limit
  // ran out; `canRevive` is false once the level has been revived.
  void addFuHuoBtn(const std::string& reason, bool canRevive);
  // A cross just right of the node.
  void addCha(kvt::Node* node);
  // The reward of the watched video: the level revives and runs on, the
  // popup goes.
  void addFuHuo();

  int huoDe = 0;
  int jinBi = 0;
  std::string reason;  // why the level was lost, as passed
  bool fuHuo = false;  // the revive is offered

 protected:
  ShiBaiView() = default;
  friend class BaseView;

 private:
  bool _done = false;
};
