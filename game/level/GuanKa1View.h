#pragma once
// The level screen of chapter 1 (levels 1 to 10): the scene file
// "kvt_csb/guanka1.csb" dressed with chapter 1's skin and belt, then the
// common level build (GuanKaView).
#include "level/GuanKaView.h"

class GuanKa1View : public GuanKaView {
 public:
  static GuanKa1View* create();

  void onRun() override;
  int getZhangJieClass() const override { return 1; }
  // The skin in use of chapter 1 and its belt upgrade's picture.
  void addPiFu();

 protected:
  GuanKa1View() = default;
  friend class BaseView;
};
