#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/base/Ref.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/scene/Layer.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/TableView.h"

using namespace kvt;

namespace {

// Data source and delegate in one, counting what the table asks.
struct Rows : TableViewDataSource, TableViewDelegate {
  ssize_t count = 100;
  Size cell{400, 100};
  bool reuse = true;
  int countAsked = 0, created = 0, scrolled = 0;
  std::vector<std::pair<TableViewCell*, ssize_t>> touched;

  Size tableCellSizeForIndex(TableView*, ssize_t) override { return cell; }
  TableViewCell* tableCellAtIndex(TableView* t, ssize_t) override {
    TableViewCell* c = reuse ? t->dequeueCell() : nullptr;
    if (!c) {
      c = TableViewCell::create();
      ++created;
    }
    c->setContentSize(cell);
    return c;
  }
  ssize_t numberOfCellsInTableView(TableView*) override { ++countAsked; return count; }
  void tableCellTouched(TableView*, TableViewCell* c) override { touched.emplace_back(c, c->getIdx()); }
  void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
};

// A touch fed to the table by hand, as the game's list forwards them.
struct Finger {
  RefPtr<Touch> touch;
  Event event;
  Finger(int id, Vec2 p) : touch(Touch::create(id, p)) {}
  bool began(TableView* t) { return t->onTouchBegan(touch.get(), &event); }
  void moveBy(TableView* t, Vec2 d) {
    touch->moveTo(touch->getLocation() + d);
    t->onTouchMoved(touch.get(), &event);
  }
  void ended(TableView* t) { t->onTouchEnded(touch.get(), &event); }
};

std::vector<ssize_t> shownIndices(TableView* t) {
  std::vector<ssize_t> out;
  for (Node* n : t->getContainer()->getChildren()) {
    auto* c = dynamic_cast<TableViewCell*>(n);
    EXPECT_NE(c, nullptr) << "a container child that is no cell";
    if (c) out.push_back(c->getIdx());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<ssize_t> range(ssize_t first, ssize_t last) {
  std::vector<ssize_t> out;
  for (ssize_t i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// A 400 x 500 table (five 100-high rows) whose view sits at world (60, 300).
class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->setWindowSize(Size(720, 1280));
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    holder = Layer::create();
    holder->setPosition(60, 300);
    scene->addChild(holder);
  }
  void TearDown() override { Director::getInstance()->end(); }

  TableView* makeTable(ScrollView::Direction dir = ScrollView::Direction::VERTICAL,
                       TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TOP_DOWN,
                       Size view = Size(400, 500)) {
    TableView* t = TableView::create(&rows, view);
    t->setDirection(dir);
    t->setVerticalFillOrder(order);
    t->setDelegate(&rows);
    t->setBounceable(false);
    t->setTouchEnabled(false);
    holder->addChild(t);
    t->reloadData();
    return t;
  }

  // World centre of row `i` of the view when scrolled to the top.
  static Vec2 rowCentre(int i) { return {260, 800 - 100 * i - 50.0f}; }

  Rows rows;
  Scene* scene = nullptr;
  Node* holder = nullptr;
};

TEST_F(TableViewTest, FirstLoadShowsCellZeroAtTheStartEdge) {
  struct Case {
    const char* name;
    ScrollView::Direction dir;
    TableView::VerticalFillOrder order;
    Size view;
    Size cell;
    Vec2 offset;            // expected content offset after the first load
    Vec2 cellZeroCorner;    // corner of cell 0 (its local point) ...
    Vec2 viewCorner;        // ... that sits on this world point of the view
  };
  const Case cases[] = {
      {"top-down", ScrollView::Direction::VERTICAL, TableView::VerticalFillOrder::TOP_DOWN, {400, 500},
       {400, 100}, {0, 500 - 10000}, {0, 100}, {60, 800}},
      {"bottom-up", ScrollView::Direction::VERTICAL, TableView::VerticalFillOrder::BOTTOM_UP, {400, 500},
       {400, 100}, {0, 0}, {0, 0}, {60, 300}},
      {"horizontal", ScrollView::Direction::HORIZONTAL, TableView::VerticalFillOrder::TOP_DOWN, {300, 500},
       {100, 500}, {0, 0}, {0, 0}, {60, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder->removeAllChildren();
    rows.cell = c.cell;
    TableView* t = makeTable(c.dir, c.order, c.view);
    EXPECT_EQ(t->getContentOffset(), c.offset);
    TableViewCell* zero = t->cellAtIndex(0);
    ASSERT_NE(zero, nullptr);
    const Vec2 corner = zero->convertToWorldSpace(c.cellZeroCorner);
    EXPECT_FLOAT_EQ(corner.x, c.viewCorner.x);
    EXPECT_FLOAT_EQ(corner.y, c.viewCorner.y);
    const ssize_t fits = c.dir == ScrollView::Direction::HORIZONTAL ? 3 : 5;
    EXPECT_EQ(shownIndices(t), range(0, fits - 1));
    EXPECT_EQ(t->cellAtIndex(fits), nullptr);
  }
}

TEST_F(TableViewTest, ForwardedDragFollowsTheFingerClampsAndKeepsOnlyVisibleCells) {
  TableView* t = makeTable();
  const Vec2 min = t->getMinContainerOffset();
  ASSERT_EQ(min, Vec2(0, -9500));

  Finger f(1, rowCentre(2));
  ASSERT_TRUE(f.began(t));
  f.moveBy(t, {0, 90});
  f.moveBy(t, {13, 60});  // sideways part ignored by a vertical table
  EXPECT_EQ(t->getContentOffset(), Vec2(0, min.y + 150));
  // Rows 150..650 of the content are in view: cells 1 to 6.
  EXPECT_EQ(shownIndices(t), range(1, 6));
  EXPECT_EQ(t->cellAtIndex(0), nullptr);
  ASSERT_NE(t->cellAtIndex(6), nullptr);
  EXPECT_EQ(t->cellAtIndex(6)->getParent(), t->getContainer());

  // Past the top: held at the minimum offset.
  f.moveBy(t, {0, -1000});
  EXPECT_EQ(t->getContentOffset(), min);
  EXPECT_EQ(shownIndices(t), range(0, 4));

  // All the way down, in steps, and past the end: held at the maximum.
  for (int i = 0; i < 120; ++i) f.moveBy(t, {0, 90});
  f.ended(t);
  EXPECT_EQ(t->getContentOffset(), t->getMaxContainerOffset());
  EXPECT_EQ(shownIndices(t), range(95, 99));
  EXPECT_EQ(t->cellAtIndex(0), nullptr);
  EXPECT_TRUE(rows.touched.empty()) << "a drag is no tap";
  // Scrolling the whole list made no more cells than one screen needs plus
  // the reuse queue.
  EXPECT_LE(rows.created, 8);
  EXPECT_LE(t->reuseQueueSize(), 3u);
}

TEST_F(TableViewTest, NumberOfCellsIsAskedOnEveryOffsetChange) {
  TableView* t = makeTable();
  const int scrolledBefore = rows.scrolled;
  int asked = rows.countAsked;
  t->setContentOffset(Vec2(0, -9000));
  EXPECT_GT(rows.countAsked, asked);
  Finger f(1, rowCentre(1));
  ASSERT_TRUE(f.began(t));
  for (int i = 0; i < 3; ++i) {
    asked = rows.countAsked;
    f.moveBy(t, {0, 20});
    EXPECT_GT(rows.countAsked, asked) << "move " << i;
  }
  f.ended(t);
  EXPECT_EQ(rows.scrolled - scrolledBefore, 4);
}

TEST_F(TableViewTest, TapReportsTheTouchedCellAndADragDoesNot) {
  struct Case {
    const char* name;
    Vec2 move;    // finger move before the end (zero: none)
    bool forget;  // the owner forgets the touched cell before the end
    bool tap;
  };
  const Case cases[] = {
      {"still", {0, 0}, false, true},
      {"jitter below the threshold", {3, -4}, false, true},
      {"drag", {0, 30}, false, false},
      {"sideways drag", {30, 0}, false, false},
      {"forgotten by the owner", {0, 0}, true, false},
  };
  TableView* t = makeTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->setContentOffset(t->getMinContainerOffset());
    rows.touched.clear();
    Finger f(1, rowCentre(2));
    ASSERT_TRUE(f.began(t));
    EXPECT_EQ(t->getTouchedCell(), t->cellAtIndex(2));
    if (c.move != Vec2()) f.moveBy(t, c.move);
    if (c.forget) t->setTouchedCell(nullptr);
    f.ended(t);
    if (c.tap) {
      ASSERT_EQ(rows.touched.size(), 1u);
      EXPECT_EQ(rows.touched[0].second, 2);
      EXPECT_EQ(rows.touched[0].first, t->cellAtIndex(2));
    } else {
      EXPECT_TRUE(rows.touched.empty());
    }
    EXPECT_EQ(t->getTouchedCell(), nullptr);
  }
}

TEST_F(TableViewTest, TouchOutsideTheViewOrOnAHiddenTableIsRefused) {
  TableView* t = makeTable();
  Finger outside(1, {260, 820});
  EXPECT_FALSE(outside.began(t));
  EXPECT_EQ(t->getTouchedCell(), nullptr);
  holder->setVisible(false);
  Finger hidden(2, rowCentre(1));
  EXPECT_FALSE(hidden.began(t));
  hidden.ended(t);
  EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableViewTest, OwnListenerTakesTouchesOnlyWhenTouchIsEnabled) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    holder->removeAllChildren();
    rows.touched.clear();
    TableView* t = makeTable();
    t->setTouchEnabled(enabled);
    int lowerBegan = 0;
    auto* lower = EventListenerTouchOneByOne::create();
    lower->onTouchBegan = [&](Touch*, Event*) { ++lowerBegan; return true; };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(lower, 1);
    const Vec2 start = t->getContentOffset();
    dispatcher->touchBegan(7, rowCentre(2));
    dispatcher->touchMoved(7, rowCentre(2) + Vec2(0, 40));
    dispatcher->touchEnded(7, rowCentre(2) + Vec2(0, 40));
    dispatcher->touchBegan(8, rowCentre(3));
    dispatcher->touchEnded(8, rowCentre(3));
    dispatcher->removeEventListener(lower);
    if (enabled) {
      EXPECT_EQ(lowerBegan, 0) << "the table swallows what it takes";
      EXPECT_EQ(t->getContentOffset(), start + Vec2(0, 40));
      ASSERT_EQ(rows.touched.size(), 1u);
      EXPECT_EQ(rows.touched[0].second, 3);
    } else {
      EXPECT_EQ(lowerBegan, 2);
      EXPECT_EQ(t->getContentOffset(), start);
      EXPECT_TRUE(rows.touched.empty());
    }
  }
}

TEST_F(TableViewTest, AnimatedOffsetLandsExactlyOnTargetAtTheEnd) {
  TableView* t = makeTable();
  const Vec2 from = t->getContentOffset();
  const Vec2 to(0, from.y + 1000);
  t->setContentOffsetInDuration(to, 0.5f);
  EXPECT_EQ(t->getContentOffset(), from) << "nothing moves before a frame";
  Director::getInstance()->advance(0.25);
  const float mid = t->getContentOffset().y;
  EXPECT_GT(mid, from.y + 400);
  EXPECT_LT(mid, from.y + 600);
  EXPECT_TRUE(t->isAnimatingContentOffset());
  Director::getInstance()->advance(0.25);
  EXPECT_EQ(t->getContentOffset(), to);
  EXPECT_FALSE(t->isAnimatingContentOffset());
  // Content rows 1000..1500 are in view.
  EXPECT_EQ(shownIndices(t), range(10, 14));
  Director::getInstance()->advance(0.5);
  EXPECT_EQ(t->getContentOffset(), to);
}

TEST_F(TableViewTest, HorizontalTableScrollsAndTaps) {
  rows.count = 20;
  rows.cell = Size(100, 500);
  TableView* t = makeTable(ScrollView::Direction::HORIZONTAL, TableView::VerticalFillOrder::TOP_DOWN, Size(300, 500));
  EXPECT_EQ(t->getMinContainerOffset(), Vec2(-1700, 0));
  Finger f(1, {310, 550});
  ASSERT_TRUE(f.began(t));
  f.moveBy(t, {-250, 40});
  f.ended(t);
  EXPECT_EQ(t->getContentOffset(), Vec2(-250, 0));
  EXPECT_EQ(shownIndices(t), range(2, 5));
  EXPECT_EQ(t->cellAtIndex(0), nullptr);
  // World x 160 is content x 350: cell 3.
  Finger tap(2, {160, 400});
  ASSERT_TRUE(tap.began(t));
  tap.ended(t);
  ASSERT_EQ(rows.touched.size(), 1u);
  EXPECT_EQ(rows.touched[0].second, 3);
}

TEST_F(TableViewTest, ScaledTableScrollsWithTheFinger) {
  // The game scales its table with its UI; the content must follow the finger
  // on screen, not in unscaled units.
  holder->setScale(0.5f);
  TableView* t = makeTable();
  const Vec2 start = t->getContentOffset();
  Finger f(1, {100, 400});
  ASSERT_TRUE(f.began(t));
  f.moveBy(t, {0, 100});
  EXPECT_EQ(t->getContentOffset(), start + Vec2(0, 200));
}

TEST_F(TableViewTest, RemoveAndInsertMoveTheLaterRows) {
  TableView* t = makeTable();
  TableViewCell* one = t->cellAtIndex(1);
  TableViewCell* two = t->cellAtIndex(2);
  rows.count = 99;
  t->removeCellAtIndex(0);
  EXPECT_EQ(t->cellAtIndex(0), one);
  EXPECT_EQ(t->cellAtIndex(1), two);
  EXPECT_EQ(one->getIdx(), 0);
  EXPECT_EQ(t->getContentOffset(), t->getMinContainerOffset());
  EXPECT_FLOAT_EQ(one->convertToWorldSpace(Vec2(0, 100)).y, 800);
  EXPECT_EQ(shownIndices(t), range(0, 4));

  rows.count = 100;
  t->insertCellAtIndex(1);
  EXPECT_EQ(t->cellAtIndex(0), one);
  EXPECT_EQ(t->cellAtIndex(2), two);
  ASSERT_NE(t->cellAtIndex(1), nullptr);
  EXPECT_NE(t->cellAtIndex(1), two);
  EXPECT_FLOAT_EQ(two->convertToWorldSpace(Vec2(0, 100)).y, 600);
  EXPECT_EQ(shownIndices(t), range(0, 4));
}

TEST_F(TableViewTest, ReloadKeepsTheScrolledDistanceAndAShortListSitsAtTheTop) {
  TableView* t = makeTable();
  t->setContentOffset(t->getMinContainerOffset() + Vec2(0, 250));
  rows.count = 50;
  t->reloadData();
  EXPECT_EQ(t->getContentOffset(), t->getMinContainerOffset() + Vec2(0, 250));
  EXPECT_EQ(shownIndices(t), range(2, 7));

  rows.count = 3;
  t->reloadData();
  // Three rows in a five-row view: they hang from the top, whatever the finger does.
  EXPECT_FLOAT_EQ(t->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 100)).y, 800);
  Finger f(1, rowCentre(1));
  ASSERT_TRUE(f.began(t));
  f.moveBy(t, {0, 120});
  EXPECT_FLOAT_EQ(t->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 100)).y, 800);
  EXPECT_EQ(shownIndices(t), range(0, 2));
}

