// The counter and the chef: the fill over the belt's levels (list[i mod n],
// hidden slots, larger plates on levels 11 to 20, an empty dish list), and
// the chef's refills one slot at a time by his making speed, a merged slot
// getting its base dish back, and no refill between the decision and the
// revive.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/TouchPlayer.h"
#include "kvt/render/Sprite.h"
#include "kvt/ui/Timeline.h"
#include "shell/ReaderManager.h"
#include "level/CaiManager.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"

using namespace kvt;
using kvt_test::TouchPlayer;

namespace {

// Both tests that use this rebuild the level screen afterwards, so the new screen is made with the
// changed upgrade. An unknown name is ignored silently.
void setShengJi(const std::string& name, int level) {
  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    if (row.name == name) row.level = level;
}

class Counter : public TouchPlayer {
 public:
  // Counts from 0 and includes hidden slots; the index is not checked against the number of slots.
  Node* slot(int i) const { return view->getUIChild("cai")->getChildren()[static_cast<size_t>(i)]; }
  // The dish object stays in its slot when there is nothing on the plate; its style is then 0.
  // Null means the slot has no such child.
  CaiView* dish(int i) const { return dynamic_cast<CaiView*>(slot(i)->getChildByName("cai")); }
  int shown() const {
    int n = 0;
    for (Node* s : view->getUIChild("cai")->getChildren()) n += s->isVisible() ? 1 : 0;
    return n;
  }
  // The chef's animation: the one of the file whose timeline it plays
  // (standing idle and working differ in length).
  int chefFrames() const {
    // Anything but exactly one child means there is no single animation to measure, which gives
    // -1.
    Node* ren = view->getUIChild("ren");
    if (ren->getChildren().size() != 1) return -1;
    auto* t = dynamic_cast<Timeline*>(ren->getChildren()[0]->getActionByTag(ReaderManager::kTimelineTag));
    return t ? t->getDuration() : -1;
  }
  // Fails with -2 where chefFrames() fails with -1, so two failed lookups cannot compare as equal.
  static int fileFrames(const std::string& file) {
    RefPtr<Timeline> t(ReaderManager::getActionFromStudio(file, true));
    return t ? t->getDuration() : -2;
  }
  // What a dish leaving its slot does (CaiView after a used drop).
  void use(int i) {
    // The chef is called last, once the slot is already marked empty. Opacity doubles as the
    // slot's state: the tests read 255 as filled and 254 as still waiting for a dish.
    dish(i)->clearCai();
    slot(i)->setOpacity(GuanKaCaoZuoCaiView::kSlotEmpty);
    view->addZuoCai_DianZhang();
  }
};

// Belt level n shows 8 + n slots, and the plate scale depends on the level alone: 1.2 on levels
// 11, 15 and 20, and 1 on 10 and 21 just outside that band.
TEST_F(Counter, TheBeltShowsNineToTwelveSlotsEachHoldingTheLevelsDishesInTurn) {
  struct Case {
    int level, belt, shown;
    float plateScale;
  } cases[] = {{2, 1, 9, 1},       {5, 2, 10, 1},  {15, 3, 11, 1.2f}, {25, 4, 12, 1},
               {11, 1, 9, 1.2f}, {20, 4, 12, 1.2f}, {21, 2, 10, 1},  {10, 1, 9, 1}};
  open(2);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", belt " + std::to_string(c.belt));
    // Ten levels to a chapter: level 20 gives 19 / 10 + 1 = 2 and level 21 gives 3. The belt
    // upgrade is named per chapter, so the right one has to be set.
    const int chapter = (c.level - 1) / 10 + 1;
    setShengJi(ShengJiEffects::getGuiDaoName(chapter), c.belt);
    // build() chooses the level too, but the dish list is read before that and depends on the
    // chosen level.
    GuanKaManager::getInstance()->setXuanZeGuanKa(c.level);
    const std::vector<int32_t> list = CaiManager::getInstance()->getZhiZuoCaiList();
    // Fatal, as the slot loop takes a remainder by the list's size.
    ASSERT_FALSE(list.empty());
    build(c.level);
    EXPECT_EQ(shown(), c.shown);
    // Runs over all 12 slots because the hidden ones are filled as well.
    for (int i = 0; i < 12; ++i) {
      const int32_t expected = list[static_cast<size_t>(i) % list.size()];
      EXPECT_EQ(dish(i)->getCaiStyle(), expected) << "slot " << i;
      EXPECT_EQ(dish(i)->getInitCaiStyle(), expected) << "slot " << i;
      EXPECT_EQ(slot(i)->isVisible(), i < c.shown) << "slot " << i;
      auto* plate = dynamic_cast<Sprite*>(slot(i)->getChildren()[0]);
      ASSERT_NE(plate, nullptr);
      EXPECT_EQ(plate->getResourceName(), "PNG/guanqia/zhangjie_1/panzi.png");
      EXPECT_NEAR(plate->getScale(), c.plateScale, 0.001f);
      EXPECT_NEAR(dish(i)->getScale(), c.plateScale, 0.001f);
    }
  }
}

