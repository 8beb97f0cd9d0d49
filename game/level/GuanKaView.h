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
// Touch: counter dishes drag themselves (CaiView); this view drags the sauce
// bottles, full bowls and full cups, and takes taps on the soup pot and the
// automatic-serving button. Drops count only while getIsDropOpen(): the
// level has not been decided and no popup has paused it. onPause cancels a
// drag in progress (cancelDrops), so a popup never leaves a dragged dish
// hidden or lets a drop land under it.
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
  // Freezes the level under a popup; a drag in progress is cancelled and
  // drops are ignored until onResume.
  void onPause(bool fromSelf);
  void onResume();
  // Ends every drag of the level at once (the image goes, the dragged dish,
  // bowl, cup or bottle shows again); a popup that opens over the level
  // without pausing it calls this.
  void cancelDrops();
  // Drops and the level's own touches count: not decided, not paused.
  bool getIsDropOpen() const;

  // --- serving and goals --------------------------------------------------
  // Does the customer on `seat` take the item? Plays the error feedback when
  // no listed customer does.
  bool decodeShiWu(int seat, int dish, int sauce);
  // Draws a served item on the seat's plate.
  void decodePanZi(int seat, int dish, int sauce);
  // The trash can takes a dropped dish: its lid opens and a copy of the dish
  // falls in and stays there.
  void addLaJiTong(kvt::Node* node);
  void addZhiZuoRen();
  void addZhiZuoJinBi(int coins, kvt::Node* from);
  void addZhiZuoLiaoLi(int items);
  void addZhiZuoZan(int likes, kvt::Node* from);
  // The automatic-serving button ("zidong"): hidden while the tutorial runs
  // or no use is left; else it jumps in 10 s later, glowing and pulsing.
  void addAuToShangCai_Fei();
  // Every 0.5 s: bright (255) while a rewarded video is loaded, dimmed (254)
  // otherwise.
  void addAuToShangCai_Hui();
  // The reward of a watched video started from the button: one use serves
  // every open order of every seated customer. Paid only while the level is
  // undecided and a use is left.
  void addAuToShangCai();

  kvt::Vec2 laJiTongGaiZiPos;  // the trash-can lid's rest position
  int ziDongNum = 2;           // automatic-serving uses left
  kvt::Vec2 ziDongPos;         // the automatic-serving button's rest position

  static constexpr float kZiDongDelay = 10;
  static constexpr float kZiDongJumpSeconds = 1.2f;
  static constexpr float kZiDongJumpHeight = 605;
  static constexpr float kZiDongAway = 680;

 protected:
  GuanKaView() = default;

  // The first step of a chapter's build: its scene file
  // "kvt_csb/guanka<n>.csb" as the UI node, timeline looping.
  void loadZhangJie(int n);
  // The chapter's skin and belt pictures.
  void addZhangJiePiFu(int n);

 private:
  void addGuKeShiJian();
  // Three coins or `count` likes fly from `from` to the bar's goal icon.
  void addFei(const char* image, int count, kvt::Node* from, const char* to);
  void dropOnLevel(kvt::Touch* touch);

  bool _started = false;  // addKaiShi has run: isEnd now means decided
  bool _paused = false;   // a popup holds the level
};
