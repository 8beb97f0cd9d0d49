// The cross-promotion panels with lists and icons from the real web service:
// the more-apps panel's grid, taps, priorities and banner; slots that keep
// their entry; the suggested-apps popup freezing the level under it.
#include <gtest/gtest.h>

#include <set>

#include "game/promo/PromoRig.h"
#include "kvt/action/Actions.h"
#include "kvt/render/Image.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/TuiChuView.h"
#include "promo/AddMoreView.h"
#include "promo/AppView.h"
#include "promo/CaiNiXiHuanView.h"
#include "shell/DataManager.h"
#include "shell/MainLayer.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::PromoRig;

namespace {

std::vector<std::string> openedLinks(GameHarness& h) {
  std::vector<std::string> out;
  for (const auto& c : h.java().callsTo("onApp")) out.push_back(c.argument.value_or(""));
  return out;
}

class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.start());
    for (const char* m : {"showBanner", "hideBanner"}) rig.h.answerVoid(m);
    rig.handOver();
    ASSERT_TRUE(rig.pump(PromoRig::allReady));
    ASSERT_TRUE(rig.run(PromoRig::allIcons));
    rig.h.java().clearCalls();
  }
  AppView* openPanel() {
    AppView* v = AppView::create();
    GameHarness::scene()->addChild(v);
    rig.h.advance(3);  // slide, the first panel's pause, the fades and steps
    return v;
  }
  Node* xinSlot(AppView* v, int i) {
    return GameHarness::find(v->getUINode(), "gundong/xin")->getChildren()[static_cast<size_t>(i)];
  }
  PromoRig rig;
};

TEST_F(Panels, NineHotAppsGiveRowsOfFourFourAndOne) {
  AppView* v = openPanel();
  EXPECT_EQ(v->getRows(), 3);
  Node* grid = GameHarness::find(v->getUINode(), "gundong/gengduo");
  ASSERT_EQ(grid->getChildrenCount(), 3u);
  std::vector<int> shown;
  for (int r = 0; r < 3; ++r) {
    Node* slots = grid->getChildByTag(r)->getChildByName("gengduo");
    int n = 0;
    for (Node* s : slots->getChildren()) n += s->isVisible() ? 1 : 0;
    shown.push_back(n);
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 4, 1}));
  // Rows go down 220 design points each.
  EXPECT_FLOAT_EQ(grid->getChildByTag(2)->getPositionY(), -440);
  // Hot app 8 sits in row 2, slot 0, with its picture fitted into the slot.
  Node* last = grid->getChildByTag(2)->getChildByName("gengduo")->getChildren()[0];
  EXPECT_EQ(last->getName(), "Hot 8");
  EXPECT_EQ(static_cast<Label*>(last->getChildByName("name"))->getString(), "Hot 8");
  // The new apps: three of the eight slots.
  int xinShown = 0;
  for (Node* s : GameHarness::find(v->getUINode(), "gundong/xin")->getChildren()) xinShown += s->isVisible() ? 1 : 0;
  EXPECT_EQ(xinShown, 3);
  EXPECT_FALSE(v->getUINode()->getChildByName(promo::kSpinnerName)->isVisible());
}

TEST_F(Panels, ATapMayMoveTwentyPointsButNotTwentyOne) {
  AppView* v = openPanel();
  Node* slot = xinSlot(v, 0);
  const Vec2 at = GameHarness::windowPosition(slot);
  struct Case {
    Vec2 move;
    bool opens;
  } cases[] = {{{20, 0}, true}, {{0, 20}, true}, {{-20, -20}, true}, {{21, 0}, false}, {{0, -21}, false}};
  for (const Case& c : cases) {
    rig.h.java().clearCalls();
    rig.h.touchDown(1, at);
    rig.h.touchUp(1, at + c.move);
    EXPECT_EQ(rig.h.callCount("onApp"), c.opens ? 1u : 0u) << c.move.x << "," << c.move.y;
  }
}

// Two entries named "Twin" with their own links: each slot opens its own.
TEST_F(Panels, ASlotOpensItsOwnEntryWhenTwoShareAName) {
  AppView* v = openPanel();
  ASSERT_EQ(xinSlot(v, 1)->getName(), "Twin");
  ASSERT_EQ(xinSlot(v, 2)->getName(), "Twin");
  rig.h.tap(xinSlot(v, 2));
  rig.h.tap(xinSlot(v, 1));
  rig.h.tap(xinSlot(v, 0));
  EXPECT_EQ(openedLinks(rig.h),
            (std::vector<std::string>{"https://apps.kelvatrope.org/twin2?package=org.kelvatrope.twin2",
                                      "market://details?id=org.kelvatrope.twin1&package=org.kelvatrope.twin1",
                                      "market://details?id=org.kelvatrope.newa&package=org.kelvatrope.newa"}));
}

