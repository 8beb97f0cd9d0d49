#pragma once
// The fourth layer of the level screen: the counter ("cai", twelve slots,
// each holding a CaiView named "cai") and the chef ("ren"), who refills one
// emptied slot per cycle. A slot's opacity is its state: 255 full, 254
// emptied and waiting for the chef; a hidden slot is not part of the
// counter (the belt upgrade shows 9 to 12).
#include "level/GuanKaCaoZuoJiangView.h"

class GuanKaCaoZuoCaiView : public GuanKaCaoZuoJiangView {
 public:
  static constexpr uint8_t kSlotEmpty = 254;
  static constexpr float kNextCycleDelay = 0.1f;

  // Every slot gets its small plate and its base dish, level's base dishes
  // in turn; the slots beyond the belt's level hide.
  void addInitCai();
  // The chef stands idle.
  void addZuoCaiEnd_DianZhang();
  // The chef starts a refill when the level runs, the chef is free and a
  // shown slot is empty; else goes idle.
  void addZuoCai_DianZhang();
  // The first emptied shown slot gets its base dish back.
  void addShangCai_DianZhang();

 protected:
  GuanKaCaoZuoCaiView() = default;

 private:
  void setChefAnimation(const char* suffix);
  kvt::Node* firstEmptySlot() const;
};
