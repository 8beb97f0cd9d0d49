#pragma once
// The popup of a won level. The level has already paid the coins into the
// purse and recorded the win before it builds this popup; the popup shows
// the coins with fireworks, from level 2 on one time in four offers to
// double them for a watched video, and leads back to the chapter screen. It
// pauses the level under it.
//
// It acts once: after "jixu" or a paid double, further taps and a late video
// change nothing.
#include "level/JieShaoView.h"

class ChengGongView : public JieShaoView {
 public:
  static constexpr const char* kFile = "kvt_csb/chenggong.csb";
  static constexpr const char* kSound = "hecai.mp3";
  static constexpr float kJiXuAloneY = 222;

  static ChengGongView* create() { return createView<ChengGongView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The coins the level earned: shown, and twice them on the double offer.
  void addInfo(int jinBi);
  // The reward of the watched video: the coins once more, then the chapter
  // screen.
  void addJiaBei();

  int jinBi = 0;

 protected:
  ChengGongView() = default;
  friend class BaseView;

 private:
  bool _done = false;
};
