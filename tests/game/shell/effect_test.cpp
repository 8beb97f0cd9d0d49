// EffectManager's presets on the simulated clock: where each one has the node
// at chosen times, and the badges, check mark and blink it leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "shell/EffectLayer.h"
#include "shell/EffectManager.h"
#include "shell/GameRand.h"
#include "shell/MainLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Plays EffectManager's effects on a sprite under MainLayer and checks them by moving the
// simulated clock. Simple presets are rows of a table: a function starts the effect, then checks
// run at rising times, each counted from the start. Effects that create something of their own,
// such as covers, badges or a particle burst, have separate tests that search EffectLayer or the
// sprite's children. Sounds are read from the audio engine's list, which SetUp clears after
// booting so that each test counts only its own.
constexpr float kTol = 1e-3f;

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    // The window has exactly the 680 x 1210 size the expected numbers are based on, so nothing is
    // rescaled: the sprite's x of 340 is half the width, and the covers must measure 680 x 1210.
    ASSERT_TRUE(h.boot({Size(680, 1210)}));
    node = Sprite::create("test/wide.png");  // 200 x 80
    node->setPosition(340, 600);
    MainLayer::getInstance()->addChild(node);
    AudioEngine::getInstance().reset();
  }
  GameHarness h;
  Sprite* node = nullptr;
  EffectManager* fx = EffectManager::getInstance();
};

// What a preset has done to the node after `at` seconds.
struct Expect {
  // Seconds since the start of the preset, not since the previous check. Entries must be in rising
  // order, because the test advances by the difference.
  double at;
  std::function<void(Node*)> check;
};

struct PresetCase {
  const char* name;
  std::function<void(Node*)> start;
  std::vector<Expect> expects;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PresetCase; without it a failure would print the object's raw bytes.
void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

// The helpers return lambdas that capture by value, so the checks stay valid long after the table
// has been built.
auto scaleIs(float sx, float sy) {
  return [sx, sy](Node* n) {
    EXPECT_NEAR(n->getScaleX(), sx, kTol);
    EXPECT_NEAR(n->getScaleY(), sy, kTol);
  };
}
auto rotationIs(float r) {
  return [r](Node* n) { EXPECT_NEAR(n->getRotation(), r, kTol); };
}
auto xIs(float x) {
  return [x](Node* n) { EXPECT_NEAR(n->getPositionX(), x, kTol); };
}
// No running actions means that the preset ended by itself and left nothing behind on the node.
auto still() {
  return [](Node* n) { EXPECT_EQ(n->getNumberOfRunningActions(), 0u); };
}
// For presets that repeat for ever: something must still be running at the time of the check.
auto running() {
  return [](Node* n) { EXPECT_GT(n->getNumberOfRunningActions(), 0u); };
}
// Joins several checks for one moment; a failed EXPECT in one does not stop the others.
auto all(std::vector<std::function<void(Node*)>> checks) {
  return [checks](Node* n) {
    for (const auto& c : checks) c(n);
  };
}

class Presets : public Effects, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(Presets, NodeAtChosenTimes) {
  const PresetCase& c = GetParam();
  c.start(node);
  double now = 0;
  for (const Expect& e : c.expects) {
    // With checks at 0.1, 0.2 and 0.3 this advances 0.1 s each time. A check at 0 advances nothing
    // and sees the node as the start call left it.
    h.advance(e.at - now);
    now = e.at;
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(e.at));
    e.check(node);
  }
}

// The table is built outside any fixture, so its lambdas cannot use the fx member and fetch the
// manager here.
EffectManager* fxm() { return EffectManager::getInstance(); }

