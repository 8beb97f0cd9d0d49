// The dish menu: which dishes show their lock against the frontier level,
// the locked-dish notice and its level, page turns with the arrows refused
// mid-turn, the menu's tutorial steps 20 to 22 leading to the level-3 hint;
// and the coin-shortage notice, closed within a 50-point square.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "level/CaiManager.h"
#include "progression/CaiDanSuoView.h"
#include "progression/CaiDanView.h"
#include "progression/GouMaiBuZuView.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "shell/DataManager.h"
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

// Boots the game with a chosen number of passed levels, opens the menu directly in UiLayer or
// through the HUD, and checks its cells, page strip and tutorial index. Two kinds of probe are
// used: h.tap plays a whole tap, while reacts() calls the view's onTouchBegan alone and reports
// the node it picked, so a refusal shows without setting anything off. hintAt compares world
// positions to within 3 points, because the ring "xinshou_quan" and its target have different
// parents. The 0.6 s waits let an opening, closing or page turn finish before the next step.
bool hintAt(Node* node) {
  Node* quan = XinShouLayer::getInstance()->getChildByName("xinshou_quan");
  if (!quan || !node || !node->getParent()) return false;
  const Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
  const Vec2 q = quan->getParent()->convertToWorldSpace(quan->getPosition());
  return std::abs(at.x - q.x) < 3 && std::abs(at.y - q.y) < 3;
}

class Menu : public ::testing::Test {
 protected:
  // Everything is stored before h.boot, so the game starts from it. Levels 1 to `passed` are
  // stored as open: 12 gives a frontier of 13, and 0 stores none and leaves the frontier at level
  // 1. The default index 30 puts the main tutorial behind the player.
  void boot(int passed, int xinShou = 30) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinShou);
    h.storeInt("renwu_xinshou", 35);
    h.storeInt("pifu_xinshou", 41);
    h.storeInt("dierzhang_xinshou", 47);
    for (int id = 1; id <= passed; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
    ASSERT_TRUE(h.boot());
    chapter = kvt_test::openChapterScreen();
    ASSERT_NE(chapter, nullptr);
    h.advance(0.6);
  }
  // Adds the menu without the HUD button, whose tap would also empty jieSuoCaiList. Waits until
  // the opening is over, so cells can be tapped on return.
  CaiDanView* open() {
    menu = CaiDanView::create();
    UiLayer::getInstance()->addSUINode(menu);
    h.advance(0.6);
    return menu;
  }
  // The cell of dish `id`, on whichever page holds it.
  Node* cellOf(int id) {
    // Two different nodes are called "icon": the page's holds the cells, and the cell's is the
    // dish picture, tagged with the dish id. Hidden cells are passed over, as a page may have more
    // cells than dishes.
    for (Node* page : menu->getUINode()->getChildByName("caidan")->getChildren())
      for (Node* cell : page->getChildByName("icon")->getChildren())
        if (cell->isVisible() && cell->getChildByName("icon")->getTag() == id) return cell;
    return nullptr;
  }
  // Dereferences the cell unchecked, so `id` must be a dish the menu shows.
  bool locked(int id) { return cellOf(id)->getChildByName("suo")->isVisible(); }
  Node* ui(const char* name) { return menu->getUINode()->getChildByName(name); }
  // Sends the beginning of a touch and no end, so a picked button does not act. The touch must be
  // taken whether or not a node was hit, since the menu and the notices are modal. Null means that
  // nothing reacted.
  Node* reacts(BaseView* view, const Vec2& at) {
    RefPtr<Touch> t(Touch::create(9, at));
    Event e;
    EXPECT_TRUE(view->onTouchBegan(t.get(), &e)) << "modal";
    Node* hit = view->getClickNode();
    // No touch end follows to clear the picked node, so it is reset here; otherwise the next probe
    // could return it again.
    view->setClickNode(nullptr);
    return hit;
  }
  Node* reacts(BaseView* view, Node* node) { return reacts(view, GameHarness::windowPosition(node)); }
  // Turns forward one page per tap and waits out each turn, because the arrows refuse taps while
  // one is running. From page 1 to page 8 that is seven taps. A target at or before the current
  // page does nothing.
  void turnTo(int page) {
    while (menu->currentPage < page) {
      ASSERT_TRUE(h.tap(ui("xiayiye")));
      h.advance(0.6);
    }
  }

  GameHarness h;
  ZhangJieView* chapter = nullptr;
  CaiDanView* menu = nullptr;
};

