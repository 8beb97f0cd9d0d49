// Achievements: changeChengJiu (past the target, reached ones stay, the last
// reached is the newest), the wall's trophies and locks and its tutorial
// gate, the detail popup's bar (also past the target), and the celebration:
// once per achievement, swallowing touches, gone after 3 s.
#include <gtest/gtest.h>

#include <string>

#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "progression/ChengJiuManager.h"
#include "progression/ChengJiuOpenView.h"
#include "progression/ChengJiuView.h"
#include "progression/ChengJiuXiangQingView.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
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

// Tests the achievement records on their own, then the screens that read them: the wall, the
// detail popup and the celebration. They are linked by the manager's newest number, which
// changeChengJiu sets when an achievement is reached, the celebration and the badges read, and the
// wall sets back to 0 after being shown. The manager is a shared instance, so tests set that
// number themselves before relying on it. The Wall fixture stores progress before booting, and
// show() then puts up the chapter screen that carries the HUD and the wall.
ChengJiuManager* records() { return ChengJiuManager::getInstance(); }
// Ids count from 1 and the list from 0. Returns a reference, so assigning to `num` changes the
// manager's own record. There is no range check: callers keep to ids 1 to 22.
CHENGJIU_TYPE& record(int id) { return records()->chengJiuList[static_cast<size_t>(id - 1)]; }
// The pointers are borrowed from the layer. Call this again after advancing time instead of
// keeping the result, as a celebration removes itself.
std::vector<ChengJiuOpenView*> celebrations() {
  std::vector<ChengJiuOpenView*> v;
  for (Node* c : EffectLayer::getInstance()->getChildren())
    if (auto* o = dynamic_cast<ChengJiuOpenView*>(c)) v.push_back(o);
  return v;
}

TEST(ChengJiuRecords, ChangeChengJiuAsATable) {
  struct Case {
    const char* what;
    // `before` is written into the record, then `n` is added through changeChengJiu.
    int id, before, n;
    int after;
    int newest;  // chengJiuNew afterwards (it starts at 0)
  };
  const Case cases[] = {
      {"short of the target", 16, 10, 2, 12, 0},
      {"39 + 2 likes passes 40", 16, 39, 2, 41, 16},
      {"a reached one stays", 16, 41, 2, 41, 0},
      {"no such id", 23, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous row left, so a row expecting 0 really shows that its own call
    // announced nothing.
    records()->setChengJiuNew(0);
    // Id 23 has no record, and record() would index past the end of the list.
    if (c.id <= 22) record(c.id).num = c.before;
    // Only the call that crosses the target announces the achievement: 39 + 2 = 41 passes 40 and
    // sets 16. From 41 the same call changes neither the count nor the newest number.
    records()->changeChengJiu(c.id, c.n);
    if (c.id <= 22) EXPECT_EQ(record(c.id).num, c.after);
    EXPECT_EQ(records()->getChengJiuNew(), c.newest);
  }
  // One event that reaches several leaves the last one reached.
  records()->setChengJiuNew(0);
  record(7).num = 0;
  record(8).num = 9;
  record(9).num = 3;
  // Ids 7 and 8 are reached in turn, so 8 replaces 7. Id 9 goes from 3 to 4 without being reached
  // and must not displace it.
  for (int id : {7, 8, 9}) records()->changeChengJiu(id, 1);
  EXPECT_EQ(records()->getChengJiuNew(), 8);
  EXPECT_EQ(records()->getChengJiu(9).num, 4);
  // An unknown id yields a record with an empty name, so callers can tell it from a real one.
  EXPECT_TRUE(records()->getChengJiu(99).name.empty());
}

class Wall : public ::testing::Test {
 protected:
  // Gives three kinds of progress: 1 is exactly reached, 16 is past its target with 41 of 40, and
  // 13 is part of the way with 10 of 40.
  void boot(int xinShou = 30) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinShou);
    h.storeInt("chengjiu1_num", 1);
    h.storeInt("chengjiu16_num", 41);
    h.storeInt("chengjiu13_num", 10);
    ASSERT_TRUE(h.boot());
    DataManager::getInstance()->setZhangJieOpen(true);
  }
  // Switches with false, so the new screen is in MainLayer by the next line. Every call replaces
  // `chapter`, and its 0.6 s counts toward the times used in the tests.
  ZhangJieView* show() {
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
    chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
    EXPECT_NE(chapter, nullptr);
    h.advance(0.6);
    return chapter;
  }
  // Null until the chapter screen holds a wall. trophy() and lock() do not check for that, so the
  // wall must be open before they are called.
  ChengJiuView* wall() { return chapter ? dynamic_cast<ChengJiuView*>(chapter->getChildByName("chengjiu_view")) : nullptr; }
  Node* trophy(int id) { return wall()->getUINode()->getChildByName("jiangbei")->getChildByTag(id); }
  Node* lock(int id) { return wall()->getUINode()->getChildByName("suo")->getChildByTag(id); }

  GameHarness h;
  ZhangJieView* chapter = nullptr;
};

