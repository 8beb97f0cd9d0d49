// HeadManager: where each hand goes on a scaled, anchored node inside a
// moved and scaled parent, how the hands replace or add to each other, and
// their animations on the simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "shell/EffectLayer.h"
#include "shell/HeadManager.h"
#include "shell/MainLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Checks the hands that HeadManager puts on EffectLayer to point at nodes elsewhere in the scene.
// The fixture builds a target whose anchor, scale and parent all change its place in the world, so
// a step left out of the conversion gives a wrong point. Tests add hands, find them again by name
// with named(), and compare positions in world points. The clock is then advanced to follow the
// animations, and the remaining tests cover which hands replace, join or remove others.
constexpr float kTol = 1e-3f;

// Keeps the layer's child order, which the tests rely on when they take hands[0] as the one added
// first. The pointers hold no reference, so the list is fetched again after each removal.
std::vector<Node*> named(const std::string& name) {
  std::vector<Node*> out;
  for (Node* c : EffectLayer::getInstance()->getChildren())
    if (c->getName() == name) out.push_back(c);
  return out;
}

void expectAt(const Node* n, const Vec2& p, const std::string& what) {
  EXPECT_NEAR(n->getPositionX(), p.x, kTol) << what;
  EXPECT_NEAR(n->getPositionY(), p.y, kTol) << what;
}

// Parent at (50, 100) scaled 2; the node 100 x 40, anchor (0.2, 0.3), scale
// (1.5, 0.5), at (30, 20) in the parent: world = (50 + 2x, 100 + 2y).
class Hands : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    ASSERT_TRUE(h.boot({Size(720, 1280)}));
    parent = Node::create();
    parent->setPosition(50, 100);
    parent->setScale(2);
    MainLayer::getInstance()->addChild(parent);
    node = Node::create();
    node->setContentSize(Size(100, 40));
    node->setAnchorPoint(Vec2(0.2f, 0.3f));
    node->setScale(1.5f, 0.5f);
    node->setPosition(30, 20);
    // Guides take over this tag, and removeGuideHead(node) is tested through it.
    node->setTag(7);
    parent->addChild(node);
    other = Node::create();
    other->setContentSize(Size(20, 20));
    other->setPosition(300, 500);
    MainLayer::getInstance()->addChild(other);
  }
  GameHarness h;
  Node* parent = nullptr;
  Node* node = nullptr;
  Node* other = nullptr;
  HeadManager* heads = HeadManager::getInstance();
  // min(1.0588, 1.0579): on a 720 x 1280 window the height decides, so hands are drawn at about
  // 1.058.
  const float fit = std::min(720.0f / 680, 1280.0f / 1210);
};

struct PositionCase {
  int pos;
  Vec2 click, guide;  // world points
};

class Positions : public Hands, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(Positions, TapAndGuideHands) {
  const PositionCase& c = GetParam();
  // The tap hand comes first because adding one clears the guides.
  heads->addClickHead(node, static_cast<HEADPOSITION>(c.pos));
  std::vector<Node*> taps = named("click_head");
  ASSERT_EQ(taps.size(), 1u);
  // The scaled box is 150 x 20 and starts at (30 - 0.2 * 150, 20 - 0.3 * 20) = (0, 14) in the
  // parent. Position 4 is that corner, in the world (50 + 0, 100 + 28) = (50, 128); position 8 is
  // the centre (75, 24), which gives (200, 148). Positions 1 and 3 use the node's own position,
  // (110, 140).
  expectAt(taps[0], c.click, "tap");
  EXPECT_EQ(taps[0]->getAnchorPoint(), Vec2(0.25f, 0.7f));
  EXPECT_EQ(taps[0]->getLocalZOrder(), 101);
  EXPECT_FLOAT_EQ(taps[0]->getScale(), fit);

  heads->addGuideHead(node, static_cast<HEADPOSITION>(c.pos));
  std::vector<Node*> guides = named("tishiquan_head");
  ASSERT_EQ(guides.size(), 1u);
  // The guide ignores the node's scale: the centre of the 100 x 40 box is (30 + 0.3 * 100, 20 +
  // 0.2 * 40) = (60, 28) in the parent, in the world (170, 156). Position 1 alone uses the node's
  // position.
  expectAt(guides[0], c.guide, "guide");
  EXPECT_EQ(guides[0]->getAnchorPoint(), Vec2(0.5f, 1));
  EXPECT_EQ(guides[0]->getTag(), 7);
  EXPECT_FLOAT_EQ(guides[0]->getScale(), fit);
}