// The times follow each preset's rhythm. A jump lasts 0.5 s and rises 50: from y 600 it is at 650
// after 0.25 s and back at 600 after 0.5 s, so two jumps end at 1.0 s.
INSTANTIATE_TEST_SUITE_P(
    Table, Presets,
    ::testing::Values(
        // The squash cancels a running swing: the rotation stays where it was.
        PresetCase{"playToFlatToInit",
                   [](Node* n) {
                     // The scale of 2 matches the 2, 2 passed below. The squash goes through 1.1
                     // and 0.7 of it (2.2, 1.4), then 0.9 and 1.1 (1.8, 2.2), and ends at 2, 2
                     // after 0.3 s.
                     n->setScale(2);
                     n->setRotation(5);
                     fxm()->playShake(n);
                     fxm()->playToFlatToInit(n, 2, 2);
                   },
                   {{0.1, scaleIs(2.2f, 1.4f)}, {0.2, scaleIs(1.8f, 2.2f)},
                    {0.3, all({scaleIs(2, 2), rotationIs(5), still()})}}},
        PresetCase{"playBySmallToBig", [](Node* n) { fxm()->playBySmallToBig(n, 1.5f, 0.5f); },
                   {{0, scaleIs(0, 0)}, {0.5, all({scaleIs(1.5f, 0.5f), still()})}}},
        PresetCase{"playByBigToSmall", [](Node* n) { fxm()->playByBigToSmall(n, 1.5f, 0.5f); },
                   {{0, scaleIs(1.5f, 0.5f)}, {0.5, scaleIs(0, 0)}}},
        PresetCase{"addToBigUI",
                   [](Node* n) {
                     // Hidden first, so the check at 0 proves that the preset itself shows the
                     // node.
                     n->setVisible(false);
                     fxm()->addToBigUI(n);
                   },
                   {{0, [](Node* n) { EXPECT_TRUE(n->isVisible()); }}, {0.5, scaleIs(1, 1)}}},
        PresetCase{"removeToBigUI", [](Node* n) { fxm()->removeToBigUI(n); },
                   {{0.5, all({scaleIs(0, 0), xIs(340)})}}},
        PresetCase{"playShake", [](Node* n) { fxm()->playShake(n); },
                   {{0.5, rotationIs(-15)}, {1.0, rotationIs(15)}, {1.5, all({rotationIs(-15), running()})}}},
        PresetCase{"playScale", [](Node* n) { fxm()->playScale(n); },
                   {{0.5, scaleIs(0.9f, 0.9f)}, {1.0, scaleIs(1.1f, 1.1f)}, {10.0, running()}}},
        PresetCase{"playJump twice",
                   [](Node* n) { fxm()->playJump(n, 2); },
                   {{0.25, [](Node* n) { EXPECT_NEAR(n->getPositionY(), 650, 0.5f); }},
                    {0.5, [](Node* n) { EXPECT_NEAR(n->getPositionY(), 600, kTol); }},
                    {1.0, all({[](Node* n) { EXPECT_NEAR(n->getPositionY(), 600, kTol); }, still()})}}},
        PresetCase{"playJump for ever", [](Node* n) { fxm()->playJump(n, 0); },
                   {{10.0, running()}, {10.25, [](Node* n) { EXPECT_NEAR(n->getPositionY(), 650, 0.5f); }}}},
        PresetCase{"addPinTu", [](Node* n) { fxm()->addPinTu(n); },
                   {{0.5, scaleIs(1.2f, 1.2f)}, {0.7, scaleIs(1.2f, 1.2f)}, {1.0, rotationIs(180)},
                    {1.3, all({scaleIs(1, 1), rotationIs(360), still()})}}},
        // 340, the design width's half, counts as the right side.
        PresetCase{"addToolEffect from the right",
                   [](Node* n) {
                     // The node starts one design width to the right, at 340 + 680 = 1020, and
                     // reaches its own place in 0.6 s. The swing follows: 0.5 s later, at 1.1 s,
                     // it is at -15 as in playShake.
                     n->setVisible(false);
                     fxm()->addToolEffect(n);
                   },
                   {{0, all({xIs(1020), [](Node* n) { EXPECT_TRUE(n->isVisible()); }})},
                    {0.6, xIs(340)}, {1.1, all({rotationIs(-15), running()})}}},
        PresetCase{"addToolEffect from the left",
                   [](Node* n) {
                     // At 100 the node is in the left half, so it enters from the other side: 100
                     // - 680 = -580.
                     n->setPositionX(100);
                     fxm()->addToolEffect(n);
                   },
                   {{0, xIs(-580)}, {0.6, xIs(100)}}},
        PresetCase{"removeToolEffect", [](Node* n) { fxm()->removeToolEffect(n); },
                   {{0.5, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
                    {1.0, all({xIs(1020), [](Node* n) { EXPECT_FALSE(n->isVisible()); }})}}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, and they must be
      // unique; "playJump twice" becomes "playJump_twice".
      std::string s = info.param.name;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

TEST_F(Effects, ToolEntranceAndFlashPlayTheirSounds) {
  fx->addToolEffect(node);
  fx->addPrintScreen();
  const auto& played = AudioEngine::getInstance().getEffects();
  // The size is asserted first because the lines below index the list. The clock has not moved, so
  // both sounds must start with the calls themselves.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].file, "daojuchuxian.mp3");
  EXPECT_EQ(played[1].file, "printscreen/xiangji.mp3");
}

// The two covers: over the whole window at z 200 on EffectLayer, fading as
// timed, then gone.
TEST_F(Effects, PageFadeAndCameraFlashCoverTheWindowThenGo) {
  struct Cover {
    std::function<void()> start;
    std::string image;
    // Times count from the start and must rise. -1 cannot be a real opacity, which makes it free
    // to mark removal.
    std::vector<std::pair<double, int>> opacity;  // time, opacity; -1 = gone
  };
  const Cover covers[] = {
      {[this] { fx->addZhuanChang(); }, "hei.png", {{0, 0}, {0.5, 255}, {1.5, 255}, {2.0, -1}}},
      {[this] { fx->addPrintScreen(); },
       "printscreen/effect.png",
       {{0, 100}, {0.05, 255}, {0.1, 100}, {0.15, 255}, {0.2, -1}}},
  };
  EffectLayer* layer = EffectLayer::getInstance();
  for (const Cover& c : covers) {
    // Empties the layer, so that the new cover is its only child and can be taken by index.
    layer->removeAllChildren();
    c.start();
    ASSERT_EQ(layer->getChildrenCount(), 1u) << c.image;
    auto* cover = dynamic_cast<Sprite*>(layer->getChildren()[0]);
    ASSERT_NE(cover, nullptr);
    // The cover removes itself at the end; this reference keeps it alive so that its missing
    // parent can be checked.
    RefPtr<Sprite> keep(cover);
    EXPECT_EQ(cover->getResourceName(), c.image);
    EXPECT_EQ(cover->getLocalZOrder(), 200);
    const Rect box = cover->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, kTol);
    EXPECT_NEAR(box.getMinY(), 0, kTol);
    EXPECT_NEAR(box.getMaxX(), 680, kTol);
    EXPECT_NEAR(box.getMaxY(), 1210, kTol);
    double now = 0;
    for (const auto& [at, opacity] : c.opacity) {
      h.advance(at - now);
      now = at;
      if (opacity < 0)
        EXPECT_EQ(cover->getParent(), nullptr) << c.image << " at " << at;
      else
        EXPECT_EQ(cover->getOpacity(), opacity) << c.image << " at " << at;
    }
  }
}

TEST_F(Effects, NewBadgeIsReplacedNotAddedTwice) {
  fx->addNewFloag(node, 0.8f, 0.8f);
  // The second call takes the first badge away, so only the pointer returned here is used from now
  // on.
  Sprite* flag = fx->addNewFloag(node, 0.8f, 0.8f);
  ASSERT_NE(flag, nullptr);
  int flags = 0;
  for (Node* c : node->getChildren()) flags += c->getName() == "new_flag";
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(flag->getParent(), node);
  EXPECT_EQ(flag->getPosition(), Vec2(100, 80));  // the top centre of the 200 x 80 box
  EXPECT_EQ(flag->getAnchorPoint(), Vec2(0.53f, 0.5f));
  EXPECT_FLOAT_EQ(flag->getScaleX(), 0.8f);
  EXPECT_EQ(flag->getResourceName(), "PNG/zhuye/UI1/faguang.png");
  // Each swing takes 0.7 s: 30 degrees after the first, -30 at 1.4 s after the second.
  h.advance(0.7);
  EXPECT_NEAR(flag->getRotation(), 30, kTol);
  h.advance(0.7);
  EXPECT_NEAR(flag->getRotation(), -30, kTol);
}

TEST_F(Effects, CheckMarkSquashesInWithASilentBurst) {
  fx->addDuiGou(node, 1.5f, 1.5f);
  auto* mark = dynamic_cast<Sprite*>(node->getChildByName("duigou"));
  ASSERT_NE(mark, nullptr);
  // The bottom centre of the 200 x 80 box; with its own anchor at the bottom centre, the mark
  // stands on the node's lower edge.
  EXPECT_EQ(mark->getPosition(), Vec2(100, 0));
  EXPECT_EQ(mark->getAnchorPoint(), Vec2(0.5f, 0));
  // The squash lasts 0.3 s, as in playToFlatToInit, and must end at the 1.5 that was asked for.
  h.advance(0.3);
  EXPECT_NEAR(mark->getScaleX(), 1.5f, kTol);
  EXPECT_NEAR(mark->getScaleY(), 1.5f, kTol);
  bool burst = false;
  // The burst is added to EffectLayer, not to the node, so it is looked for by type there.
  for (Node* c : EffectLayer::getInstance()->getChildren()) burst |= dynamic_cast<ParticleSystem*>(c) != nullptr;
  EXPECT_TRUE(burst);
  EXPECT_TRUE(AudioEngine::getInstance().getEffects().empty());
}

// The pause is drawn once: a source that counts up would give a longer one
// on every blink if it were drawn again.
TEST_F(Effects, BlinkKeepsOnePauseLength) {
  int next = 0;
  GameRand::setSource([&next] { return next++; });
  fx->addZhaYan(node);
  std::vector<int> hiddenRuns;
  int run = 0;
  // Eight seconds of frames. Four hidden stretches of 1.5 s take up 6 s, which leaves 2 s for the
  // times when the node is visible.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    h.frames(1);
    if (!node->isVisible()) {
      // A stretch is stored only once the node shows again, so one cut off by the end of the loop
      // is not counted as a short pause.
      ++run;
    } else if (run) {
      hiddenRuns.push_back(run);
      run = 0;
    }
  }
  ASSERT_GE(hiddenRuns.size(), 4u);
  for (int r : hiddenRuns) EXPECT_NEAR(r, 90, 1);  // 1.5 s at 60 frames a second
}

TEST_F(Effects, ANullNodeIsLoggedAndLeftAlone) {
  LogCapture logs;
  fx->playToFlatToInit(nullptr, 1, 1);
  fx->addZhaYan(nullptr);
  EXPECT_EQ(fx->addNewFloag(nullptr, 1, 1), nullptr);
  fx->addDuiGou(nullptr, 1, 1);
  // One line for each of the four calls: none is silent and none logs twice.
  EXPECT_EQ(logs.lines().size(), 4u);
}

}  // namespace
