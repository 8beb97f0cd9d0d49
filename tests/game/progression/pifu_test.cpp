// The skin popups: the cells by chapter and owned level, buying at the price
// and one coin short, the buy selling only the next level, the use button,
// page turns, the locked-chapter hint, and the skin tutorial 37 to 41
// (including a quick buy at 38 and a popup opened at 36, with "close"
// always reachable at the end). Also the chapter background, which keeps
// the sprite it shows now across cross-fades.
#include <gtest/gtest.h>

#include <string>

#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "progression/ChengJiuManager.h"
#include "progression/GouMaiBuZuView.h"
#include "progression/PiFuKaiSuoView.h"
#include "progression/PiFuManager.h"
#include "progression/PiFuView.h"
#include "progression/PiFuXiangQingView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"
#include "support/game/GameViews.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::popup;

namespace {

Settings& store() { return Settings::getInstance(); }
XinShouManager* xinShou() { return XinShouManager::getInstance(); }
std::string textureOf(Node* n) {
  auto* s = dynamic_cast<Sprite*>(n);
  return s ? s->getResourceName() : "<none>";
}
// The hint view points at the node.
bool hintAt(Node* node) {
  // The hint is looked up by name on each call because it is there only while a hint shows. No
  // hint, a null node or a node without a parent all count as not pointed at.
  Node* quan = XinShouLayer::getInstance()->getChildByName("xinshou_quan");
  if (!quan || !node || !node->getParent()) return false;
  // The two nodes hang under different parents, so both positions are taken to world space before
  // they are compared. A gap under 3 units on each axis counts as a match.
  const Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
  const Vec2 q = quan->getParent()->convertToWorldSpace(quan->getPosition());
  return std::abs(at.x - q.x) < 3 && std::abs(at.y - q.y) < 3;
}

// Sets up the saved game, the chapter screen and the skin popup for the tests. The helpers from
// cell() to detail() read `skins`, so a test sets it first, through open() or from
// popup<PiFuView>() after a tap on the HUD's button. `chapter` and `skins` are plain pointers and
// own nothing.
class Skins : public ::testing::Test {
 protected:
  // `passed` levels won (the frontier is passed + 1), `chapters` open.
  void boot(int coins = 100, int chapters = 2, int passed = 12, int skinIndex = 41, int page = 1) {
    // Everything is stored before h.boot(), so that the game starts from these values. The other
    // tutorial indexes are the same for each test and only pifu_xinshou varies, which keeps the
    // skin tutorial the one under test.
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", 30);
    h.storeInt("renwu_xinshou", 35);
    h.storeInt("dierzhang_xinshou", 47);
    h.storeInt("pifu_xinshou", skinIndex);
    h.storeInt("jinbi", coins);
    h.storeInt("max_zhangjie", chapters);
    h.storeInt("current_zhangjie", page);
    // Levels are marked from 1 without a gap, so passed = 4 puts the frontier at 5, the one place
    // where the chapter hook of the skin tutorial fires.
    for (int id = 1; id <= passed; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
    // The ASSERT macros return from the function they stand in, which is why boot() returns void
    // and hands the screen over through `chapter`.
    ASSERT_TRUE(h.boot());
    chapter = kvt_test::openChapterScreen();
    ASSERT_NE(chapter, nullptr);
    // These 0.6 s count toward the 1.5 s after which the chapter hook moves the index from 36 to
    // 37, so a test that wants 37 advances only 1.0 s more.
    h.advance(0.6);
  }
  // Puts the popup on the UI layer directly, without the HUD's button, and gives its opening 0.6 s
  // to run before a test touches it.
  PiFuView* open() {
    skins = PiFuView::create();
    UiLayer::getInstance()->addSUINode(skins);
    h.advance(0.6);
    return skins;
  }
  // The chapter is part of a cell's name and the level is its tag, so cell(3, 2) is the child
  // "pifu3" with tag 2. Hidden pages are searched too, so a test can read a cell without turning
  // to it; null means there is no such cell.
  Node* cell(int d, int t) {
    for (Node* page : skins->getUINode()->getChildByName("pifu")->getChildren())
      for (Node* c : page->getChildren())
        if (c->getName() == "pifu" + std::to_string(d) && c->getTag() == t) return c;
    return nullptr;
  }
  // Null stands for a missing cell as well as for a missing child of it.
  Node* part(int d, int t, const char* name) { return cell(d, t) ? cell(d, t)->getChildByName(name) : nullptr; }
  // The price text is the first child of "jiage". It is read whether or not the label shows, but
  // the cell must exist, as nothing here checks for null.
  std::string price(int d, int t) { return dynamic_cast<Label*>(part(d, t, "jiage")->getChildren().front())->getString(); }
  Node* ui(const char* name) { return skins->getUINode()->getChildByName(name); }
  // The detail is a child of the skin popup and not of the UI layer, so popup<>() is not used for
  // it. Null tells the tests that it has closed.
  PiFuXiangQingView* detail() {
    for (Node* c : skins->getChildren())
      if (auto* d = dynamic_cast<PiFuXiangQingView*>(c)) return d;
    return nullptr;
  }
  // What the popup's touch-began makes of a touch on `node`.
  Node* reacts(BaseView* view, Node* node) {
    // Only touch-began is sent, so the click node shows what would react without running the
    // button's action. It is cleared afterwards, or the probe would leave the popup with a pressed
    // button that a later touch-ended could act on.
    RefPtr<Touch> t(Touch::create(9, GameHarness::windowPosition(node)));
    Event e;
    view->onTouchBegan(t.get(), &e);
    Node* hit = view->getClickNode();
    view->setClickNode(nullptr);
    return hit;
  }
  Node* background() {
    Node* bg = chapter->getUIBgNode();
    // During a cross-fade the node holds the old and the new sprite; the last child is the newer
    // one.
    return bg->getChildren().empty() ? nullptr : bg->getChildren().back();
  }

  GameHarness h;
  ZhangJieView* chapter = nullptr;
  PiFuView* skins = nullptr;
};

TEST_F(Skins, ANewGameShowsLocksPricesAndTheLevelsInUse) {
  boot(100, 2);
  open();
  // With two chapters open, 3 to 5 are locked: their cells show the lock and neither a price nor a
  // use button, while the picture is still that of their own chapter and level.
  for (int d = 3; d <= 5; ++d) {
    for (int t = 1; t <= 3; ++t) {
      SCOPED_TRACE(std::to_string(d) + "_" + std::to_string(t));
      EXPECT_TRUE(part(d, t, "suo")->isVisible());
      EXPECT_FALSE(part(d, t, "jiage")->isVisible());
      EXPECT_FALSE(part(d, t, "shiyong")->isVisible());
      EXPECT_EQ(textureOf(part(d, t, "icon")), "PNG/zhuye/pifu/tu_hui/" + std::to_string(d) + "_" + std::to_string(t) + ".png");
    }
  }
  // In an open chapter level 1 is owned from the start and in use, so it shows the in-use image;
  // levels 2 and 3 show a price instead of the button.
  for (int d = 1; d <= 2; ++d) {
    EXPECT_FALSE(part(d, 1, "suo")->isVisible());
    EXPECT_TRUE(part(d, 1, "shiyong")->isVisible());
    EXPECT_EQ(textureOf(part(d, 1, "shiyong")), PiFuView::kInUseImage);
    for (int t = 2; t <= 3; ++t) {
      EXPECT_TRUE(part(d, t, "jiage")->isVisible());
      EXPECT_FALSE(part(d, t, "shiyong")->isVisible());
    }
  }
  // Level 2 of chapter 1 costs 0, so the tutorial's buy cannot fail for lack of coins. The price
  // of 5_3 is filled in although its chapter is locked and the label hidden.
  EXPECT_EQ(price(1, 2), "0");
  EXPECT_EQ(price(1, 3), "300");
  EXPECT_EQ(price(2, 2), "500");
  EXPECT_EQ(price(2, 3), "1000");
  EXPECT_EQ(price(5, 3), "60000");
}

TEST_F(Skins, BuyingAtThePriceOwnsAndUsesTheLevelAndCrossFadesTheBackground) {
  // 500 coins are exactly the price of 2_2, so this is the lowest balance that still buys. Page 2
  // puts chapter 2's background on the screen, which is the one the buy has to change.
  boot(500, 2, 12, 41, 2);
  open();
  const size_t sprites = chapter->getUIBgNode()->getChildrenCount();
  ASSERT_TRUE(h.tap(part(2, 2, "icon")));
  h.advance(0.6);
  PiFuXiangQingView* d = detail();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textureOf(GameHarness::find(d->getUINode(), "dianwai/icon")), "PNG/zhuye/pifu/xiangqing/waijing_2_2.png");
  EXPECT_EQ(textureOf(GameHarness::find(d->getUINode(), "diannei/icon")),
            "PNG/zhuye/pifu/xiangqing/guanqianbeijing_2_2.png");
  ASSERT_TRUE(h.tap(d->getUINode()->getChildByName("goumai")));
  // The clock does not move between the tap and these checks: coins, records, saved values and
  // button images change within the tap itself. Only the fade and the closing of the detail need
  // time.
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 0);
  // The default of -1 keeps a key that was never written apart from a saved 0.
  EXPECT_EQ(store().getIntegerForKey("jinbi", -1), 0);
  EXPECT_EQ(PiFuManager::getInstance()->getPiFu(2).dengji, 2);
  EXPECT_EQ(store().getIntegerForKey("pifu2_dengji", -1), 2);
  EXPECT_EQ(store().getIntegerForKey("pifu2_shiyong", -1), 2);
  EXPECT_EQ(store().getIntegerForKey("chengjiu10_num", -1), 1);
  EXPECT_EQ(store().getIntegerForKey("chengjiu11_num", -1), 1);
  EXPECT_EQ(textureOf(part(2, 2, "shiyong")), PiFuView::kInUseImage);
  // A chapter has one level in use, so level 1 goes back to the plain use image when level 2 takes
  // over.
  EXPECT_EQ(textureOf(part(2, 1, "shiyong")), PiFuView::kUseImage);
  EXPECT_EQ(chapter->getUIBgNode()->getChildrenCount(), sprites + 1) << "the new background fades in over the old";
  h.advance(0.6);
  EXPECT_EQ(chapter->getUIBgNode()->getChildrenCount(), sprites);
  EXPECT_EQ(textureOf(background()), "PNG/zhuye/bj/bj_2_2.png");
  EXPECT_EQ(detail(), nullptr);
}