TEST_F(Counter, AnEmptyDishListLeavesTheCounterWithPlatesAndNoDishes) {
  open(2);
  // open() has already built a stocked counter, so the rows are cleared afterwards and the screen
  // is built again.
  CaiManager::getInstance()->dingDanGaiLvList.clear();  // no row for any level
  build(2);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(dish(i)->getCaiStyle(), 0) << i;
    EXPECT_EQ(dish(i)->getChildByName("cai"), nullptr) << i;
    EXPECT_NE(dynamic_cast<Sprite*>(slot(i)->getChildren()[0]), nullptr) << "the small plate is there";
  }
  until(1.5);
  EXPECT_FALSE(dragTo(at(dish(0)), at(view->getUIChild("lajitong")))) << "no dish to pick up";
}

// The slots are emptied in the order 2, 1, 0 but fill as 0, 1, 2, so position decides and not the
// time of emptying.
TEST_F(Counter, TheChefRefillsEmptiedSlotsOneByOneInSlotOrderByHisSpeed) {
  open(2);
  setShengJi("zhizuoxiaolv", 3);  // 2 s a dish
  build(2);
  until(1.5);
  // Slot 1 holds a merged dish when it is used.
  dish(1)->setCaiStyle(dish(1)->getInitCaiStyle() + 1);
  dish(1)->addCai();
  const int idle = fileFrames("kvt_csb/guanka1_ren_zhanli_animate.csb");
  const int working = fileFrames("kvt_csb/guanka1_ren_gongzuo_animate.csb");
  ASSERT_NE(idle, working);
  EXPECT_EQ(chefFrames(), idle) << "a full counter: the chef stands";
  for (int i : {2, 1, 0}) use(i);
  EXPECT_TRUE(view->getIsZhiZuo());
  EXPECT_EQ(chefFrames(), working);
  const double start = since();
  // -1 marks a slot not yet refilled; one that stays so fails the time checks below.
  std::vector<double> full(3, -1);
  while (since() < start + 8) {
    h.frames(1);
    for (int i = 0; i < 3; ++i)
      if (full[static_cast<size_t>(i)] < 0 && slot(i)->getOpacity() == 255) full[static_cast<size_t>(i)] = since() - start;
  }
  // Each dish takes 2 s, with about 0.1 s between one and the next: 2.0, then 2.0 + 0.1 + 2.0 =
  // 4.1, then 6.2.
  EXPECT_NEAR(full[0], 2.0, 0.05);
  EXPECT_NEAR(full[1], 4.1, 0.05);
  EXPECT_NEAR(full[2], 6.2, 0.05);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dish(i)->getCaiStyle(), dish(i)->getInitCaiStyle()) << "slot " << i;
  EXPECT_EQ(dish(1)->getCaiStyle(), 10) << "the base dish, not the merged one";
  EXPECT_FALSE(view->getIsZhiZuo());
  EXPECT_EQ(chefFrames(), idle) << "nothing left to refill: back to standing";
}

TEST_F(Counter, NoRefillAfterTheDecisionUntilTheRevive) {
  open(2);
  build(2);
  until(1.5);
  use(0);
  // Long enough for the chef to be at work, too short for the dish to be done.
  h.advance(1);
  view->clearDongZuo();  // the decision stops the chef mid-dish
  view->setIsEnd(true);
  h.advance(8);
  EXPECT_EQ(slot(0)->getOpacity(), 254);
  EXPECT_TRUE(view->getIsZhiZuo()) << "the chef stays marked busy";
  // A new request while the level is ended must not start him either.
  view->addZuoCai_DianZhang();
  h.advance(5);
  EXPECT_EQ(slot(0)->getOpacity(), 254);
  view->addFuHuo();
  h.advance(4.2);
  EXPECT_EQ(slot(0)->getOpacity(), 255) << "the revive sets the chef to work again";
  EXPECT_EQ(dish(0)->getCaiStyle(), dish(0)->getInitCaiStyle());
}

TEST_F(Counter, TheNewDishFliesInFromTheChefsPoint) {
  open(2);
  until(1.5);
  use(0);
  h.advance(3.9);
  Node* from = view->getUIChild("xinshousi");
  ASSERT_NE(from, nullptr);
  const Vec2 origin = from->convertToWorldSpaceAR(Vec2(0, 0));
  double flying = -1;
  Vec2 first;
  // Stops at the first frame of the flight, so `first` is taken close to its start. The flight
  // must begin within 30 frames, half a second, after the 3.9 s.
  for (int k = 0; k < 30 && flying < 0; ++k) {
    h.frames(1);
    if (dish(0)->isFlyingIn()) {
      flying = since();
      first = dish(0)->convertToWorldSpaceAR(Vec2(0, 0));
    }
  }
  // Fatal, because `first` holds no measured point if no flight was seen.
  ASSERT_GE(flying, 0);
  // Just after take-off the dish must be nearer to the chef's point than its slot is.
  EXPECT_LT((first - origin).length(), (slot(0)->convertToWorldSpace(Vec2(0, 0)) - origin).length());
  h.advance(0.35);
  EXPECT_FALSE(dish(0)->isFlyingIn());
  // Once landed, the dish rests at its slot's origin and the slot's draw order is 0.
  EXPECT_EQ(dish(0)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(slot(0)->getLocalZOrder(), 0);
}

}  // namespace
