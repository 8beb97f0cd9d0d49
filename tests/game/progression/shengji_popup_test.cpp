// The upgrade list and its detail popup: which rows are listed, how a row
// shows its level, the before and after values, buying at the price and one
// coin short, "close" by tutorial step, and tutorial steps 25 to 30.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "progression/GouMaiBuZuView.h"
#include "progression/ShengJiIconView.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/ShengJiXinXiView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/DataManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"
#include "support/game/GameViews.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::popup;

namespace {

Settings& store() { return Settings::getInstance(); }
// Hands back a reference into the manager's own list, so writing row(...).level changes the live
// table without saving it. An unknown name yields the shared empty row, which no screen reads.
SHENGJI_TYPE& row(const std::string& name) {
  for (SHENGJI_TYPE& r : ShengJiManager::getInstance()->shengJiList)
    if (r.name == name) return r;
  static SHENGJI_TYPE none;
  return none;
}
// The cast gives null for a null node as well as for one that is not a Label, so a missing label
// turns into a failed text comparison instead of a crash.
std::string textOf(Node* n) {
  auto* l = dynamic_cast<Label*>(n);
  return l ? l->getString() : "<none>";
}
class Upgrades : public ::testing::Test {
 protected:
  // The stored values must be written before h.boot(), which loads them. The defaults stand for a
  // player past the tutorial (30) with one chapter open. A failing ASSERT here returns only from
  // this helper, not from the test that called it.
  void boot(int coins = 100, int chapters = 1, int xinShou = 30) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinShou);
    h.storeInt("jinbi", coins);
    h.storeInt("max_zhangjie", chapters);
    ASSERT_TRUE(h.boot());
    chapter = kvt_test::openChapterScreen();
    ASSERT_NE(chapter, nullptr);
    h.advance(0.6);
  }
  // Needs boot() first. It overwrites list, so rowView() and listed() then refer to the list
  // opened last; row pointers taken from an earlier one must not be used again.
  ShengJiView* open() {
    list = ShengJiView::create();
    UiLayer::getInstance()->addSUINode(list);
    h.advance(0.8);  // opened and slid to the top
    return list;
  }
  // getIconNum() is the row's index in shengJiList, not its place on screen. With one chapter
  // open, "tuopan" is listed third but carries index 10. A row that is not listed gives null.
  ShengJiIconView* rowView(const std::string& name) {
    for (const auto& icon : list->getIcons()) {
      auto* r = static_cast<ShengJiIconView*>(icon.get());
      if (ShengJiManager::getInstance()->shengJiList[static_cast<size_t>(r->getIconNum())].name == name) return r;
    }
    return nullptr;
  }
  // Keeps the order of getIcons(), so comparing the result checks the order of the rows as well as
  // which ones are there.
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const auto& icon : list->getIcons())
      names.push_back(ShengJiManager::getInstance()->shengJiList[static_cast<size_t>(icon->getIconNum())].name);
    return names;
  }
  Node* part(ShengJiIconView* r, const std::string& path) { return GameHarness::find(r->getUINode(), "icon/" + path); }
  // A star group has two layers: its children are the steps, and their children are the star
  // sprites. A star counts as lit by its picture file alone. Each node in the second layer must be
  // a Sprite, as the cast is used unchecked.
  int litStars(ShengJiIconView* r, const char* group) {
    int n = 0;
    for (Node* step : part(r, group)->getChildren())
      for (Node* s : step->getChildren())
        n += dynamic_cast<Sprite*>(s)->getResourceName() == "PNG/zhuye/shengji/xing.png";
    return n;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result is
  // null if no detail popup came up, so callers check it before use.
  ShengJiXinXiView* openDetail(const std::string& name) {
    EXPECT_TRUE(h.tap(rowView(name)));
    h.advance(0.6);
    return popup<ShengJiXinXiView>();
  }

  GameHarness h;
  // Null until boot() has opened the chapter screen; one test reads its coin display from here
  // while the list lies above it.
  ZhangJieView* chapter = nullptr;
  ShengJiView* list = nullptr;
};