TEST_F(Skins, OneCoinShortOpensTheShortageNoticeAndBuysNothing) {
  // One coin below the 500 that 2_2 costs.
  boot(499, 2);
  open();
  ASSERT_TRUE(h.tap(part(2, 2, "icon")));
  h.advance(0.6);
  ASSERT_TRUE(h.tap(detail()->getUINode()->getChildByName("goumai")));
  h.advance(0.6);
  EXPECT_NE(popup<GouMaiBuZuView>(), nullptr);
  EXPECT_NE(detail(), nullptr) << "the detail stays open";
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 499);
  EXPECT_EQ(PiFuManager::getInstance()->getPiFu(2).dengji, 1);
  // Both keys still give the default of -1, so the refused buy saved neither a level nor an
  // achievement step.
  EXPECT_EQ(store().getIntegerForKey("pifu2_dengji", -1), -1);
  EXPECT_EQ(store().getIntegerForKey("chengjiu10_num", -1), -1);
}

TEST_F(Skins, TheBuyOpensOnlyForTheNextLevelAndALaterOneShowsAHint) {
  // 5000 coins pay for level 2 at 1500 and level 3 at 3000, so a refusal here comes from the order
  // of levels and not from the price.
  boot(5000, 3);
  open();
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  h.advance(0.6);
  ASSERT_TRUE(h.tap(part(3, 3, "icon")));
  h.advance(0.6);
  EXPECT_EQ(detail(), nullptr) << "level 3 is not sold while level 1 is all that is owned";
  PiFuKaiSuoView* hint = popup<PiFuKaiSuoView>();
  ASSERT_NE(hint, nullptr);
  // The hint popup has two faces. Here the chapter is open and the level is too far ahead, so
  // "dengji" shows and every child of "suo" is hidden; for a locked chapter it is the reverse.
  EXPECT_TRUE(hint->getUINode()->getChildByName("dengji")->isVisible());
  for (Node* c : hint->getUINode()->getChildByName("suo")->getChildren()) EXPECT_FALSE(c->isVisible());
  ASSERT_TRUE(h.tap(hint->getUINode()->getChildByName("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<PiFuKaiSuoView>(), nullptr);
  ASSERT_TRUE(h.tap(part(3, 2, "icon")));
  h.advance(0.6);
  ASSERT_NE(detail(), nullptr);
  ASSERT_TRUE(h.tap(detail()->getUINode()->getChildByName("goumai")));
  // 5000 - 1500 = 3500, checked right after the tap.
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 3500);
  EXPECT_EQ(PiFuManager::getInstance()->getPiFu(3).dengji, 2);
  // The first detail needs this time to close. Without it detail() could still find the old popup
  // when level 3 is checked below.
  h.advance(0.6);
  ASSERT_TRUE(h.tap(part(3, 3, "icon")));
  h.advance(0.6);
  ASSERT_NE(detail(), nullptr) << "now level 3 is next";
  EXPECT_EQ(textureOf(GameHarness::find(detail()->getUINode(), "dianwai/icon")),
            "PNG/zhuye/pifu/xiangqing/waijing_3_3.png");
  ASSERT_TRUE(h.tap(detail()->getUINode()->getChildByName("goumai")));
  // 3500 - 3000 = 500.
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 500);
  EXPECT_EQ(PiFuManager::getInstance()->getPiFu(3).dengji, 3);
}

TEST_F(Skins, ALockedChaptersCellShowsOnlyThatChaptersHint) {
  boot(100, 2);
  open();
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  h.advance(0.6);
  ASSERT_TRUE(h.tap(part(4, 2, "icon")));
  h.advance(0.6);
  PiFuKaiSuoView* hint = popup<PiFuKaiSuoView>();
  ASSERT_NE(hint, nullptr);
  // The children of "suo" carry the chapter as their tag, so a tap on 4_2 must leave the one with
  // tag 4 visible and hide the others.
  for (Node* c : hint->getUINode()->getChildByName("suo")->getChildren()) EXPECT_EQ(c->isVisible(), c->getTag() == 4);
  EXPECT_FALSE(hint->getUINode()->getChildByName("dengji")->isVisible());
}

TEST_F(Skins, UsingAnOwnedLevelSwapsTheBackgroundAtOnceWithFireworks) {
  boot(100, 2);
  // The record of chapter 1 is raised by hand, so no coins or tutorial steps are involved. It is
  // done before open(), so the popup is built with all three levels owned.
  PiFuManager::getInstance()->piFuList[0].dengji = 3;
  open();
  const size_t particles = EffectLayer::getInstance()->getChildrenCount();
  const size_t sprites = chapter->getUIBgNode()->getChildrenCount();
  ASSERT_TRUE(h.tap(part(1, 3, "shiyong")));
  EXPECT_EQ(store().getIntegerForKey("pifu1_shiyong", -1), 3);
  // The count is read before the clock moves and is unchanged, so the visible sprite was changed
  // or replaced at once. A buy adds a second sprite at this point.
  EXPECT_EQ(chapter->getUIBgNode()->getChildrenCount(), sprites) << "no cross-fade";
  EXPECT_EQ(textureOf(background()), "PNG/zhuye/bj/bj_1_3.png");
  EXPECT_EQ(textureOf(part(1, 3, "shiyong")), PiFuView::kInUseImage);
  EXPECT_EQ(textureOf(part(1, 1, "shiyong")), PiFuView::kUseImage);
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), particles + 1);
  ASSERT_TRUE(h.tap(part(1, 1, "shiyong")));
  EXPECT_EQ(store().getIntegerForKey("pifu1_shiyong", -1), 1);
  // Level 1 of chapter 1 is the exception to the bj_<chapter>_<level> names: its background is
  // bj_0.
  EXPECT_EQ(textureOf(background()), "PNG/zhuye/bj/bj_0.png");
}

