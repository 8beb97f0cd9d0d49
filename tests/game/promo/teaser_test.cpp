// The more-games button and its animated app icons: the name cuts, the round
// hit test, the shared icon counter, the reveal and a tap on an icon.
#include <gtest/gtest.h>

#include "game/promo/PromoRig.h"
#include "kvt/render/Label.h"
#include "kvt/widgets/MenuItemImage.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "promo/AddMoreView.h"
#include "promo/MoreGamesBtnView.h"
#include "promo/MoreGamesView.h"
#include "shell/ButtonLayer.h"
#include "shell/ScreenManager.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::PromoRig;

namespace {

std::string repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(TeaserNames, CutByBytesNeverInsideACharacter) {
  const std::string sushi = "\xE5\xAF\xBF";  // one character, three bytes
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {repeat("a", 36), repeat("a", 36)},
      {repeat("a", 40), repeat("a", 36)},
      {"ab-cd-" + repeat("e", 34), "ab-cd-" + repeat("e", 29)},  // 40 bytes, two hyphens: 35
      {"a-" + repeat("b", 40), "a-" + repeat("b", 32)},           // one hyphen: 34
      {repeat(sushi, 12), repeat(sushi, 12)},                     // 36 bytes, whole
      {repeat(sushi, 13), repeat(sushi, 12)},                     // the cut at 36 falls between characters
      {"a" + repeat(sushi, 13), "a" + repeat(sushi, 11)},         // at 36 it would split the 12th
      {"-a" + repeat(sushi, 13), "-a" + repeat(sushi, 10)},       // 34 bytes would split the 11th
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AddMoreView::shortName(c.name), c.shown) << c.name.size() << " bytes";
}

class Teaser : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.start()); }
  PromoRig rig;
};

TEST_F(Teaser, ASlotTakesATouchCloserThanSeventyFiveUnits) {
  AddMoreView* t = AddMoreView::create();
  GameHarness::scene()->addChild(t);
  t->play_anim();
  rig.h.advance(1);  // the reveal's timeline is over
  Node* root = t->getUINode()->getChildByName("root");
  Node* slot = root->getChildren()[1];
  const Vec2 centre = root->convertToWorldSpace(slot->getPosition());
  struct Case {
    Vec2 offset;
    bool taken;
  } cases[] = {{{74, 0}, true}, {{0, -74}, true}, {{52, 52}, true}, {{75, 0}, false}, {{0, 75}, false},
               {{54, 54}, false}};
  for (const Case& c : cases) {
    rig.h.touchDown(1, centre + c.offset);
    // The neighbours lie 145 units away: only this slot can take it.
    EXPECT_EQ(t->getClickNode() == slot, c.taken) << c.offset.x << "," << c.offset.y;
    rig.h.touchUp(1, centre + c.offset);
  }
}

TEST_F(Teaser, FillsOneNewAndTwoDifferentHotAppsThenOpensTheTappedOne) {
  rig.h.answerVoid("onApp");
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  AddMoreView* t = AddMoreView::create();
  GameHarness::scene()->addChild(t);
  t->play_anim();
  ASSERT_TRUE(rig.run([&] {
    for (Node* s : t->getUINode()->getChildByName("root")->getChildren())
      if (s->getChildByName(promo::kSpinnerName)) return false;
    return true;
  }));
  rig.h.advance(1);
  Node* root = t->getUINode()->getChildByName("root");
  AppManager* apps = AppManager::getInstance();
  auto isIn = [](const std::vector<APP_TYPE>& v, const std::string& n) {
    for (const APP_TYPE& a : v)
      if (a.app_name == n) return true;
    return false;
  };
  EXPECT_TRUE(isIn(apps->xinApps, root->getChildren()[0]->getName()));
  EXPECT_TRUE(isIn(apps->huoBaoApps, root->getChildren()[1]->getName()));
  EXPECT_TRUE(isIn(apps->huoBaoApps, root->getChildren()[2]->getName()));
  EXPECT_NE(root->getChildren()[1]->getName(), root->getChildren()[2]->getName());
  Node* names = t->getUINode()->getChildByName("name_root");
  EXPECT_EQ(static_cast<Label*>(names->getChildByTag(root->getChildren()[2]->getTag()))->getString(),
            root->getChildren()[2]->getName());
  rig.h.java().clearCalls();
  rig.h.touchDown(1, root->convertToWorldSpace(root->getChildren()[2]->getPosition()));
  rig.h.touchUp(1, Vec2(1, 1));
  ASSERT_EQ(rig.h.callCount("onApp"), 1u);
  for (const APP_TYPE& a : apps->huoBaoApps) {
    if (a.app_name == root->getChildren()[2]->getName()) {
      EXPECT_EQ(rig.h.java().callsTo("onApp")[0].argument.value_or(""), a.app_link);
    }
  }
  // Once the third icon is in, the slots wobble one after the other.
  EXPECT_GT(root->getChildren()[0]->getNumberOfRunningActions(), 0u);
}

