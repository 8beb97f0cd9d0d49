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
  static constexpr int kZhuTangTag = 0x7a7401;
  static constexpr int kJiaYinLiaoTag = 0x7a7402;

  // The pot cooks every empty bowl at once (opacity 254 while it cooks); a
  // tap with no empty bowl, or while it cooks, does nothing.
  void addZhuTang();
  // The cooking is done: every bowl empty by now is full.
  void addZhuTangEnd();
  bool getIsZhuTang() const;
  // One cup refills on its own timer, then shows full. A cup whose refill
  // is already pending keeps that one.
  void addJiaYinLiao(kvt::Node* cup);
  static bool getIsJiaYinLiao(kvt::Node* cup);

 protected:
  GuanKaCaoZuoJiangView() = default;
};