TEST_F(Skins, PageTurnsStopAtTheEndsAndRefuseTouchesWhileTheyRun) {
  boot(100, 5);
  open();
  // Gives the tag of the one visible page, 0 if none is visible and -1 if two or more are. Once -1
  // it stays so, because -1 counts as set for each further page.
  auto shown = [&] {
    int page = 0;
    for (Node* p : ui("pifu")->getChildren())
      if (p->isVisible()) page = page ? -1 : p->getTag();
    return page;
  };
  ASSERT_TRUE(h.tap(ui("shangyiye")));  // hidden: not even touched
  EXPECT_EQ(skins->currentYe, 1);
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  // The popup's own opacity is its busy mark: kBusyOpacity while a turn runs, and 255 again when
  // touches are taken.
  EXPECT_EQ(skins->getOpacity(), PiFuView::kBusyOpacity);
  EXPECT_EQ(reacts(skins, ui("xiayiye")), nullptr) << "busy";
  // A second tap during the turn must be dropped and not queued. Otherwise the popup would go on
  // to page 3, while the checks below expect 2.
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  h.advance(0.25);
  // 0.25 s is just short of the switch at 0.3 s; the next step reaches 0.55 s, when the turn is
  // over.
  EXPECT_EQ(shown(), 1) << "the page switches 0.3 s into the turn";
  h.advance(0.3);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(skins->currentYe, 2);
  EXPECT_EQ(skins->getOpacity(), 255);
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  h.advance(0.6);
  EXPECT_EQ(shown(), 3);
  // Page 3 is the last, so "next" is hidden there just as "previous" is on page 1.
  EXPECT_FALSE(ui("xiayiye")->isVisible());
  EXPECT_TRUE(ui("shangyiye")->isVisible());
  // Null is passed for both arguments on purpose: without a click node the handler has to return
  // before it uses them or turns a page.
  skins->onTouchEnded(nullptr, nullptr);  // no click node: nothing
  EXPECT_EQ(skins->currentYe, 3);
}

