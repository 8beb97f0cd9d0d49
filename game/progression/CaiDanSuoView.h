#pragma once
// The notice of a locked dish in the menu: the level that first serves it.
#include "shell/SUIView.h"

class CaiDanSuoView : public SUIView {
 public:
  static CaiDanSuoView* create() { return createView<CaiDanSuoView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Writes the level into "num".
  void addKaiQi(int level);

 protected:
  CaiDanSuoView() = default;
  friend class BaseView;
};
