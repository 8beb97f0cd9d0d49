#pragma once
// The level screen of chapter 4 (levels 31 to 40): the scene file
// "kvt_csb/guanka4.csb" dressed with chapter 4's skin and belt, then the
// common level build (GuanKaView).
#include "level/GuanKaView.h"

class GuanKa4View : public GuanKaView {
 public:
  static GuanKa4View* create();

  void onRun() override;
  int getZhangJieClass() const override { return 4; }
  // The skin in use of chapter 4 and its belt upgrade's picture.
  void addPiFu();

 protected:
  GuanKa4View() = default;
  friend class BaseView;
};
