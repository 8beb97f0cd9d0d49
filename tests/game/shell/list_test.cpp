// The list widget: one new cell per newly shown entry, entries kept (and
// still animating) across scrolling, taps, pulling an entry out and its drag
// (the floating copy, the flight back), video-locked entries, its touch
// priority, and the entries released exactly once when it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Ref.h"
#include "kvt/input/EventListener.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/widgets/TableView.h"
#include "platform/RewardVideoManager.h"
#include "shell/EffectLayer.h"
#include "shell/ListIconView.h"
#include "shell/ListSUIView.h"
#include "shell/ListView.h"
#include "shell/SUIManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// An entry that counts its taps.
class Entry : public ListIconView {
 public:
  // The centred anchor makes an entry's position its middle, so centring it in a 400 x 100 cell
  // puts it at (200, 50). The number and height vary by caller; the width stays 300, narrower than
  // the list area.
  static Entry* create(int num, float height = 100) {
    Entry* e = createView<Entry>();
    e->setIconNum(num);
    e->setAnchorPoint(Vec2(0.5f, 0.5f));
    e->setContentSize(Size(300, height));
    e->setIsClickFlag(1);
    return e;
  }
  void onClick(const Vec2& point) override {
    ++clicks;
    // The point is kept as received; the tap test compares it with the world point that was
    // touched.
    lastPoint = point;
  }
  int clicks = 0;
  Vec2 lastPoint;

 protected:
  // The constructor is protected, and the friend declaration lets BaseView's creation code reach
  // it.
  Entry() = default;
  friend class BaseView;
};

// A 400 x 500 list area at world (100, 300), so five 100-high rows show.
template <class List>
List* makeList() {
  // The node tree is complete, names and sizes included, before setUINode receives it. The node
  // named quyu becomes the parent of the table, as the first test checks.
  List* list = List::create();
  Node* ui = Node::create();
  Node* quyu = Node::create();
  quyu->setName("quyu");
  quyu->setContentSize(Size(400, 500));
  quyu->setPosition(100, 300);
  ui->addChild(quyu);
  Node* bg = Node::create();
  bg->setName("bg");
  bg->setContentSize(Size(500, 700));
  ui->addChild(bg);
  list->addChild(ui);
  list->setUINode(ui);
  return list;
}

// Icon numbers run from 0, so none is negative and each entry may be pulled out. When out is given
// it receives the same pointers typed as Entry, which lets a test read the click counters.
std::vector<ListIconView*> entries(int n, std::vector<Entry*>* out = nullptr) {
  std::vector<ListIconView*> v;
  for (int i = 0; i < n; ++i) {
    Entry* e = Entry::create(i);
    if (out) out->push_back(e);
    v.push_back(e);
  }
  return v;
}

// World centre of row i while the list is scrolled to the top.
Vec2 row(int i) { return {300, 800 - 100 * i - 50.0f}; }

class List : public ::testing::Test {
 protected:
  void SetUp() override {
    h.answerVoid("showRewardVideo");
    ASSERT_TRUE(h.boot());
    list = makeList<ListView>();
    UiLayer::getInstance()->addChild(list);
    list->addIconView(entries(12, &icons), LIST_VERTICAL);
  }
  GameHarness h;
  ListView* list = nullptr;
  std::vector<Entry*> icons;
};

// At the top, only indices 0 to 4 have cells; entry 5 exists in the list but has no parent until
// its row is shown.
TEST_F(List, EachShownEntrySitsAtTheCentreOfItsOwnCell) {
  TableView* t = list->getTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getParent()->getName(), "quyu");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    TableViewCell* cell = t->cellAtIndex(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(icons[i]->getParent(), cell);
    EXPECT_EQ(icons[i]->getPosition(), Vec2(200, 50));
    EXPECT_EQ(GameHarness::windowPosition(icons[i]), row(i));
  }
  EXPECT_EQ(t->cellAtIndex(5), nullptr);
  EXPECT_EQ(icons[5]->getParent(), nullptr);

  // Cells are as wide as the area and at least 100 high; nothing past the end.
  EXPECT_EQ(list->getIconSize(0), Size(400, 100));
  // Valid indices are 0 to 11, so 12 is the first one past the end and gives an empty size.
  EXPECT_EQ(list->getIconSize(12), Size());
  // A height of 60 is raised to the 100 minimum, while 180 is kept; the width comes from the area
  // and not from the entry's 300.
  icons[3]->setContentSize(Size(300, 60));
  EXPECT_EQ(list->getIconSize(3), Size(400, 100));
  icons[3]->setContentSize(Size(300, 180));
  EXPECT_EQ(list->getIconSize(3), Size(400, 180));
}

