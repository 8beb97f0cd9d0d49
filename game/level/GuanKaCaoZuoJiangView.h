#pragma once
// The third layer of the level screen: the sauce bottles ("jiemojiang",
// "shalajiang"), the soup pot ("tangguo") with its bowls ("tang") and the
// drink cups ("yinliao"), dressed by their upgrades' levels. A chapter whose
// scene file lacks a station has none; every step checks for its node.
#include "level/GuanKaCaoZuoGuKeView.h"

class GuanKaCaoZuoJiangView : public GuanKaCaoZuoGuKeView {
 public:
  void addJiang();
  // w bowls, empty (opacity 0), for "weizengtang" level w.
  void addTang();
  // y cups, full, for "yinliao" level y.
  void addYinLiao();
  // The pot cooks every empty bowl at once. Not built yet: a tap on the pot
  // does nothing.
  void addZhuTang();
  // One cup refills on its own timer, then shows full.
  void addJiaYinLiao(kvt::Node* cup);

 protected:
  GuanKaCaoZuoJiangView() = default;
};