TEST_F(Menu, ADishIsLockedUntilTheFrontierReachesItsFirstLevel) {
  struct Case {
    int passed;  // the frontier is passed + 1
    int dish;
    bool locked;
  };
  CaiManager* cai = nullptr;
  boot(0);
  cai = CaiManager::getInstance();
  // The cases below rest on these two table values. With no level passed the frontier is 1, so
  // dish 1 (level 1) is open and dish 2 (level 2) is locked.
  ASSERT_EQ(cai->getCaiChuXianDengJi(1), 1);
  ASSERT_EQ(cai->getCaiChuXianDengJi(2), 2);
  open();
  for (const Case c : {Case{0, 1, false}, Case{0, 2, true}, Case{0, 114, true}}) {
    SCOPED_TRACE(c.dish);
    EXPECT_EQ(locked(c.dish), c.locked);
    // A locked cell hides the picture and shows the lock. The hidden picture keeps its tag, which
    // is how cellOf still finds a locked dish.
    EXPECT_EQ(cellOf(c.dish)->getChildByName("icon")->isVisible(), !c.locked);
  }
  EXPECT_EQ(dynamic_cast<Sprite*>(cellOf(1)->getChildByName("icon"))->getResourceName(), cai->getCaiImage(1));
  // Every page shows as many cells as it has dishes.
  for (int p = 1; p <= CaiDanView::kPageNum; ++p) {
    int shown = 0;
    // Adds a bool per cell, 1 for a visible one, so `shown` ends as the count of visible cells.
    for (Node* cell : ui("caidan")->getChildByTag(p)->getChildByName("icon")->getChildren()) shown += cell->isVisible();
    EXPECT_EQ(shown, static_cast<int>(CaiDanView::getPageCaiList(p).size())) << p;
  }
}

TEST_F(Menu, AfterAWinTheNextDishOpensAndNewDishesCarryTheBadge) {
  boot(1);
  // Set before open(), because the menu takes its badges from this list.
  CaiManager::getInstance()->jieSuoCaiList = {2, 4};
  open();
  EXPECT_FALSE(locked(2));
  EXPECT_NE(cellOf(2)->getChildByName("new_flag"), nullptr);
  EXPECT_EQ(cellOf(1)->getChildByName("new_flag"), nullptr);
  // One level passed puts the frontier at 2, which opens dish 2 and not yet dish 3.
  EXPECT_TRUE(locked(3));
}