TEST_F(List, AMarkedEntryScrolledOutAndBackStillTurnsInANewCell) {
  TableView* t = list->getTable();
  // The mark is a child of the entry and not of the cell, so it moves with the entry from one cell
  // to the next.
  icons[0]->onClickEffect(true);
  Node* mark = icons[0]->getChildByName(ListIconView::kMarkName);
  ASSERT_NE(mark, nullptr);
  h.advance(0.5);
  const float turned = mark->getRotation();
  EXPECT_GT(turned, 0);
  TableViewCell* firstCell = t->cellAtIndex(0);

  // The minimum offset shows the top of the list. Adding 700 (1200 of content less 500 of area)
  // reaches the other end, where rows 7 to 11 show and row 0 has lost its cell.
  t->setContentOffset(t->getMinContainerOffset() + Vec2(0, 700));
  ASSERT_EQ(t->cellAtIndex(0), nullptr);
  h.advance(0.5);
  t->setContentOffset(t->getMinContainerOffset());
  ASSERT_NE(t->cellAtIndex(0), nullptr);
  EXPECT_NE(t->cellAtIndex(0), firstCell) << "a new cell for a newly shown index";
  EXPECT_EQ(icons[0]->getParent(), t->cellAtIndex(0));
  EXPECT_EQ(icons[0]->getChildByName(ListIconView::kMarkName), mark);
  h.advance(0.5);
  EXPECT_GT(mark->getRotation(), turned) << "the spin goes on after the entry came back";
}

TEST_F(List, ATapCallsTheEntryAndLeavesExactlyOneMark) {
  // The effect log is cleared first, so that the count of two below comes from these two taps
  // alone.
  AudioEngine::getInstance().reset();
  h.tap(row(2));
  EXPECT_EQ(icons[2]->clicks, 1);
  EXPECT_EQ(icons[2]->lastPoint, row(2));
  h.tap(row(1));
  EXPECT_EQ(icons[1]->clicks, 1);
  // Both tapped rows are looked at: the second tap has to take the mark off row 2 as well as put
  // one on row 1.
  int marks = 0;
  for (Entry* e : icons) marks += e->getChildByName(ListIconView::kMarkName) ? 1 : 0;
  EXPECT_EQ(marks, 1);
  EXPECT_NE(icons[1]->getChildByName(ListIconView::kMarkName), nullptr);
  int taps = 0;
  for (const auto& e : AudioEngine::getInstance().getEffects()) taps += e.file == "doudou.mp3";
  EXPECT_EQ(taps, 2);

  // A vertical drag scrolls and taps nothing.
  h.drag(row(3), row(1), 5);
  EXPECT_EQ(icons[3]->clicks, 0);
  // The finger went up by 200, from y 450 to y 650, which raises the offset above its minimum.
  EXPECT_GT(list->getTable()->getContentOffset().y, list->getTable()->getMinContainerOffset().y);
}

