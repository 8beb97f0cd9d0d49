#pragma once
// The task popup: the three tasks of the current set, each with its text,
// progress bar and done mark, and the reward the set pays.
//
// 0.5 s after it opens, a complete set is claimed by itself: achievement 22
// advances, the reward is paid, a new set is drawn and saved at once, and
// the slots swap: each shrinks away and comes back with the new task
// (3.5 s from the claim with three slots). During the swap "close" does not
// react. Tutorial: at task index 32 or 33 it takes no touch; 0.5 s after it
// opens 33 moves to 34 with a hint on "close", and at 34 only "close" reacts.
#include "shell/SUIView.h"

class RenWuView : public SUIView {
 public:
  static constexpr double kLingJiangDelay = 0.5;
  static constexpr double kSlotFirstDelay = 0.1;
  static constexpr double kSlotStep = 0.5;
  static constexpr double kSlotFade = 0.5;
  static constexpr double kSlotAway = 1.6;  // from a slot's start to its return
  static constexpr double kTextAfterSlots = 0.3;
  static constexpr double kTextWithoutSlots = 0.4;

  static RenWuView* create() { return createView<RenWuView>(); }

  // The reward of a set with `chapters` unlocked chapters.
  static int getJiangLi(int chapters);

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The current set's texts, bars and marks, and the reward.
  void addShuXing();
  // The automatic claim of a complete set.
  void addLingJiang();
  // A new set and the swap of the slots.
  void addZhuangTai();

  // True while the slots swap.
  bool isZhuangTai = false;

 protected:
  RenWuView() = default;
  friend class BaseView;
};
