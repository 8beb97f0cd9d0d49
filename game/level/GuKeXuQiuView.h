#pragma once
// The order bubble over a seated customer (the customer's child "xuqiu"). It
// draws the order from the level's weights, shows it with a patience bar and
// three hearts, loses one tick of patience every 0.1 s, takes served items,
// and when the order is complete or patience is gone reports to the level
// (customers served, coins, dishes sold, likes, the leave condition) and sends
// the customer on.
//
// Patience by level band: 300, 270, 240 or 210 ticks (30 s down to 21 s). On
// levels 1 and 2 during the tutorial it does not run down.
#include <cstdint>
#include <vector>

#include "kvt/base/Ref.h"
#include "level/CaiManager.h"
#include "shell/BaseView.h"

namespace kvt {
class LoadingBar;
}

// One ordered item.
struct XUQIU_TYPE {
  int32_t caiStyle = 0;    // a sushi id, 122 soup or 125 drink
  bool isDone = false;     // served
  int32_t jiangStyle = 0;  // 120 or 121 for a sauce wanted on the sushi, else 0
};

class GuKeXuQiuView : public BaseView {
 public:
  static constexpr float kTick = 0.1f;
  static constexpr float kGrow = 0.5f;
  static constexpr int kLastTutorialIndex = 29;

  static GuKeXuQiuView* create();

  void onRun() override;
  void addXinQing();
  void addXuQiu();
  void addXingQingAction();
  // Takes the first open item with this dish and sauce; false (nothing
  // changed) when there is none.
  bool decodeShiWu(int caiStyle, int jiangStyle);
  // Ticks the shown picture of order item `place` (from 0).
  void addDuiGou(int place);
  void addShiWuXinQing();
  void addJieShu();
  // leave: patience ran out (true) or the order was completed (false).
  void removeXuQiu(bool leave);

  // The rules alone, for the level and the tests:
  // patience of a level (1 to 50) in ticks;
  static int getMaxXinQing(int level);
  // hearts shown (0 to 3) and likes given (0 to 2) at `xinQing` of `max`;
  static int getXinNum(int xinQing, int max);
  static int getZanNum(int xinQing, int max);
  // `n` items drawn with gameRand() from a level's row: each over the row's
  // sum of non-sauce weights (so no draw misses), with the row's sauces
  // tried in row order on a sushi. A row with no non-sauce weight gives none.
  static std::vector<XUQIU_TYPE> drawXuQiu(int n, const std::vector<CAI_DINGDAN_GAILV_STYLE>& row);

  int xinQing = 300;     // patience left, in ticks
  int maxXinQing = 300;  // patience at the start
  std::vector<XUQIU_TYPE> xuQiuList;

 protected:
  GuKeXuQiuView() = default;
  friend class BaseView;

 private:
  void addXuQiuView();
  // The nodes every tick redraws, found once.
  kvt::WeakRef<kvt::LoadingBar> _bar;
  kvt::WeakRef<kvt::Node> _xin[3];
};