TEST_F(Upgrades, TheListShowsTheRowsOfTheOpenChaptersInTableOrder) {
  boot(100, 1);
  open();
  EXPECT_EQ(listed(), (std::vector<std::string>{"zhizuoxiaolv", "guidao_zhangjie1", "tuopan"}));
  EXPECT_EQ(textOf(GameHarness::find(list->getUINode(), "jinbi/num")), "100");
  // Takes the old list off the layer before the chapter count changes, so the next open() builds
  // its rows for the new count and is the only list there.
  UiLayer::getInstance()->removeAllChildren();
  ZhengJieManager::getInstance()->setZhangJie(3);
  open();
  // Three open chapters give eight of the eleven rows: the counters of chapters 4 and 5 and
  // "yinliao" are still left out.
  EXPECT_EQ(listed(), (std::vector<std::string>{"zhizuoxiaolv", "guidao_zhangjie1", "guidao_zhangjie2",
                                                "guidao_zhangjie3", "jiemojiang", "shalajiang", "weizengtang",
                                                "tuopan"}));
  UiLayer::getInstance()->removeAllChildren();
  ZhengJieManager::getInstance()->setZhangJie(5);
  open();
  EXPECT_EQ(listed().size(), 11u);
}

TEST_F(Upgrades, ARowShowsItsPictureStarsAndPriceOrMax) {
  boot(100, 2);
  // Levels are set before open(), so the rows are built from them: 5 is the maximum of this row,
  // and 2 is the middle of the three levels of "shalajiang".
  row("zhizuoxiaolv").level = 5;
  row("shalajiang").level = 2;
  open();
  ShengJiIconView* belt = rowView("guidao_zhangjie2");
  EXPECT_TRUE(part(belt, "zhangjieming")->isVisible());
  EXPECT_EQ(dynamic_cast<Sprite*>(part(belt, "zhangjieming"))->getResourceName(),
            "PNG/zhuye/zhangjiekuang/zhuangjie_2.png");
  EXPECT_EQ(dynamic_cast<Sprite*>(part(belt, "icon"))->getResourceName(),
            "PNG/zhuye/shengji/guidaoshengji/zhangjie_2/dengji_1.png");
  // The group number is the row's maximum minus one, and the lit stars are its level minus one.
  // This row has maximum 4 and level 1, so it shows "xing3" with none lit; "shalajiang" has
  // maximum 3 and level 2, so "xing2" with one lit.
  EXPECT_TRUE(part(belt, "xing3")->isVisible());
  EXPECT_FALSE(part(belt, "xing2")->isVisible());
  EXPECT_EQ(litStars(belt, "xing3"), 0);
  EXPECT_TRUE(part(belt, "jiage")->isVisible());
  EXPECT_FALSE(part(belt, "max")->isVisible());
  // The price shown is that of the next step: level 1 reads price[0] = 400 here, and "shalajiang"
  // at level 2 reads price[1] = 4000.
  EXPECT_EQ(textOf(part(belt, "jiage/num")), "400");

  ShengJiIconView* sauce = rowView("shalajiang");
  EXPECT_FALSE(part(sauce, "zhangjieming")->isVisible());
  EXPECT_EQ(dynamic_cast<Sprite*>(part(sauce, "icon"))->getResourceName(), "PNG/zhuye/shengji/shala_2.png");
  EXPECT_EQ(litStars(sauce, "xing2"), 1);
  EXPECT_EQ(textOf(part(sauce, "jiage/num")), "4000");

  ShengJiIconView* chef = rowView("zhizuoxiaolv");
  EXPECT_TRUE(part(chef, "xing4")->isVisible());
  EXPECT_EQ(litStars(chef, "xing4"), 4);
  EXPECT_TRUE(part(chef, "max")->isVisible());
  EXPECT_FALSE(part(chef, "jiage")->isVisible());
  ASSERT_TRUE(h.tap(chef));
  h.advance(0.6);
  EXPECT_EQ(popup<ShengJiXinXiView>(), nullptr) << "a row at its maximum opens nothing";
}

