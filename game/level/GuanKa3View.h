#pragma once
// The level screen of chapter 3 (levels 21 to 30): the scene file
// "kvt_csb/guanka3.csb" dressed with chapter 3's skin and belt, then the
// common level build (GuanKaView).
#include "level/GuanKaView.h"

class GuanKa3View : public GuanKaView {
 public:
  static GuanKa3View* create();

  void onRun() override;
  int getZhangJieClass() const override { return 3; }
  // The skin in use of chapter 3 and its belt upgrade's picture.
  void addPiFu();

 protected:
  GuanKa3View() = default;
  friend class BaseView;
};