Texture* pictureOf(Node* slot) {
  for (Node* c : slot->getChildren())
    if (auto* s = dynamic_cast<Sprite*>(c); s && c->getLocalZOrder() == -1) return s->getTexture();
  return nullptr;
}

// One texture per icon, however many slots and panels show it: the two
// "Twin" entries share an icon, and a second panel shows the same pictures.
TEST_F(Panels, EverySlotOfAnIconDrawsItsOneTexture) {
  AppView* first = openPanel();
  AppView* second = openPanel();
  Texture* twin = AppManager::getInstance()->xinApps[1].texture.get();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(pictureOf(xinSlot(first, 1)), twin);
  EXPECT_EQ(pictureOf(xinSlot(first, 2)), twin);
  EXPECT_EQ(pictureOf(xinSlot(second, 1)), twin);
  EXPECT_EQ(pictureOf(xinSlot(second, 0)), pictureOf(xinSlot(first, 0)));
  EXPECT_NE(pictureOf(xinSlot(first, 0)), twin);
}

TEST_F(Panels, ASecondPanelTakesMinusElevenAndTheBannerComesBackWhenNoPanelRemains) {
  ScreenManager::getInstance()->currentScene = GUANKA_SCENE;
  AppView* first = openPanel();
  AppView* second = openPanel();
  EXPECT_EQ(first->getPriority(), -9);
  EXPECT_EQ(second->getPriority(), -11);
  EXPECT_EQ(first->getName(), "app_view");
  // The newer panel is asked first: its close button closes it, not the other.
  WeakRef<AppView> secondAlive(second);
  rig.h.tap(second->getCloseLayer()->getChildByName("close"));
  rig.h.advance(1);
  EXPECT_EQ(secondAlive.get(), nullptr) << "closed and gone";
  ASSERT_EQ(first->getParent(), GameHarness::scene());
  EXPECT_EQ(rig.h.callCount("showBanner"), 0u) << "a panel is still open";

  // A suggested-apps popup in UiLayer keeps it down too.
  UiLayer::getInstance()->addChild(CaiNiXiHuanView::create());
  first->removeFromParent();
  EXPECT_EQ(rig.h.callCount("showBanner"), 0u);
  UiLayer::getInstance()->removeAllChildren();
  EXPECT_EQ(rig.h.callCount("showBanner"), 1u);

  AppView* third = openPanel();
  EXPECT_EQ(third->getPriority(), -9);
  Node* tuichu = Node::create();
  tuichu->setName("tuichu_view");
  GameHarness::scene()->addChild(tuichu);
  AppView* fourth = openPanel();
  EXPECT_EQ(fourth->getPriority(), -11);
  EXPECT_FALSE(AppManager::getInstance()->getisFirst());
}

TEST_F(Panels, TheCloseButtonSlidesThePanelOutAndRemovesIt) {
  AppView* v = openPanel();
  WeakRef<AppView> alive(v);
  ASSERT_TRUE(rig.h.tap(v->getCloseLayer()->getChildByName("close")));
  rig.h.advance(0.7);  // 0.3 s still, then 0.4 s of the 0.5 s slide
  ASSERT_NE(alive.get(), nullptr);
  EXPECT_EQ(v->getParent(), GameHarness::scene());
  EXPECT_LT(v->getPositionX(), 0);
  rig.h.advance(0.2);
  EXPECT_EQ(alive.get(), nullptr);
}

// An icon whose bytes are no picture: its slot shows the name without one and
// the fill goes on past it.
TEST(PanelsWithABadIcon, ShowTheNameAndGoOn) {
  PromoRig rig;
  ASSERT_TRUE(rig.start());
  rig.server.setIconFault("ramenrush.png", host::PromoFault::BadIcon);
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  AppView* v = AppView::create();
  GameHarness::scene()->addChild(v);
  rig.h.advance(3);
  Node* bad = GameHarness::find(v->getUINode(), "gundong/xin")->getChildren()[0];
  EXPECT_TRUE(bad->isVisible());
  EXPECT_EQ(bad->getName(), "New A");
  for (Node* c : bad->getChildren()) EXPECT_GE(c->getLocalZOrder(), 0) << "a picture was made of bad bytes";
  Node* next = GameHarness::find(v->getUINode(), "gundong/xin")->getChildren()[1];
  bool picture = false;
  for (Node* c : next->getChildren()) picture |= c->getLocalZOrder() == -1;
  EXPECT_TRUE(picture);
  EXPECT_EQ(v->getRows(), 3);
  EXPECT_EQ(GameHarness::find(v->getUINode(), "gundong/gengduo")->getChildrenCount(), 3u);
}