TEST_F(Menu, ALockedDishTellsItsLevelAndAnOpenOneDoesNothing) {
  boot(12);
  open();
  EXPECT_EQ(reacts(menu, cellOf(1)), nullptr) << "an open dish does not react";
  // cellOf finds a cell on any page, but a tap needs it on screen, and dish 72 is on page 8.
  turnTo(8);
  // Twelve passed levels give a frontier of 13, short of 23, so the dish is locked. The same 23 is
  // expected in the notice's label.
  ASSERT_EQ(CaiManager::getInstance()->getCaiChuXianDengJi(72), 23);
  ASSERT_TRUE(locked(72));
  ASSERT_TRUE(h.tap(cellOf(72)));
  h.advance(0.6);
  CaiDanSuoView* notice = popup<CaiDanSuoView>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(dynamic_cast<Label*>(notice->getUINode()->getChildByName("num"))->getString(), "23");
  ASSERT_TRUE(h.tap(notice->getUINode()->getChildByName("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<CaiDanSuoView>(), nullptr);
  // The notice opened on top of the menu: closing it must bring back the same menu object, not a
  // new one.
  EXPECT_EQ(popup<CaiDanView>(), menu);
}

TEST_F(Menu, ArrowsTurnOnePageAtATimeAndStopAtTheEnds) {
  boot(0);
  open();
  EXPECT_FALSE(ui("shangyiye")->isVisible());
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  EXPECT_EQ(menu->currentPage, 2);
  EXPECT_EQ(ui("xiayiye")->getOpacity(), CaiDanView::kBusyOpacity);
  EXPECT_EQ(ui("shangyiye")->getOpacity(), CaiDanView::kBusyOpacity);
  EXPECT_EQ(reacts(menu, ui("xiayiye")), nullptr) << "refused mid-turn";
  // A true result from h.tap does not mean that the arrow acted. The page number, still 2 below,
  // is what shows the refusal.
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  h.advance(0.3);
  EXPECT_EQ(menu->currentPage, 2);
  h.advance(0.3);
  EXPECT_EQ(ui("xiayiye")->getOpacity(), 255);
  EXPECT_TRUE(ui("shangyiye")->isVisible());
  // The strip moves left by one page width per turn, so page p rests at -(p - 1) widths: -1 for
  // page 2, -11 for page 12.
  EXPECT_FLOAT_EQ(ui("caidan")->getPositionX(), -CaiDanView::kPageWidth);
  // Accepts either way of taking the old page out of sight, hidden or fully transparent.
  EXPECT_FALSE(ui("caidan")->getChildByTag(1)->isVisible() && ui("caidan")->getChildByTag(1)->getOpacity() > 0);
  turnTo(12);
  EXPECT_FALSE(ui("xiayiye")->isVisible());
  EXPECT_FLOAT_EQ(ui("caidan")->getPositionX(), -11 * CaiDanView::kPageWidth);
  ASSERT_TRUE(h.tap(ui("shangyiye")));
  h.advance(0.6);
  EXPECT_EQ(menu->currentPage, 11);
}

TEST_F(Menu, TheTutorialWaitsThenOnlyCloseLeadingToTheLevel3Hint) {
  // Two passed levels make level 3 the frontier, the button the hint must end on. Index 19 is the
  // step just before the menu's own.
  boot(2, 19);
  h.advance(1.0);  // the chapter screen's hint on the HUD's menu button
  XinShouManager* x = XinShouManager::getInstance();
  ASSERT_EQ(x->getXinShouIndex(), 19);
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("caidan")));
  EXPECT_EQ(x->getXinShouIndex(), 20);
  menu = popup<CaiDanView>();
  ASSERT_NE(menu, nullptr);
  h.advance(1.0);
  EXPECT_EQ(reacts(menu, ui("close")), nullptr) << "index 20 takes no touch";
  EXPECT_EQ(reacts(menu, ui("xiayiye")), nullptr);
  // 1.0 s was spent above, so this reaches 2.05 s after the opening, just past the 2 s wait that
  // ends index 20.
  h.advance(1.05);  // 2 s after opening
  EXPECT_EQ(x->getXinShouIndex(), 21);
  EXPECT_TRUE(hintAt(ui("close")));
  EXPECT_EQ(reacts(menu, ui("xiayiye")), nullptr) << "index 21: only close";
  EXPECT_EQ(reacts(menu, cellOf(3)), nullptr);
  // The probe does not close the menu, since it sends no touch end; the tap below does.
  EXPECT_EQ(reacts(menu, ui("close")), ui("close"));
  ASSERT_TRUE(h.tap(ui("close")));
  // The index moves twice: to 22 during the tap, and to 23 by the time the menu has gone.
  EXPECT_EQ(x->getXinShouIndex(), 22);
  h.advance(0.6);
  EXPECT_EQ(popup<CaiDanView>(), nullptr);
  EXPECT_EQ(x->getXinShouIndex(), 23);
  EXPECT_TRUE(hintAt(chapter->getGuanKaButton(3)));
}

TEST_F(Menu, TheHudOpensTheMenuOnItsFirstPageAndEmptiesTheDishNews) {
  boot(1);
  CaiManager::getInstance()->jieSuoCaiList = {2};
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("caidan")));
  menu = popup<CaiDanView>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->currentPage, 1);
  EXPECT_TRUE(CaiManager::getInstance()->jieSuoCaiList.empty());
  h.advance(0.6);
  // The list is already empty, yet the badge is there, so the menu must have read the list before
  // the tap emptied it. Emptying it first would lose the badge.
  EXPECT_NE(cellOf(2)->getChildByName("new_flag"), nullptr) << "shown in the menu the tap opened";
}

TEST_F(Menu, TheShortageNoticeClosesOnATapNearClose) {
  boot(0);
  auto* notice = GouMaiBuZuView::create();
  UiLayer::getInstance()->addSUINode(notice);
  h.advance(0.6);
  Node* close = notice->getUINode()->getChildByName("close");
  // getBoundingBox is in the parent's coordinates, so the origin is converted to world space and
  // the size multiplied by the UI node's scale. This relies on "close" being a direct child with
  // no other scaling in between.
  const Rect box(close->getParent()->convertToWorldSpace(close->getBoundingBox().origin),
                 Size(close->getBoundingBox().size.width * notice->getUINode()->getScaleX(),
                      close->getBoundingBox().size.height * notice->getUINode()->getScaleY()));
  // Half the side of the 50-point square, in screen units. At scale 1 a tap 23 points past the
  // button's right edge still overlaps it, and one 31 points past does not.
  const float half = 25 * notice->getUINode()->getScaleX();
  EXPECT_EQ(reacts(notice, Vec2(box.getMaxX() + half - 2, box.getMidY())), close) << "within the square";
  EXPECT_EQ(reacts(notice, Vec2(box.getMaxX() + half + 6, box.getMidY())), nullptr);
  EXPECT_EQ(reacts(notice, Vec2(20, 20)), nullptr);
  h.tap(Vec2(box.getMaxX() + half - 2, box.getMidY()));
  h.advance(0.6);
  EXPECT_EQ(popup<GouMaiBuZuView>(), nullptr);
}

}  // namespace