// The whole skin tutorial from the chapter hook: 36 -> 37 at 1.5 s with the
// HUD's button, then the popup's steps.
TEST_F(Skins, TheTutorialRunsFrom37To41AndEndsOnClose) {
  // Four levels passed put the frontier at 5, and index 36 is the step that waits for the chapter
  // hook.
  boot(100, 1, 4, 36);
  h.advance(1.0);
  ASSERT_EQ(xinShou()->getPiFuXinShouIndex(), 37);
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("pifu")));
  skins = popup<PiFuView>();
  ASSERT_NE(skins, nullptr);
  h.advance(0.6);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 38);
  EXPECT_TRUE(hintAt(part(1, 2, "icon")));
  // At 38 only the picture of 1_2 reacts. The close button and the neighbouring cell are refused,
  // so the player cannot leave the guided path; the probes themselves do not move the index.
  EXPECT_EQ(reacts(skins, ui("close")), nullptr);
  EXPECT_EQ(reacts(skins, part(1, 3, "icon")), nullptr);
  EXPECT_EQ(reacts(skins, part(1, 2, "icon")), part(1, 2, "icon"));
  ASSERT_TRUE(h.tap(part(1, 2, "icon")));
  h.advance(0.6);
  PiFuXiangQingView* d = detail();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 39);
  EXPECT_TRUE(hintAt(d->getUINode()->getChildByName("goumai")));
  // At 39 the cancel button is refused as well, which leaves the buy as the way on.
  EXPECT_EQ(reacts(d, d->getUINode()->getChildByName("quxiao")), nullptr);
  ASSERT_TRUE(h.tap(d->getUINode()->getChildByName("goumai")));
  // The saved index runs ahead of the one in memory. A game that ends between the buy and the tap
  // on "close" starts next time with the tutorial finished, and 40 exists only while this popup is
  // open.
  EXPECT_EQ(store().getIntegerForKey("pifu_xinshou", -1), 41) << "saved as finished at the buy";
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 40);
  EXPECT_EQ(PiFuManager::getInstance()->getPiFu(1).dengji, 2);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 100) << "level 2 of chapter 1 costs 0";
  h.advance(0.6);
  EXPECT_EQ(detail(), nullptr);
  EXPECT_TRUE(hintAt(ui("close")));
  EXPECT_EQ(reacts(skins, ui("xiayiye")), nullptr);
  ASSERT_EQ(reacts(skins, ui("close")), ui("close"));
  ASSERT_TRUE(h.tap(ui("close")));
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 41);
  // The hint goes within the tap, before the popup has finished closing.
  EXPECT_EQ(XinShouLayer::getInstance()->getChildByName("xinshou_quan"), nullptr);
  h.advance(0.6);
  EXPECT_EQ(popup<PiFuView>(), nullptr);
}