// Opened before the lists came: the spinner turns until they do, then the
// fill runs; a notch shortens the scroll area and lowers the close button.
TEST(PanelsBeforeTheLists, WaitThenFillAndKeepClearOfTheNotch) {
  PromoRig rig;
  ASSERT_TRUE(rig.start());
  Director::getInstance()->setSafeAreaRect(Rect(0, 0, 720, 1180));
  AppView* v = AppView::create();
  GameHarness::scene()->addChild(v);
  rig.h.advance(2);
  Node* spinner = v->getUINode()->getChildByName(promo::kSpinnerName);
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->isVisible());
  EXPECT_EQ(GameHarness::find(v->getUINode(), "gundong/gengduo")->getChildrenCount(), 0u);
  EXPECT_FLOAT_EQ(v->getScrollView()->getViewSize().height, 1180);
  RefPtr<Node> plain(ReaderManager::getNodeFromStudio("apps/apps_shu_close.csb", ALIGN_LEFT_TOP, SCALE_SMALL, 680, 1024));
  EXPECT_FLOAT_EQ(v->getCloseLayer()->getPositionY(), plain->getPositionY() - 100);

  rig.handOver();
  ASSERT_TRUE(rig.run([&] { return GameHarness::find(v->getUINode(), "gundong/gengduo")->getChildrenCount() == 3; }));
  ASSERT_TRUE(rig.run([&] { return !spinner->isVisible(); }));
  EXPECT_TRUE(v->isScrollable());
}

// --- the suggested-apps popup ---------------------------------------------------------

class Suggested : public Panels {
 protected:
  // The sixth entry into a level: the popup, then the level under it.
  CaiNiXiHuanView* enterLevel() {
    DataManager::getInstance()->setCainixihuanIndex(5);
    ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
    for (Node* c : UiLayer::getInstance()->getChildren())
      if (auto* p = dynamic_cast<CaiNiXiHuanView*>(c)) return p;
    return nullptr;
  }
};

TEST_F(Suggested, TheLevelUnderThePopupStandsStillUntilItCloses) {
  CaiNiXiHuanView* popup = enterLevel();
  ASSERT_NE(popup, nullptr);
  Node* level = MainLayer::getInstance()->getUINode();
  ASSERT_NE(level, nullptr);
  int ticks = 0;
  level->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.1), CallFunc::create([&ticks] { ++ticks; }))));
  rig.h.advance(3);
  EXPECT_TRUE(popup->isLevelFrozen());
  EXPECT_TRUE(level->isPaused());
  EXPECT_EQ(ticks, 0);

  WeakRef<CaiNiXiHuanView> alive(popup);
  ASSERT_TRUE(rig.h.tap(GameHarness::find(popup->getUINode(), "bg/btn_close")));
  rig.h.advance(0.6);
  EXPECT_EQ(alive.get(), nullptr);
  EXPECT_FALSE(level->isPaused());
  rig.h.advance(1);
  EXPECT_GE(ticks, 9);
}

TEST_F(Suggested, ShowsDistinctHotAppsAndOpensTheTappedOne) {
  CaiNiXiHuanView* popup = enterLevel();
  ASSERT_NE(popup, nullptr);
  rig.h.advance(1);
  Node* slots = GameHarness::find(popup->getUINode(), "bg/kuang_root");
  std::set<std::string> names;
  for (Node* s : slots->getChildren()) {
    EXPECT_TRUE(s->isVisible());
    names.insert(s->getName());
  }
  EXPECT_EQ(names.size(), slots->getChildrenCount());
  Node* slot = slots->getChildren()[0];
  rig.h.touchDown(1, GameHarness::windowPosition(slot));
  rig.h.touchUp(1, Vec2(5, 5));  // ends anywhere
  ASSERT_EQ(rig.h.callCount("onApp"), 1u);
  const APP_TYPE* app = nullptr;
  for (const APP_TYPE& a : AppManager::getInstance()->huoBaoApps)
    if (a.app_name == slot->getName()) app = &a;
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(openedLinks(rig.h)[0], app->app_link);

  // "btn_more" opens the more-apps panel over it; the popup stays.
  ASSERT_TRUE(rig.h.tap(GameHarness::find(popup->getUINode(), "bg/btn_more")));
  EXPECT_NE(GameHarness::scene()->getChildByName("app_view"), nullptr);
  EXPECT_EQ(popup->getParent(), UiLayer::getInstance());
}