TEST_F(Upgrades, TheDetailShowsTheValueBeforeAndAfterTheNextLevel) {
  boot();
  struct Case {
    const char* name;
    int level;
    const char* group;
    std::vector<std::string> texts;  // num1_1, num1_2[, num2_1, num2_2]
  };
  // The values match the effects table at the level and the one above it. "weizengtang" at level 2
  // goes from 2 to 3 bowls, and its time drops from 3 to 2. Rows with a single effect fill only
  // the first pair.
  const Case cases[] = {
      {"weizengtang", 2, "wan_shijian", {"2", "3", "3", "2"}},
      {"yinliao", 1, "yinliao_shijian", {"1", "2", "4", "3"}},
      {"guidao_zhangjie3", 3, "guidao", {"11", "12"}},
      {"guidao_zhangjie1", 1, "guidao", {"9", "10"}},
      {"tuopan", 3, "shijian", {"1", "0.5"}},
      {"zhizuoxiaolv", 3, "shijian", {"2", "1"}},
      {"jiemojiang", 1, "jinbi", {"10", "20"}},
      {"shalajiang", 2, "jinbi", {"20", "30"}},
  };
  const auto& rows = ShengJiManager::getInstance()->shengJiList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before addXinXi(), which fills the texts from the row's current level.
    row(c.name).level = c.level;
    int index = 0;
    while (rows[static_cast<size_t>(index)].name != c.name) ++index;
    // The popup is put on no layer, so the RefPtr keeps it alive for the round.
    RefPtr<ShengJiXinXiView> detail(ShengJiXinXiView::create());
    detail->addXinXi(index, nullptr);
    Node* groups = detail->getUINode()->getChildByName("icon");
    // Checks both directions: the expected group is visible and its siblings are hidden, so a
    // second group left showing fails too.
    for (Node* g : groups->getChildren()) EXPECT_EQ(g->isVisible(), g->getName() == c.group) << g->getName();
    Node* g = groups->getChildByName(c.group);
    const char* names[] = {"num1_1", "num1_2", "num2_1", "num2_2"};
    // Runs to the size of texts, so a group with one pair is never asked for num2_1 and num2_2.
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(textOf(g->getChildByName(names[i])), c.texts[i]) << names[i];
    EXPECT_FALSE(textOf(detail->getUINode()->getChildByName("info")).empty());
  }
}

TEST_F(Upgrades, BuyingAtExactlyThePriceSpendsEverythingAndSavesTheLevel) {
  // 50 is price[0] of "guidao_zhangjie1", the step from level 1 to 2, so the balance must land on
  // exactly 0.
  boot(50);
  open();
  ShengJiXinXiView* detail = openDetail("guidao_zhangjie1");
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("queding")));
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 0);
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(store().getIntegerForKey("jinbi", -1), 0);
  EXPECT_EQ(row("guidao_zhangjie1").level, 2);
  EXPECT_EQ(store().getIntegerForKey("shengjiguidao_zhangjie1_num", -1), 2);
  for (int id : {7, 8, 9}) EXPECT_EQ(store().getIntegerForKey("chengjiu" + std::to_string(id) + "_num", -1), 1) << id;
  EXPECT_EQ(textOf(GameHarness::find(list->getUINode(), "jinbi/num")), "0");
  // The chapter screen under the list has its own coin display, which must follow the purchase
  // too.
  EXPECT_EQ(textOf(chapter->xinXiView->getButton("jinbi")->getChildByName("num")), "0");

  ShengJiIconView* belt = rowView("guidao_zhangjie1");
  // The row already offers its next step: level 2 reads price[1] = 100.
  EXPECT_EQ(textOf(part(belt, "jiage/num")), "100");
  // The first star of the first step is the one that level 2 lights. It starts at scale 0 and is
  // checked at 0.4 s, still hidden, and at 0.9 s, fully grown.
  Node* star = part(belt, "xing3")->getChildren()[0]->getChildren()[0];
  EXPECT_FLOAT_EQ(star->getScaleX(), 0);
  h.advance(0.4);
  EXPECT_FLOAT_EQ(star->getScaleX(), 0) << "the new star waits 0.5 s";
  h.advance(0.5);
  EXPECT_FLOAT_EQ(star->getScaleX(), 1);
  EXPECT_EQ(popup<ShengJiXinXiView>(), nullptr) << "the detail popup has closed";
}