// Scrolling in uneven steps both ways with a reusing data source: at every
// offset the container holds each row that meets the view exactly once, in
// its own cell at its own place, and nothing else; a free cell is handed out
// once and is off the container while it waits.
TEST_F(TableViewTest, RecyclingHandsEachFreeCellOutOnceAndTakesItOffScreen) {
  TableView* t = makeTable();
  const float top = t->getMinContainerOffset().y;  // row 0 at the view's top
  auto check = [&](float y) {
    SCOPED_TRACE("offset " + std::to_string(y));
    t->setContentOffset(Vec2(0, y));
    std::set<TableViewCell*> cells;
    std::set<ssize_t> rowsShown;
    for (Node* n : t->getContainer()->getChildren()) {
      auto* c = dynamic_cast<TableViewCell*>(n);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(cells.insert(c).second);
      EXPECT_TRUE(rowsShown.insert(c->getIdx()).second) << "row " << c->getIdx() << " twice";
      EXPECT_EQ(t->cellAtIndex(c->getIdx()), c);
      // Row i sits at container y 10000 - 100 (i + 1); the view spans world
      // y 300 to 800 and the container is at world y 300 + offset.
      const float bottom = 300 + y + c->getPositionY();
      EXPECT_FLOAT_EQ(c->getPositionY(), 10000 - 100.0f * (c->getIdx() + 1)) << "row " << c->getIdx();
      EXPECT_TRUE(bottom < 800 && bottom + 100 > 300) << "row " << c->getIdx() << " is off the view";
    }
    for (ssize_t i = 0; i < 100; ++i) {
      const float bottom = 300 + y + 10000 - 100.0f * (i + 1);
      if (bottom >= 300 && bottom + 100 <= 800) {
        EXPECT_EQ(rowsShown.count(i), 1u) << "row " << i << " is missing";
      }
    }
  };
  for (int step = 0; step <= 60; ++step) check(top + 37.0f * step);
  for (int step = 60; step >= 0; step -= 3) check(top + 37.0f * step);
  EXPECT_LT(rows.created, 12) << "cells were reused";

  // The list shrinks to two rows: the other cells wait in the queue, and
  // the data source may take two of them.
  rows.count = 2;
  t->reloadData();
  ASSERT_GE(t->reuseQueueSize(), 2u);
  const size_t queued = t->reuseQueueSize();
  TableViewCell* a = t->dequeueCell();
  TableViewCell* b = t->dequeueCell();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(t->reuseQueueSize(), queued - 2);
}