TEST_F(Skins, AQuickBuyAt38EndsTheTutorialLikeOneAt39) {
  boot(100, 1, 4, 36);
  h.advance(1.0);
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("pifu")));
  skins = popup<PiFuView>();
  h.advance(0.6);
  ASSERT_EQ(xinShou()->getPiFuXinShouIndex(), 38);
  ASSERT_TRUE(h.tap(part(1, 2, "icon")));
  // After 0.2 s the detail is there and takes touches, but the index is still 38. The buy
  // therefore has to finish the tutorial from 38 as well as from 39.
  h.advance(0.2);  // before the detail's own step to 39
  PiFuXiangQingView* d = detail();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(h.tap(d->getUINode()->getChildByName("goumai")));
  EXPECT_EQ(store().getIntegerForKey("pifu_xinshou", -1), 41);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 40);
  // Long enough for the detail's delayed step to have run. If it did, it would set 39 over 40 and
  // point the tutorial at a detail that has closed.
  h.advance(0.6);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 40) << "the pending step to 39 is dropped";
  EXPECT_TRUE(hintAt(ui("close")));
  ASSERT_EQ(reacts(skins, ui("close")), ui("close"));
  ASSERT_TRUE(h.tap(ui("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<PiFuView>(), nullptr);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 41);
}

// Below 37 the tutorial does not apply: a popup opened in the first 1.5 s of
// a visit, or after a win of level 5 that the hook missed, takes its touches,
// even when the hook moves the index on while it is open.
TEST_F(Skins, APopupOpenedAt36TakesNormalTouches) {
  struct Case {
    int passed;
    const char* what;
  };
  boot(100, 1, 4, 36);
  skins = PiFuView::create();
  UiLayer::getInstance()->addSUINode(skins);
  // With the 0.6 s in boot() this makes 1.2 s, short of the hook at 1.5 s, so the popup is open
  // while the index is still 36. The 1.0 s further down pass the hook.
  h.advance(0.6);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 36);
  EXPECT_EQ(reacts(skins, ui("close")), ui("close"));
  EXPECT_EQ(reacts(skins, part(1, 3, "icon")), part(1, 3, "icon"));
  h.advance(1.0);  // the chapter hook: 37, with its hint on the HUD's button
  ASSERT_EQ(xinShou()->getPiFuXinShouIndex(), 37);
  // The index is 37 now, yet "close" still reacts in the popup that was opened before the tutorial
  // began.
  EXPECT_EQ(reacts(skins, ui("close")), ui("close"));
  ASSERT_TRUE(h.tap(ui("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<PiFuView>(), nullptr);
  // The hint on the HUD's button still leads into the tutorial.
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("pifu")));
  skins = popup<PiFuView>();
  h.advance(0.6);
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 38);
}

TEST_F(Skins, APopupOpenedAt36AfterAMissedHookTakesNormalTouches) {
  // Seven levels passed put the frontier at 8, so the hook at 5 cannot fire and the index stays at
  // 36 for the whole test.
  boot(100, 1, 7, 36);
  h.advance(1.0);
  ASSERT_EQ(xinShou()->getPiFuXinShouIndex(), 36) << "the hook fires only at frontier 5";
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("pifu")));
  skins = popup<PiFuView>();
  ASSERT_NE(skins, nullptr);
  h.advance(0.6);
  ASSERT_TRUE(h.tap(part(1, 2, "icon")));
  h.advance(0.6);
  ASSERT_NE(detail(), nullptr);
  // In the tutorial the same button is refused at 39; here it must react, or the detail could not
  // be left without a buy.
  EXPECT_EQ(reacts(detail(), detail()->getUINode()->getChildByName("quxiao")),
            detail()->getUINode()->getChildByName("quxiao"));
  ASSERT_TRUE(h.tap(detail()->getUINode()->getChildByName("quxiao")));
  h.advance(0.6);
  EXPECT_EQ(detail(), nullptr);
  ASSERT_TRUE(h.tap(ui("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<PiFuView>(), nullptr);
  // Opening and closing the popup at 36 does not move the tutorial on.
  EXPECT_EQ(xinShou()->getPiFuXinShouIndex(), 36);
}

// Two animated background changes within 0.4 s leave one sprite, the last;
// a later use of a skin changes that visible sprite.
TEST_F(Skins, TheChapterBackgroundFollowsQuickChangesAndALaterUse) {
  boot(100, 2);
  Node* bg = chapter->getUIBgNode();
  const size_t sprites = bg->getChildrenCount();
  PiFuManager::getInstance()->piFuList[0].dengji = 3;
  // The level in use is changed in the records alone, and addBj() then brings the screen in line
  // with it, so the timing of the two changes is in the test's hands.
  PiFuManager::getInstance()->changePiFuShiYong(1, 2);
  chapter->addBj(true);
  // The first fade is still running after 0.2 s, so the second change starts while an old sprite
  // and a half-shown 1_2 are both there.
  h.advance(0.2);
  PiFuManager::getInstance()->changePiFuShiYong(1, 3);
  chapter->addBj(true);
  h.advance(1.0);
  // Back at the starting count, both the first background and the interrupted 1_2 have been
  // removed. Full opacity on the one that is left shows that its own fade ran to the end.
  ASSERT_EQ(bg->getChildrenCount(), sprites);
  EXPECT_EQ(textureOf(background()), "PNG/zhuye/bj/bj_1_3.png");
  EXPECT_EQ(background()->getOpacity(), 255);
  PiFuManager::getInstance()->changePiFuShiYong(1, 2);
  // Without animation the new image must be on the visible sprite at once, so nothing is advanced
  // before the checks.
  chapter->addBj(false);
  EXPECT_EQ(bg->getChildrenCount(), sprites);
  EXPECT_EQ(textureOf(background()), "PNG/zhuye/bj/bj_1_2.png");
}

TEST(SkinRecords, LookupsAndChangesByChapter) {
  PiFuManager* m = PiFuManager::getInstance();
  EXPECT_EQ(m->getPiFu(3).price2, 1500);
  EXPECT_EQ(m->getPiFu(9).id, 5) << "no such chapter: the last record";
  // changePiFu() raises the level by one and puts the new level into use, so both numbers go from
  // 1 to 2.
  m->changePiFu(2);
  EXPECT_EQ(m->getPiFu(2).dengji, 2);
  EXPECT_EQ(m->getPiFu(2).shiyong, 2);
  m->changePiFuShiYong(2, 1);
  EXPECT_EQ(m->getPiFu(2).shiyong, 1);
  // A lookup of chapter 9 falls back to the last record, but a change must not. Record 5 is
  // checked because it is the one that would be hit by mistake.
  m->changePiFu(9);
  m->changePiFuShiYong(9, 3);
  EXPECT_EQ(m->getPiFu(5).dengji, 1);
  EXPECT_EQ(m->getPiFu(5).shiyong, 1);
}

}  // namespace
