#pragma once
// The level screen: one object built from five classes stacked by
// inheritance, each adding one side of the restaurant, and one subclass per
// chapter on top. Only the chapter classes are created.
//
//   DropView
//   -> GuanKaBaseView        the flags isZhiZuo, isEnd (true until the start),
//                            isFuHuo, and the information bar (guanKaXinXiView)
//   -> GuanKaCaoZuoGuKeView  seats, plates, arrivals, guKeList, the
//                            customer-limit check
//   -> GuanKaCaoZuoJiangView sauces, soup pot and bowls, drink cups
//   -> GuanKaCaoZuoCaiView   the counter's twelve slots and the chef
//   -> GuanKaView            start, serving hooks, goals, end, revive, pause
//   -> GuanKa1View..GuanKa5View   the chapter's scene file, skin and belt
//
// Who owns what: the level view owns its UI node (the chapter's scene file)
// and the information bar as children; seats own their customer (a GuKeView),
// a customer owns its order bubble (a GuKeXuQiuView, child "xuqiu"); the
// popups live on UiLayer. guKeList and guanKaXinXiView point at nodes owned by
// the tree and hold no reference. Other code finds the running level with
// getRunning(): MainLayer's UI node when it is a GuanKaView.
//
// The level's clock, all engine actions on the level's own nodes:
//   0 s    onRun builds the stations, the bar and the idle chef; isEnd true.
//   1.3 s  addKaiShi: isEnd false; a time level's bar starts its 1 s countdown
//          (it decides the level on the tick that finds 1 second left); the
//          tutorial hooks run.
//   3.3 s  the first arrival (addGuKe), then one every 6 s (levels 1-30) or
//          5 s (31-50). The spawner never stops; an arrival does nothing
//          while isEnd is true, so after a revive customers come again.
//   every 0.1 s each open order bubble loses one tick of patience.
// The decision (addZhiZuoJieShu) comes from the countdown's last second or,
// on a customer-limited level, from the last departure once every seat is
// empty: won when the goal counter reached the goal, else lost. A customer
// leaving unserved on a "tiaojian_likai" level loses at once (setTiaoJian).
// There is no early win.
//
// Pause: onPause(true) walks the tree breadth first from the level view and
// holds every node's actions and timers, those started during the pause
// included (so what the revive starts under the failure popup waits for the
// popup to close); touch listeners stay on. The countdown, the spawner, the
// chef, the stations, the bubbles' patience and every timeline freeze
// together. onResume() walks the same way and resumes each node's actions,
// timers and touch listeners, which also lifts the tutorial's hold on the
// UI node.
#include <string>

#include "kvt/base/Geometry.h"
#include "level/GuanKaCaoZuoCaiView.h"

class GuanKaView : public GuanKaCaoZuoCaiView {
 public:
  static constexpr float kKaiShiDelay = 1.3f;
  static constexpr float kFirstGuKeDelay = 2.0f;
  static constexpr float kGuKeInterval = 6.0f;      // levels 1-30
  static constexpr float kGuKeIntervalLate = 5.0f;  // levels 31-50
  static constexpr float kShiBaiDelay = 2.0f;       // a customer was sent out first
  static constexpr float kShiBaiDelayEmpty = 0.1f;  // no one was seated
  static constexpr int kFuHuoSeconds = 40;
  static constexpr int kFuHuoGuKe = 2;

  // The running level, or null.
  static GuanKaView* getRunning();

  void onRun() override;
  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // --- the level's course -------------------------------------------------
  void addKaiShi();
  void addXinShou();
  // A customer broke a rule named `key`; loses the level when the level
  // forbids it.
  void setTiaoJian(const std::string& key);
  // The end decision: stops the seated customers' bubbles, then won or lost
  // by the goal.
  void addZhiZuoJieShu();
  // Lost: `reason` is the broken condition's key, empty for a missed goal.
  void addShiBai(const std::string& reason);
  void addChengGong();
  void clearDongZuo();
  void addFuHuo();
  void onPause(bool fromSelf);
  void onResume();

  // --- serving and goals --------------------------------------------------
  // Does the customer on `seat` take the item? Plays the error feedback when
  // no listed customer does.
  bool decodeShiWu(int seat, int dish, int sauce);
  // Draws a served item on the seat's plate.
  void decodePanZi(int seat, int dish, int sauce);
  // The trash can takes a dropped dish. Not built yet: nothing happens.
  void addLaJiTong(kvt::Node* node);
  void addZhiZuoRen();
  void addZhiZuoJinBi(int coins, kvt::Node* from);
  void addZhiZuoLiaoLi(int items);
  void addZhiZuoZan(int likes, kvt::Node* from);
  // The automatic-serving button: hidden while the tutorial runs or no use is
  // left; its entrance and its reward are not built yet.
  void addAuToShangCai_Fei();
  void addAuToShangCai_Hui();
  void addAuToShangCai();

  kvt::Vec2 laJiTongGaiZiPos;  // the trash-can lid's rest position
  int ziDongNum = 2;           // automatic-serving uses left

 protected:
  GuanKaView() = default;

  // The first step of a chapter's build: its scene file
  // "kvt_csb/guanka<n>.csb" as the UI node, timeline looping.
  void loadZhangJie(int n);
  // The chapter's skin and belt pictures.
  void addZhangJiePiFu(int n);

 private:
  void addGuKeShiJian();
};