TEST_F(Wall, TrophiesForReachedAchievementsLocksForOpenOnes) {
  boot();
  records()->setChengJiuNew(16);
  show();
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("chengjiu")));
  h.advance(1.05);
  ASSERT_NE(wall(), nullptr);
  for (int id = 1; id <= 22; ++id) {
    SCOPED_TRACE(id);
    // Achievement 13 has progress but is not reached, so it counts among the locks.
    const bool reached = id == 1 || id == 16;
    EXPECT_EQ(trophy(id)->isVisible(), reached);
    EXPECT_EQ(lock(id)->isVisible(), !reached);
  }
  EXPECT_NE(trophy(16)->getChildByName("new_flag"), nullptr);
  EXPECT_EQ(trophy(1)->getChildByName("new_flag"), nullptr);
  h.advance(1.0);
  EXPECT_EQ(records()->getChengJiuNew(), 0) << "cleared once the wall has been shown";
}

TEST_F(Wall, ATapOpensTheDetailOnceTheMainTutorialIsDone) {
  boot(10);
  show();
  // Puts the wall straight onto the chapter screen, leaving the HUD button and its own conditions
  // out of this test.
  auto* w = ChengJiuView::create();
  chapter->addChild(w);
  ASSERT_TRUE(h.tap(w->getUINode()->getChildByName("suo")->getChildByTag(13)));
  h.advance(0.6);
  EXPECT_EQ(popup<ChengJiuXiangQingView>(), nullptr) << "index below 30";
  // The same wall is tapped again without being rebuilt, so the index has to be read at the tap
  // and not when the wall is created.
  XinShouManager::getInstance()->setXinShouIndex(30);
  ASSERT_TRUE(h.tap(w->getUINode()->getChildByName("suo")->getChildByTag(13)));
  h.advance(0.6);
  ChengJiuXiangQingView* detail = popup<ChengJiuXiangQingView>();
  ASSERT_NE(detail, nullptr);
  // 10 of 40 is 25 percent.
  EXPECT_FLOAT_EQ(dynamic_cast<LoadingBar*>(detail->getUINode()->getChildByName("bar"))->getPercent(), 25);
  EXPECT_EQ(dynamic_cast<Sprite*>(detail->getUINode()->getChildByName("jiangbei"))->getResourceName(),
            "PNG/zhuye/chengjiu/xiangqing/jiangbei_13.png");
  EXPECT_FALSE(dynamic_cast<Label*>(detail->getUINode()->getChildByName("info"))->getString().empty());
  ASSERT_TRUE(h.tap(detail->getUINode()->getChildByName("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<ChengJiuXiangQingView>(), nullptr);
}

TEST_F(Wall, TheDetailOfProgressPastItsTargetShowsAFullBar) {
  boot();
  show();
  ChengJiuXiangQingView* detail = ChengJiuXiangQingView::create();
  UiLayer::getInstance()->addSUINode(detail);
  // 41 / 40 would be 102.5 percent; the bar must stop at 100.
  detail->addXiangQing(16);  // 41 of 40
  EXPECT_FLOAT_EQ(dynamic_cast<LoadingBar*>(detail->getUINode()->getChildByName("bar"))->getPercent(), 100);
  // Refills the popup that is already open, so the full bar from the call before must not remain.
  detail->addXiangQing(2);  // 0 of 1
  EXPECT_FLOAT_EQ(dynamic_cast<LoadingBar*>(detail->getUINode()->getChildByName("bar"))->getPercent(), 0);
}

TEST_F(Wall, TheCelebrationShowsTheNewTrophyOnceSwallowsTouchesAndGoesAfter3s) {
  boot();
  // Set before show(), so the new chapter screen finds an achievement to celebrate.
  records()->setChengJiuNew(16);
  show();  // 0.6 s
  EXPECT_TRUE(celebrations().empty());
  h.advance(1.0);  // 1.6 s
  ASSERT_EQ(celebrations().size(), 1u);
  ChengJiuOpenView* c = celebrations().front();
  for (Node* t : c->getUINode()->getChildByName("jiangbei")->getChildren())
    EXPECT_EQ(t->isVisible(), t->getTag() == 16) << t->getTag();
  RefPtr<Touch> touch(Touch::create(9, GameHarness::windowPosition(chapter->xinXiView->getButton("shengji"))));
  Event e;
  EXPECT_TRUE(c->onTouchBegan(touch.get(), &e));
  // The call above asked the celebration alone; this tap goes through the whole game at the same
  // place. An upgrade popup in UiLayer would mean that the touch got through.
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("shengji")));
  h.advance(0.6);
  EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u) << "the HUD under it got nothing";
  // With the 0.6 s above this makes 3.1 s since the celebration was seen, just past its 3 s life.
  h.advance(2.5);  // 3.1 s after it opened
  EXPECT_TRUE(celebrations().empty());
  show();
  // The number is still 16 and the screen is new. With show()'s 0.6 s this waits 3.6 s, well
  // beyond the 1.6 s within which the first celebration appeared.
  h.advance(3.0);
  EXPECT_TRUE(celebrations().empty()) << "once per achievement";
  EXPECT_NE(chapter->xinXiView->getButton("chengjiu")->getChildByName("new_flag"), nullptr) << "the badge stays";
}

}  // namespace
