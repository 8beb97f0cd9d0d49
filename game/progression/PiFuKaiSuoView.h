#pragma once
// The hint of a skin cell that cannot be bought yet: the hint of its locked
// chapter, or, for a level past the next one to buy, that the level before
// it comes first.
#include "shell/SUIView.h"

class PiFuKaiSuoView : public SUIView {
 public:
  static PiFuKaiSuoView* create() { return createView<PiFuKaiSuoView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Shows only the hint of chapter `zhangjie`.
  void addKaiQi(int zhangjie);
  // Shows only the hint "dengji": buy the level before first.
  void addDengJi();

 protected:
  PiFuKaiSuoView() = default;
  friend class BaseView;
};