// Tap: the box corner (fx, fy) follows the node's scale; guide: the centre of
// the unscaled box.
INSTANTIATE_TEST_SUITE_P(Table, Positions,
                         ::testing::Values(PositionCase{1, {110, 140}, {110, 140}},
                                           PositionCase{4, {50, 128}, {170, 156}},
                                           PositionCase{6, {350, 148}, {170, 156}},
                                           PositionCase{8, {200, 148}, {170, 156}},
                                           PositionCase{3, {110, 140}, {170, 156}}),
                         [](const auto& info) { return "Position" + std::to_string(info.param.pos); });

TEST_F(Hands, OneTapHandClearsSlidingHandsAndGuides) {
  heads->addMoveHead(node, other);
  heads->addGuideHead(node, HEAD_CENTER);
  heads->addClickHead(node, HEAD_CENTER);
  // The first tap hand has already cleared the sliding hand and the guide; this one replaces that
  // tap hand, so a single hand is left, on the second node.
  heads->addClickHead(other, HEAD_POSITION);
  std::vector<Node*> taps = named("click_head");
  ASSERT_EQ(taps.size(), 1u);
  expectAt(taps[0], Vec2(300, 500), "tap on the second node");
  EXPECT_TRUE(named("move_head").empty());
  EXPECT_TRUE(named("tishiquan_head").empty());
}

TEST_F(Hands, TapHandShowsItsTwoFramesInTurn) {
  heads->addClickHead(other, HEAD_CENTER);
  auto* hand = dynamic_cast<Sprite*>(named("click_head").at(0));
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->getResourceName(), "head_click1.png");
  // The picture changes every 0.3 s. The checks at 0.35, 0.65 and 0.95 s fall just after a change,
  // clear of the frame on which it happens.
  h.advance(0.35);
  EXPECT_EQ(hand->getResourceName(), "head_click2.png");
  h.advance(0.3);
  EXPECT_EQ(hand->getResourceName(), "head_click1.png");
  h.advance(0.3);
  EXPECT_EQ(hand->getResourceName(), "head_click2.png");
}

TEST_F(Hands, SlidingHandGoesFromNodeToNodeAndStartsAgain) {
  heads->addMoveHead(node, other);
  heads->addMoveHead(other, Vec2(10, 10));  // earlier sliding hands stay
  std::vector<Node*> hands = named("move_head");
  ASSERT_EQ(hands.size(), 2u);
  Node* hand = hands[0];
  EXPECT_EQ(hand->getAnchorPoint(), Vec2(0, 1));
  expectAt(hand, Vec2(110, 140), "start");
  // Half of a 3 s pass. At an even pace the hand would be near x 205 on its way from 110 to 300,
  // so the limit of 200 is a loose one.
  h.advance(1.5);
  EXPECT_GT(hand->getPositionX(), 200);  // exponential-out: most of the way
  // Faded to 1 mid-pass: the next pass shows it again.
  hand->setOpacity(1);
  hand->setVisible(false);
  h.advance(1.5);
  expectAt(hand, Vec2(110, 140), "back at the start after 3 s");
  EXPECT_EQ(hand->getOpacity(), 255);
  EXPECT_TRUE(hand->isVisible());
}

