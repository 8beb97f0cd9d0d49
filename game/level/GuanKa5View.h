#pragma once
// The level screen of chapter 5 (levels 41 to 50, and any other level number): the scene file
// "kvt_csb/guanka5.csb" dressed with chapter 5's skin and belt, then the
// common level build (GuanKaView).
#include "level/GuanKaView.h"

class GuanKa5View : public GuanKaView {
 public:
  static GuanKa5View* create();

  void onRun() override;
  int getZhangJieClass() const override { return 5; }
  // The skin in use of chapter 5 and its belt upgrade's picture.
  void addPiFu();

 protected:
  GuanKa5View() = default;
  friend class BaseView;
};
