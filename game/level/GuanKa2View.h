#pragma once
// The level screen of chapter 2 (levels 11 to 20): the scene file
// "kvt_csb/guanka2.csb" dressed with chapter 2's skin and belt, then the
// common level build (GuanKaView).
#include "level/GuanKaView.h"

class GuanKa2View : public GuanKaView {
 public:
  static GuanKa2View* create();

  void onRun() override;
  int getZhangJieClass() const override { return 2; }
  // The skin in use of chapter 2 and its belt upgrade's picture.
  void addPiFu();

 protected:
  GuanKa2View() = default;
  friend class BaseView;
};
