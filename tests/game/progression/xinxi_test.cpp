// The coin purse: every change saved at once, and the three-coin flight that
// plays only while the chapter screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "progression/HomeView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "kvt/render/Label.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

XinXiManager* purse() { return XinXiManager::getInstance(); }
// The fallback of -999999 matches no balance expected in these tests, so a key that was never
// written fails the comparison instead of passing as a believable count.
int saved() { return Settings::getInstance().getIntegerForKey("jinbi", -999999); }

// Finds the flight by class and image name among the effect layer's children, so a coin that has
// left the layer is no longer listed. The pointers are borrowed and keep no coin alive.
std::vector<Sprite*> coins() {
  std::vector<Sprite*> out;
  for (Node* n : EffectLayer::getInstance()->getChildren())
    if (auto* s = dynamic_cast<Sprite*>(n); s && s->getResourceName() == XinXiManager::kJinBiImage) out.push_back(s);
  return out;
}

// Coins sit in the layer, hidden, before their start time, so this count is separate from
// coins().size(): three coins can exist while none is visible.
int visibleCoins() {
  const std::vector<Sprite*> all = coins();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](Sprite* s) { return s->isVisible(); }));
}

// Counts the sounds recorded since the audio engine was last reset; showChapterScreen() resets it
// last, so what the screen itself played is left out.
int coinSounds() {
  const auto& effects = AudioEngine::getInstance().getEffects();
  return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                        [](const EffectRecord& e) { return e.file == XinXiManager::kJinBiSound; }));
}

// `at` is in the parent's space. It can be compared with world positions only where the parent
// sits at the world origin, as showChapterScreen() asserts for the view.
Node* addNode(Node* parent, const char* name, Vec2 at) {
  Node* n = Node::create();
  n->setName(name);
  n->setPosition(at);
  parent->addChild(n);
  return n;
}

// Booted with 100 coins saved.
class Purse : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the boot so that the purse starts from it; the check after the boot proves
    // that the saved value was picked up.
    h.storeInt("jinbi", 100);
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(purse()->getJinBi(), 100);
  }
  // The chapter screen, with its HUD's coin label moved to `label` (world
  // position, the screen sits at the origin) or taken away, and a button.
  void showChapterScreen(bool withLabel = true) {
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
    view = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    // The button is placed in the view's space while `label` is a world position. The flight tests
    // compare coins with both, which holds only if the two spaces coincide.
    ASSERT_EQ(view->convertToWorldSpace(Vec2()), Vec2());
    ASSERT_NE(view->xinXiView, nullptr);
    Node* jinbi = view->xinXiView->getButton("jinbi");
    ASSERT_NE(jinbi, nullptr);
    // The position is set in the parent's space, so the world point is converted first; without
    // that, the HUD's own offset or scale would shift the target.
    if (withLabel)
      jinbi->setPosition(jinbi->getParent()->convertToNodeSpace(label));
    else
      jinbi->removeFromParent();
    button = addNode(view, "btn", Vec2(100, 200));
    AudioEngine::getInstance().reset();
  }

  GameHarness h;
  ZhangJieView* view = nullptr;
  Node* button = nullptr;
  const Vec2 label{600, 1200};
};

}  // namespace

TEST_F(Purse, OffTheChapterScreenTheCountChangesAndIsSavedWithoutCoins) {
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
  Node* node = addNode(MainLayer::getInstance(), "btn", Vec2(50, 50));
  purse()->addJinBi(50, nullptr);
  EXPECT_EQ(purse()->getJinBi(), 150);
  EXPECT_EQ(saved(), 150);
  // A node is passed this time, so the lack of coins comes from the screen and not from a missing
  // start point. The balance goes 100 + 50 + 30 - 20 = 160.
  purse()->addJinBi(30, node);
  purse()->xiaoFeiJinBi(20, node);
  EXPECT_EQ(saved(), 160);
  h.advance(1.0);
  EXPECT_TRUE(coins().empty());
  EXPECT_EQ(coinSounds(), 0);
}

TEST_F(Purse, WhileTheCurtainStillShowsTheOldScreenNoCoinsFly) {
  ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
  ASSERT_NE(dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode()), nullptr);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  // The current scene already names the chapter screen while the curtain is closing, so a check of
  // the scene value alone would let the coins fly here.
  ASSERT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE);
  Node* node = addNode(MainLayer::getInstance()->getUINode(), "jinbi", Vec2(10, 10));
  purse()->addJinBi(40, node);
  EXPECT_EQ(saved(), 140);
  // 0.3 s is past the 0.1 s at which a first coin would appear.
  h.advance(0.3);
  EXPECT_TRUE(coins().empty());
}