// With every picture already there the teaser fills at once, and its three
// slots wobble 1 s apart, each every 3.5 s (0.5 s of motion, 3 s still).
TEST_F(Teaser, TheSlotsWobbleInTurn) {
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  AddMoreView* t = AddMoreView::create();
  GameHarness::scene()->addChild(t);
  const auto& slots = t->getUINode()->getChildByName("root")->getChildren();
  auto turning = [&] {
    std::vector<bool> v;
    for (Node* s : slots) v.push_back(s->getRotation() != 0);
    return v;
  };
  struct Moment {
    double at;  // seconds since the teaser was made
    std::vector<bool> turning;
  } moments[] = {{0.1, {true, false, false}}, {1.1, {false, true, false}}, {2.1, {false, false, true}},
                 {3.0, {false, false, false}}, {3.6, {true, false, false}}, {4.6, {false, true, false}}};
  double now = 0;
  for (const Moment& m : moments) {
    rig.h.advance(m.at - now);
    now = m.at;
    EXPECT_EQ(turning(), m.turning) << "at " << m.at << " s";
  }
}

std::string iconOf(MoreGamesView* b) {
  return static_cast<Sprite*>(b->getButton()->getChildByTag(MoreGamesView::kIconTag))->getResourceName();
}

TEST_F(Teaser, TheIconCountsTwoToSevenThenOneAndTwoButtonsShareTheCounter) {
  // The global button layer carries a button of its own that moves the
  // counter too; this test counts the steps of its two.
  if (Node* layers = ButtonLayer::getInstance()->getMoreGamesView()) layers->removeFromParent();
  MoreGamesView* b = MoreGamesView::create();
  GameHarness::scene()->addChild(b);
  EXPECT_EQ(iconOf(b), "moregames/1.png");
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    rig.h.advance(MoreGamesView::kIconStep);
    seen.push_back(iconOf(b));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"moregames/2.png", "moregames/3.png", "moregames/4.png", "moregames/5.png",
                                            "moregames/6.png", "moregames/7.png", "moregames/1.png",
                                            "moregames/2.png"}));
  // A second button: each step of either moves the one counter on.
  MoreGamesBtnView* other = MoreGamesBtnView::create();
  GameHarness::scene()->addChild(other);
  rig.h.advance(MoreGamesView::kIconStep);
  EXPECT_EQ(MoreGamesView::getIconCounter(), 4);
  EXPECT_NE(iconOf(b), iconOf(other));
  EXPECT_EQ(other->getButton()->getChildByName("addMoreView"), nullptr);
  EXPECT_NE(b->getButton()->getChildByName("addMoreView"), nullptr);
}

TEST_F(Teaser, TheButtonSlidesInAfterASecondAndEachTapOpensOnePanel) {
  MoreGamesView* b = MoreGamesView::create();
  GameHarness::scene()->addChild(b);
  Node* button = b->getButton();
  const Vec2 home = button->getPosition();
  EXPECT_FALSE(button->isVisible());
  rig.h.advance(1.1);
  EXPECT_TRUE(button->isVisible());
  EXPECT_LT(button->getPositionX(), home.x);
  rig.h.advance(0.5);
  EXPECT_FLOAT_EQ(button->getPositionX(), home.x);
  EXPECT_TRUE(button->getChildByName("addMoreView")->isVisible());
  // Below the teaser's slots: the button itself.
  const Vec2 at = button->convertToWorldSpace(Vec2(20, 20));
  auto panels = [] {
    int n = 0;
    for (Node* c : GameHarness::scene()->getChildren()) n += c->getName() == "app_view" ? 1 : 0;
    return n;
  };
  rig.h.tap(at);
  EXPECT_EQ(panels(), 1);
  // The open panel takes the next tap itself; once it is gone, a tap opens
  // one more.
  GameHarness::scene()->getChildByName("app_view")->removeFromParent();
  rig.h.tap(at);
  EXPECT_EQ(panels(), 1);
}

// The global layer's more-games button sits under the settings column: with
// the column closed two row pitches and 20 below the settings point (one
// pitch and 20 when the map button is hidden), with it open four (three).
TEST_F(Teaser, TheGlobalMoreGamesButtonFollowsTheColumnAndTheMapButton) {
  ButtonLayer* layer = ButtonLayer::getInstance();
  Node* more = layer->getMoreGamesView();
  ASSERT_NE(more, nullptr);
  const float s = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  const Size set = layer->getSetOnButton()->getContentSize();
  const float e = (set.height + 10) * s * 0.8f;
  const Vec2 home((set.width / 2 + 10) * 0.8f * s,
                  Director::getInstance()->getWinSize().height - (set.height / 2 + 10) * 0.8f * s);
  struct Case {
    bool map, open;
    float drop;
  } cases[] = {{true, false, 2 * e + 20}, {false, false, e + 20}, {true, true, 4 * e + 20}, {false, true, 3 * e + 20}};
  for (const Case& c : cases) {
    layer->getMapButton()->setVisible(c.map);
    if (c.open) layer->onSetOn(nullptr);
    else layer->onSetOff(nullptr);
    rig.h.advance(0.5);  // a 0.3 s move, a 0.1 s turn back
    EXPECT_NEAR(more->getPositionX(), home.x, 0.01) << "map " << c.map << ", open " << c.open;
    EXPECT_NEAR(more->getPositionY(), home.y - c.drop, 0.01) << "map " << c.map << ", open " << c.open;
  }
}

}  // namespace