TEST_F(TableViewTest, ADataSourceThatNeverReusesKeepsTheQueueBounded) {
  rows.reuse = false;
  TableView* t = makeTable();
  for (int step = 0; step <= 190; ++step) t->setContentOffset(t->getMinContainerOffset() + Vec2(0, 50.0f * step));
  EXPECT_EQ(shownIndices(t), range(95, 99));
  EXPECT_LE(t->reuseQueueSize(), 8u);
}

}  // namespace

namespace {

// A data source that keeps one node per row and moves it into a new cell at
// every showing, as the game's list does with its icons.
struct KeptRows : Rows {
  std::vector<RefPtr<Node>> kept;
  TableViewCell* tableCellAtIndex(TableView*, ssize_t idx) override {
    TableViewCell* c = TableViewCell::create();
    c->setContentSize(cell);
    Node* n = kept[static_cast<size_t>(idx)].get();
    n->removeFromParentAndCleanup(false);
    c->addChild(n);
    return c;
  }
};

TEST_F(TableViewTest, ANodeKeptAcrossCellsGoesOnAnimatingAfterScrollingOutAndBack) {
  KeptRows kept;
  for (int i = 0; i < 20; ++i) kept.kept.emplace_back(Node::create());
  TableView* t = TableView::create(&kept, Size(400, 500));
  t->setDelegate(&kept);
  t->setBounceable(false);
  t->setTouchEnabled(false);
  holder->addChild(t);
  t->reloadData();
  Node* first = kept.kept[0].get();
  first->runAction(RepeatForever::create(RotateBy::create(1.0, 360)));
  Director::getInstance()->step(0.25f);
  const float before = first->getRotation();
  EXPECT_GT(before, 0);

  t->setContentOffset(t->getMinContainerOffset() + Vec2(0, 1000));  // row 0 leaves
  ASSERT_EQ(t->cellAtIndex(0), nullptr);
  Director::getInstance()->step(0.25f);
  EXPECT_FLOAT_EQ(first->getRotation(), before) << "paused while out of sight";

  t->setContentOffset(t->getMinContainerOffset());  // and comes back
  ASSERT_NE(t->cellAtIndex(0), nullptr);
  EXPECT_EQ(first->getParent(), t->cellAtIndex(0));
  Director::getInstance()->step(0.25f);
  EXPECT_GT(first->getRotation(), before) << "its spin goes on";
}

}  // namespace