TEST_F(Upgrades, OneCoinShortBuysNothingAndKeepsTheDetailOpen) {
  boot(49);
  open();
  ShengJiXinXiView* detail = openDetail("guidao_zhangjie1");
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("queding")));
  // Long enough for the detail popup to have closed if the refused purchase had closed it; the
  // other tests see it gone sooner.
  h.advance(1.0);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 49);
  EXPECT_EQ(store().getIntegerForKey("jinbi", -1), 49);
  EXPECT_EQ(row("guidao_zhangjie1").level, 1);
  // Still the default, so the refused purchase wrote neither the level nor, below, the counter.
  EXPECT_EQ(store().getIntegerForKey("shengjiguidao_zhangjie1_num", -1), -1);
  EXPECT_EQ(store().getIntegerForKey("chengjiu7_num", -1), -1);
  EXPECT_EQ(popup<ShengJiXinXiView>(), detail);
  // The coin-shortage notice is on top and takes every touch until closed.
  GouMaiBuZuView* shortage = popup<GouMaiBuZuView>();
  ASSERT_NE(shortage, nullptr);
  // A true result from tap() does not mean the button reacted: here the touch goes to the notice
  // on top, and the detail stays. The same tap closes the detail once the notice is gone.
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("quxiao")));
  h.advance(0.6);
  EXPECT_EQ(popup<ShengJiXinXiView>(), detail);
  ASSERT_TRUE(h.tap(shortage->getUINode()->getChildByName("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<GouMaiBuZuView>(), nullptr);
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("quxiao")));
  h.advance(0.6);
  EXPECT_EQ(popup<ShengJiXinXiView>(), nullptr);
}

TEST_F(Upgrades, CloseWorksAtEveryTutorialStepOutsideTheUpgradeSteps) {
  boot();
  struct Case {
    int index;
    bool closes;
  };
  for (const Case c : {Case{0, true}, Case{13, true}, Case{24, true}, Case{25, false}, Case{26, false},
                       Case{27, false}, Case{29, true}, Case{30, true}, Case{31, true}}) {
    SCOPED_TRACE(c.index);
    // Steps at which "close" does nothing leave their list behind, and it would be mistaken for
    // the next round's.
    UiLayer::getInstance()->removeAllChildren();
    // Set before open(), because opening can itself move the tutorial on: step 25 becomes 26 while
    // the list slides in.
    XinShouManager::getInstance()->setXinShouIndex(c.index);
    open();
    ASSERT_TRUE(h.tap(list->getUINode()->getChildByName("close")));
    h.advance(0.6);
    EXPECT_EQ(popup<ShengJiView>() == nullptr, c.closes);
    // Closing at 29 is also what ends the tutorial, so the step must have moved to 30.
    if (c.index == 29) {
      EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 30);
    }
  }
}

TEST_F(Upgrades, TheTutorialRunsFromTheListThroughABuyToStepThirty) {
  // 100 coins are exactly the price of the first step of "zhizuoxiaolv", the row the tutorial has
  // the player buy.
  boot(100, 1, 24);
  XinShouManager* x = XinShouManager::getInstance();
  x->setXinShouIndex(25);  // as the start popup's upgrade button sets it
  list = ShengJiView::create();
  UiLayer::getInstance()->addSUINode(list);
  h.advance(0.75);
  EXPECT_EQ(x->getXinShouIndex(), 26);

  // Only the first row opens; "close" does not react.
  ASSERT_TRUE(h.tap(list->getUINode()->getChildByName("close")));
  // The tap is delivered, but at step 26 this row must not open its detail, and the list must
  // survive the tap on "close" before it.
  ASSERT_TRUE(h.tap(rowView("tuopan")));
  h.advance(0.6);
  EXPECT_EQ(popup<ShengJiXinXiView>(), nullptr);
  EXPECT_NE(popup<ShengJiView>(), nullptr);
  ShengJiXinXiView* detail = openDetail("zhizuoxiaolv");
  ASSERT_NE(detail, nullptr);
  // Together with the 0.6 s in openDetail() this makes 0.7 s after the tap, by which time the step
  // has moved on to 27.
  h.advance(0.1);
  EXPECT_EQ(x->getXinShouIndex(), 27);

  // Only "queding" reacts now.
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("close")));
  EXPECT_EQ(popup<ShengJiXinXiView>(), detail);
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("queding")));
  EXPECT_EQ(row("zhizuoxiaolv").level, 2);
  // Memory and store differ on purpose here: the list still has to be closed at step 29, while a
  // restart at this point would load 30.
  EXPECT_EQ(x->getXinShouIndex(), 29) << "held in memory";
  EXPECT_EQ(store().getIntegerForKey("xinshou", -1), 30) << "saved as finished at the buy";
  h.advance(0.6);
  EXPECT_EQ(popup<ShengJiXinXiView>(), nullptr);

  ASSERT_TRUE(h.tap(list->getUINode()->getChildByName("close")));
  // Read before any time is advanced by the test, so the step must change with the tap and not at
  // the end of the closing animation.
  EXPECT_EQ(x->getXinShouIndex(), 30);
  h.advance(0.6);
  EXPECT_EQ(popup<ShengJiView>(), nullptr);
}

}  // namespace