// --- slots that keep their entry -------------------------------------------------------

// The hot list holds two apps named "Twin" with their own links: each slot
// showing one opens that one, in the suggested-apps popup and in the
// animated icons alike.
class HotTwins : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.start("twins"));
    for (const char* m : {"showBanner", "hideBanner"}) rig.h.answerVoid(m);
    rig.handOver();
    ASSERT_TRUE(rig.pump(PromoRig::allReady));
    ASSERT_TRUE(rig.run(PromoRig::allIcons));
    ASSERT_EQ(AppManager::getInstance()->huoBaoApps.size(), 2u);
    rig.h.java().clearCalls();
  }
  const std::set<std::string> twins{
      "market://details?id=org.kelvatrope.hottwin1&package=org.kelvatrope.hottwin1",
      "https://apps.kelvatrope.org/hottwin2?package=org.kelvatrope.hottwin2"};
  PromoRig rig;
};

TEST_F(HotTwins, EachSlotOfTheSuggestedAppsPopupOpensItsOwn) {
  CaiNiXiHuanView* popup = CaiNiXiHuanView::create();
  UiLayer::getInstance()->addChild(popup);
  rig.h.advance(1);
  std::vector<Node*> shown;
  for (Node* slot : GameHarness::find(popup->getUINode(), "bg/kuang_root")->getChildren())
    if (slot->isVisible()) shown.push_back(slot);
  ASSERT_EQ(shown.size(), 2u);
  for (Node* slot : shown) {
    EXPECT_EQ(slot->getName(), "Twin");
    ASSERT_TRUE(rig.h.tap(slot));
  }
  const std::vector<std::string> links = openedLinks(rig.h);
  EXPECT_EQ(std::set<std::string>(links.begin(), links.end()), twins);
}

TEST_F(HotTwins, EachOfTheAnimatedIconsOpensItsOwn) {
  AddMoreView* teaser = AddMoreView::create();
  GameHarness::scene()->addChild(teaser);
  teaser->play_anim();
  rig.h.advance(1.5);
  Node* root = teaser->getUINode()->getChildByName("root");
  for (int i : {1, 2}) {
    Node* slot = root->getChildren()[static_cast<size_t>(i)];
    ASSERT_EQ(slot->getName(), "Twin");
    ASSERT_EQ(slot->getChildByName(promo::kSpinnerName), nullptr);
    const Vec2 centre = root->convertToWorldSpace(slot->getPosition());
    rig.h.touchDown(1, centre);
    rig.h.touchUp(1, centre);
  }
  const std::vector<std::string> links = openedLinks(rig.h);
  EXPECT_EQ(std::set<std::string>(links.begin(), links.end()), twins);
}

// --- the exit dialog's slots -------------------------------------------------------------

// A dialog whose "gengduo" has four slots still shows three apps: ten apps
// fill slots 0 to 2 with three different ones, and slot 3 stays hidden.
TEST(ExitDialogOfFourSlots, TenAppsFillThreeSlots) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  for (const char* m : {"hideBanner", "showBanner"}) h.answerVoid(m);
  ASSERT_TRUE(h.boot());
  AppManager* apps = AppManager::getInstance();
  TuiChuView* dialog = TuiChuView::create();
  GameHarness::scene()->addChild(dialog);
  Node* gengduo = dialog->getUINode()->getChildByName("gengduo");
  ASSERT_EQ(gengduo->getChildrenCount(), 3u);
  Node* fourth = Node::create();
  fourth->setContentSize(gengduo->getChildren()[0]->getContentSize());
  fourth->setTag(4);
  fourth->setVisible(false);
  Label* name = Label::createWithSystemFont("", "DejaVu Sans", 20);
  name->setName("name");
  fourth->addChild(name);
  gengduo->addChild(fourth);
  for (int i = 0; i < 10; ++i) {
    APP_TYPE a;
    a.app_name = "Exit " + std::to_string(i);
    a.app_link = "https://apps.example.org/exit" + std::to_string(i);
    a.image = Image::create(16, 16);
    apps->tuiChuApps.push_back(a);
  }
  apps->tuiChuReady = true;
  h.advance(0.6);
  std::set<std::string> names;
  for (size_t i = 0; i < 3; ++i) {
    Node* slot = gengduo->getChildren()[i];
    EXPECT_TRUE(slot->isVisible()) << i;
    names.insert(slot->getName());
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_FALSE(fourth->isVisible());
  EXPECT_EQ(name->getString(), "");
}

}  // namespace