TEST_F(List, ASidewaysMovePullsAnEntryOutOnlyWhenAllowed) {
  struct Case {
    const char* name;
    bool droped;
    int iconNum;
    float dx;
    bool pulled;
  };
  const Case cases[] = {
      {"allowed, far enough", true, 0, 80, true},
      {"not far enough", true, 0, 40, false},
      {"the list does not allow it", false, 0, 80, false},
      {"a negative number", true, -1, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->setIsDroped(c.droped);
    icons[1]->setIconNum(c.iconNum);
    h.touchDown(1, row(1));
    h.touchMove(1, row(1) + Vec2(c.dx, 0));
    EXPECT_EQ(list->getDropNode() == icons[1], c.pulled);
    h.touchUp(1, row(1) + Vec2(c.dx, 0));
    h.advance(0.4);  // past the flight back
    EXPECT_EQ(list->getDropNode(), nullptr);
    EXPECT_EQ(icons[1]->clicks, 0);
  }
}

// The drag image on EffectLayer, or null.
Sprite* dragImage() { return static_cast<Sprite*>(EffectLayer::getInstance()->getChildByName("drop_view")); }

TEST_F(List, APulledOutEntryIsDraggedAsAFloatingCopyThatFliesBack) {
  list->setIsDroped(true);
  TableView* t = list->getTable();
  const Vec2 offset = t->getContentOffset();
  h.touchDown(1, row(1));
  h.touchMove(1, row(1) + Vec2(80, 0));
  Sprite* image = dragImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(list->getDropNode(), icons[1]);
  EXPECT_FALSE(icons[1]->isVisible()) << "the entry hides while its copy is dragged";
  EXPECT_EQ(image->getContentSize(), Size(300, 100)) << "a copy of the entry";
  EXPECT_EQ(image->getAnchorPoint(), Vec2(0.8f, 0.2f));
  h.advance(0.5);
  // 1.2 x the fitted size: the 720 x 1280 window against 680 x 1210.
  EXPECT_NEAR(image->getScaleX(), 1.2f * (1280.f / 1210.f), 1e-4);
  EXPECT_NEAR(image->getRotation(), 0, 1e-4);

  h.touchMove(1, Vec2(600, 200));
  EXPECT_EQ(image->getPosition(), EffectLayer::getInstance()->convertToNodeSpace(Vec2(600, 200)));
  EXPECT_EQ(t->getContentOffset(), offset) << "the table does not scroll under a drag";

  h.touchUp(1, Vec2(600, 200));
  ASSERT_EQ(dragImage(), image) << "it flies back";
  EXPECT_FALSE(image->isVisible()) << "hidden at once";
  // During the flight EffectLayer takes every new touch: this tap reaches no entry.
  h.tap(row(3));
  EXPECT_EQ(icons[3]->clicks, 0);
  h.advance(0.25);
  EXPECT_FALSE(icons[1]->isVisible());
  EXPECT_NE(dragImage(), nullptr);
  h.advance(0.1);  // 0.35 s after the release
  EXPECT_TRUE(icons[1]->isVisible()) << "back in its place 0.3 s after the release";
  EXPECT_EQ(dragImage(), nullptr);
  EXPECT_EQ(list->getDropNode(), nullptr);
  EXPECT_EQ(icons[1]->getParent(), t->cellAtIndex(1));
  h.tap(row(3));
  EXPECT_EQ(icons[3]->clicks, 1);
}

TEST_F(List, AnEntryOnABackgroundIsDraggedAsItsPictureAndALeavingListEndsTheDrag) {
  Entry* e = Entry::create(0);
  e->addBgFile("lock_ad.png");
  e->addFile("common/page_c.png", 1);
  list->addIconView({e}, LIST_VERTICAL);
  list->setIsDroped(true);
  h.touchDown(1, row(0));
  h.touchMove(1, row(0) + Vec2(80, 0));
  ASSERT_NE(dragImage(), nullptr);
  EXPECT_EQ(dragImage()->getResourceName(), "common/page_c.png");
  EXPECT_FALSE(e->isVisible());

  // The list goes mid-drag: no copy is left to block every touch.
  RefPtr<ListView> keep(list);
  RefPtr<Entry> held(e);
  list->removeFromParent();
  EXPECT_EQ(dragImage(), nullptr);
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(list->getDropNode(), nullptr);
}

// The video locks: an entry "suo" number 1 in the lock table, still closed.
TEST_F(List, ALockedEntryIsNeverPulledOutAndATapAsksForTheUnlockingVideo) {
  RewardVideoManager* videos = RewardVideoManager::getInstance();
  videos->lockList.push_back({"suo", 1, false});
  icons[1]->setIconName("suo");
  icons[1]->addFile("common/page_c.png", 1);
  icons[2]->addFile("common/page_c.png", 1);
  Node* badge = icons[1]->getChildByName("lock_rewardvideo");
  ASSERT_NE(badge, nullptr) << "the locked entry shows its badge";
  // 24 x 24 picture: the entry is 24 x 1.28 square; the badge at (0.5, 0.4) of it.
  EXPECT_NEAR(badge->getPositionX(), 0.5f * 24 * 1.28f, 1e-4);
  EXPECT_NEAR(badge->getPositionY(), 0.4f * 24 * 1.28f, 1e-4);
  EXPECT_EQ(icons[2]->getChildByName("lock_rewardvideo"), nullptr);

  list->setIsDroped(true);
  h.touchDown(1, row(1));
  h.touchMove(1, row(1) + Vec2(80, 0));
  EXPECT_EQ(list->getDropNode(), nullptr) << "never pulled out";
  EXPECT_EQ(dragImage(), nullptr);
  h.touchUp(1, row(1) + Vec2(80, 0));

  // No video loaded: the tap does nothing at all.
  AudioEngine::getInstance().reset();
  h.tap(row(1));
  EXPECT_EQ(icons[1]->clicks, 0);
  EXPECT_EQ(h.callCount("showRewardVideo"), 0u);
  // A video loaded: the tap asks for it, for this entry, and is no click.
  videos->setRewardVideoSuccess(true);
  h.tap(row(1));
  EXPECT_EQ(icons[1]->clicks, 0);
  EXPECT_EQ(videos->getOpenLock(), icons[1]);
  EXPECT_EQ(h.callCount("showRewardVideo"), 1u);
  EXPECT_NE(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
  EXPECT_EQ(icons[1]->getChildByName(ListIconView::kMarkName), nullptr);
  EXPECT_TRUE(AudioEngine::getInstance().getEffects().empty()) << "no tap sound";

  // Watched: 0.2 s later the lock opens, and the entry taps and drags again.
  videos->onRewardVideoClose(true);
  h.advance(0.25);
  EXPECT_EQ(icons[1]->getChildByName("lock_rewardvideo"), nullptr);
  EXPECT_FALSE(videos->getIconIsLock(icons[1]));
  h.tap(row(1));
  EXPECT_EQ(icons[1]->clicks, 1);
  h.touchDown(1, row(1));
  h.touchMove(1, row(1) + Vec2(80, 0));
  EXPECT_EQ(list->getDropNode(), icons[1]);
  h.touchUp(1, row(1) + Vec2(80, 0));
}

TEST_F(List, AListListensAtMinusOneAndAListPopupAtThePopupPriority) {
  ASSERT_NE(list->getTouchListener(), nullptr);
  EXPECT_EQ(list->getTouchListener()->getFixedPriority(), -1);

  SUIManager::getInstance()->setSUIView_index(3);
  ListSUIView* popup = makeList<ListSUIView>();
  UiLayer::getInstance()->addChild(popup);
  ASSERT_NE(popup->getTouchListener(), nullptr);
  EXPECT_EQ(popup->getTouchListener()->getFixedPriority(), -5);
  EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 4);

  // The popup comes first: a touch on its area never reaches the list below.
  popup->addIconView(entries(2), LIST_VERTICAL);
  h.tap(row(0));
  EXPECT_EQ(icons[0]->clicks, 0);
}

TEST_F(List, LeavingReleasesTheEntriesOnceAndARebuildReleasesNothingAgain) {
  // Without this reference the list could be destroyed by removeFromParent, and it is still
  // queried and added again below.
  RefPtr<ListView> keep(list);
  // Weak references watch the entries without adding to the counts being tested.
  std::vector<WeakRef<Entry>> weak(icons.begin(), icons.end());
  RefPtr<Entry> held(icons[7]);  // not shown, so only the list and this hold it
  // This count includes the test's own reference, so leaving must lower it by exactly the one the
  // list held.
  const uint32_t before = held->getReferenceCount();
  list->removeFromParent();
  EXPECT_TRUE(list->getIcons().empty());
  EXPECT_EQ(held->getReferenceCount(), before - 1);

  UiLayer::getInstance()->addChild(list);
  list->addIconView(entries(3), LIST_VERTICAL);
  EXPECT_EQ(held->getReferenceCount(), before - 1) << "released a second time";
  h.frames(2);
  // Entry 7 is left out because held still keeps it alive.
  for (size_t i = 0; i < weak.size(); ++i)
    if (i != 7) {
      EXPECT_FALSE(weak[i]) << i;  // gone with the old table
    }
  EXPECT_TRUE(weak[7]);
}

TEST_F(List, ATouchOutsideAClickCloseListSlidesItOut) {
  list->setIsClickClose(true);
  // The area starts at (100, 300), so (50, 50) is left of it and below it.
  h.tap(Vec2(50, 50));
  // The listener goes off at once, before the slide starts, while the position is still unchanged
  // 0.05 seconds later.
  EXPECT_FALSE(list->getTouchListener()->isEnabled());
  h.advance(0.05);
  EXPECT_EQ(list->getPosition(), Vec2());
  h.advance(0.6);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(list->getPosition(), Vec2(500, 0));

  list->setListVisible(true);
  // The list is visible again from the start of the slide back, so the movement can be seen.
  EXPECT_TRUE(list->isVisible());
  h.advance(0.6);
  EXPECT_EQ(list->getPosition(), Vec2());
  EXPECT_TRUE(list->getTouchListener()->isEnabled());
}

}  // namespace
