#pragma once
// The level's pause popup, opened from the HUD's pause button: it freezes
// the level and its sounds, shows the level's dishes as merge chains (one
// row per chain, left to right, grey placeholders after), and offers to
// continue (the level resumes once the popup has closed) or give up (the
// chapter screen, no reward).
//
// Tutorial: at main step 15 the hand moves to "jixu" (16) 1.5 s after the
// popup's own 0.5 s; at 16 only "jixu" answers and moves the tutorial to 17;
// below 16 and at 17 no button answers.
#include <cstdint>
#include <vector>

#include "shell/SUIView.h"

class ZanTingView : public SUIView {
 public:
  static constexpr const char* kFile = "kvt_csb/zanting.csb";
  static constexpr const char* kPlaceholder = "PNG/zhuye/zanting/hui.png";
  static constexpr float kXinShouDelay = 0.5f;
  static constexpr float kXinShouStepDelay = 1.5f;
  static constexpr float kJiXuAloneX = 340;

  static ZanTingView* create() { return createView<ZanTingView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The chosen level's chains into the rows under "icon".
  void addIcon();
  void addXinShou();
  // "fangqi" hidden and "jixu" centred.
  void addKaiShiChu();

  // The dishes of a level's id list split into merge chains: sauces, soup
  // and drink left out; a dish follows the one before it in its row when it
  // is that one's next tier.
  static std::vector<std::vector<int32_t>> getChains(const std::vector<int32_t>& ids);

 protected:
  ZanTingView() = default;
  friend class BaseView;
};