TEST_F(Hands, HidingSlidingHandsKeepsThemMoving) {
  heads->addMoveHead(node, other);
  Node* hand = named("move_head").at(0);
  heads->setMoveHeadVisible(false);
  // The position is noted after hiding, so the move seen below happened while the hand was
  // invisible.
  const Vec2 before = hand->getPosition();
  h.advance(1);
  EXPECT_FALSE(hand->isVisible());
  EXPECT_NE(hand->getPosition(), before);
  heads->setMoveHeadVisible(true);
  EXPECT_TRUE(hand->isVisible());
  EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(Hands, PathHandWalksItsPointsEveryPointThreeTenths) {
  heads->addMoveHead(node, other);
  const std::vector<Vec2> path = {{100, 100}, {200, 100}, {200, 300}};
  heads->addMoveHead(path);
  std::vector<Node*> hands = named("move_head");
  ASSERT_EQ(hands.size(), 1u);  // replaces the others
  Node* hand = hands[0];
  expectAt(hand, path[0], "first point");
  // A pass is three steps of 0.3 s, and the first one ends on the first point. The second round
  // therefore checks that the hand is back at the start 0.3 s after it reached the last point.
  for (int pass = 0; pass < 2; ++pass) {
    h.advance(0.3);
    expectAt(hand, path[0], "0.3");
    h.advance(0.3);
    expectAt(hand, path[1], "0.6");
    h.advance(0.3);
    expectAt(hand, path[2], "0.9");
  }
}

TEST_F(Hands, CircleHandGoesRoundTheBox) {
  heads->addCircleHead(node);
  Node* hand = named("circle_head").at(0);
  // P + (0, 0.5 H) with P (30, 20), H 40: (30, 40) in the parent.
  expectAt(hand, Vec2(110, 180), "top");
  h.advance(0.1);
  // A quarter of the unscaled 100 x 40 box on each axis: (30 - 25, 20 + 10) = (5, 30) in the
  // parent, in the world (60, 160).
  expectAt(hand, Vec2(50 + 2 * (30 - 25), 100 + 2 * (20 + 10)), "first move");
  // Together with the first 0.1 s this makes 0.8 s, one full round.
  h.advance(0.7);
  expectAt(hand, Vec2(110, 180), "round once");
  heads->addCircleHead(node);
  EXPECT_EQ(named("circle_head").size(), 2u);
  heads->removeCircleHead();
  ASSERT_EQ(named("circle_head").size(), 1u);
  // The hand added first is the one removed. Its old pointer is only compared here, never
  // followed.
  EXPECT_NE(named("circle_head")[0], hand);
}

TEST_F(Hands, GuidesOfOneTagGoFirstAddedFirst) {
  heads->addGuideHead(node, HEAD_CENTER);
  heads->addXuanZhuanGuideHead(node);
  heads->addParticleGuideHead(other, 2);
  std::vector<Node*> guides = named("tishiquan_head");
  ASSERT_EQ(guides.size(), 3u);
  EXPECT_NE(dynamic_cast<ParticleSystem*>(guides[2]), nullptr);
  EXPECT_FLOAT_EQ(guides[2]->getScale(), fit * 2);
  // Two guides carry the node's tag, and one call takes away only the older. The turning one
  // stays, as does the particle guide of the other node.
  heads->removeGuideHead(node);
  guides = named("tishiquan_head");
  ASSERT_EQ(guides.size(), 2u);
  EXPECT_EQ(dynamic_cast<Sprite*>(guides[0])->getResourceName(), "head_xuanzhuan.png");
  // Without a node, every guide goes, whatever its tag.
  heads->removeGuideHead();
  EXPECT_TRUE(named("tishiquan_head").empty());
}

TEST_F(Hands, GuideRisesAndTurningGuideTurns) {
  heads->addGuideHead(other, HEAD_POSITION);
  heads->addXuanZhuanGuideHead(other);
  Node* guide = named("tishiquan_head").at(0);
  Node* turn = named("tishiquan_head").at(1);
  h.frames(1);  // placed 50 below in its first frame, then one frame of rising
  EXPECT_NEAR(guide->getPositionY(), 451, 0.1f);
  h.advance(0.4);
  // 25 frames have passed. The guide climbs 50 in 0.8 s, so it is 26 above its start of 450; the
  // other turns 3 degrees a frame, which makes 75.
  EXPECT_NEAR(guide->getPositionY(), 476, 0.1f);
  EXPECT_NEAR(turn->getRotation(), 75, 0.5f);
  // Fills up exactly one second including the single frame above, half a turn; one second more
  // completes it and the angle is back at 0.
  h.advance(0.6 - 1.0 / 60);
  EXPECT_NEAR(turn->getRotation(), 180, kTol);
  h.advance(1);
  EXPECT_NEAR(turn->getRotation(), 0, kTol);
}

TEST_F(Hands, NoTargetOrNoPointsAddsNothingAndKeepsTheHands) {
  heads->addClickHead(other, HEAD_CENTER);
  heads->addMoveHead(other, Vec2(0, 0));
  LogCapture logs;
  heads->addClickHead(nullptr, HEAD_CENTER);
  heads->addMoveHead(nullptr, other);
  // The casts choose between the overloads that take a node and those that take a point.
  heads->addMoveHead(other, static_cast<Node*>(nullptr));
  heads->addMoveHead(static_cast<Node*>(nullptr), Vec2(1, 1));
  heads->addMoveHead(std::vector<Vec2>{});
  heads->addCircleHead(nullptr);
  heads->addGuideHead(nullptr, HEAD_CENTER);
  heads->removeGuideHead(nullptr);
  EXPECT_EQ(logs.lines().size(), 8u);
  // The calls must give up before they clear anything: a valid tap hand or path would have removed
  // the sliding hand added above.
  EXPECT_EQ(named("click_head").size(), 1u);
  EXPECT_EQ(named("move_head").size(), 1u);
}

}  // namespace