TEST_F(Purse, OnTheChapterScreenThreeCoinsFlyFromTheNodeToTheLabel) {
  showChapterScreen();
  auto* num = dynamic_cast<Label*>(view->xinXiView->getButton("jinbi")->getChildByName("num"));
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->getString(), "100");
  purse()->addJinBi(300, button);
  EXPECT_EQ(saved(), 400);
  EXPECT_EQ(num->getString(), "400") << "the label shows the new count at once";

  // These raw pointers stay usable only while the coins are in the layer. flight[0] is last read
  // at 0.35 s, before it lands at 0.6 s (0.1 s wait plus 0.5 s flight).
  const std::vector<Sprite*> flight = coins();
  ASSERT_EQ(flight.size(), 3u);
  const float scale = ScreenManager::getInstance()->getScreenSmallScale(680, 1210) * 0.7f;
  for (Sprite* c : flight) {
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(c->getScaleX(), scale);
  }
  // One coin (and one sound) at 0.1, 0.35 and 0.6 s.
  h.advance(0.05);
  EXPECT_EQ(visibleCoins(), 0);
  EXPECT_EQ(coinSounds(), 0);
  h.advance(0.1);  // 0.15
  EXPECT_EQ(visibleCoins(), 1);
  EXPECT_EQ(coinSounds(), 1);
  h.advance(0.2);  // 0.35: the first coin is halfway
  EXPECT_EQ(coinSounds(), 2);
  // From (100, 200) to (600, 1200) the midpoint is (350, 700). The path is about 1118 long, so one
  // of its 30 frames covers about 37, and the check forgives that much on each axis.
  const Vec2 half = (Vec2(100, 200) + label) * 0.5f;
  const float step = (label - Vec2(100, 200)).length() / 30;  // one frame of its 0.5 s
  EXPECT_NEAR(flight[0]->getPositionX(), half.x, step);
  EXPECT_NEAR(flight[0]->getPositionY(), half.y, step);
  h.advance(0.3);  // 0.65: the first has landed and gone
  EXPECT_EQ(coinSounds(), 3);
  EXPECT_EQ(coins().size(), 2u);
  // The last coin starts at 0.6 s and lands at 1.1 s.
  h.advance(0.5);  // 1.15: all have landed
  EXPECT_TRUE(coins().empty());
}

TEST_F(Purse, SpendingFliesTowardTheLabelTooAndMayGoBelowZero) {
  showChapterScreen();
  purse()->xiaoFeiJinBi(150, button);
  EXPECT_EQ(purse()->getJinBi(), -50);
  EXPECT_EQ(saved(), -50);
  ASSERT_EQ(coins().size(), 3u);
  h.advance(0.35);
  // The first coin is midway at 0.35 s; being past the button on both axes shows that it heads for
  // the label, as it does for income.
  const Vec2 first = coins()[0]->getPosition();
  EXPECT_GT(first.x, 100);
  EXPECT_GT(first.y, 200);

  // By 1.35 s the first flight is over, so an empty layer after the next call shows that spending
  // without a node launches nothing.
  h.advance(1.0);
  purse()->xiaoFeiJinBi(10, nullptr);
  EXPECT_EQ(saved(), -60);
  EXPECT_TRUE(coins().empty());
}

TEST_F(Purse, TheReverseFlightStartsAtTheLabel) {
  showChapterScreen();
  purse()->xiaoFeiJinBiFei(button);
  EXPECT_EQ(saved(), 100) << "a flight alone changes nothing";
  const std::vector<Sprite*> flight = coins();
  ASSERT_EQ(flight.size(), 3u);
  EXPECT_EQ(flight[0]->getPosition(), label);
  h.advance(0.35);
  // The x falls from the label's 600 toward the button's 100, the opposite of the other flights.
  EXPECT_LT(flight[0]->getPositionX(), label.x);
}

TEST_F(Purse, AChapterScreenWithoutACoinLabelGetsNoCoins) {
  showChapterScreen(false);
  purse()->addJinBi(5, button);
  // The count is saved although the flight has no target: 100 + 5 = 105.
  EXPECT_EQ(saved(), 105);
  h.advance(1.0);
  EXPECT_TRUE(coins().empty());
  EXPECT_EQ(coinSounds(), 0);
}
