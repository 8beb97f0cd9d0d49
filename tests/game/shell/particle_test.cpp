// ParManager: where its particles go, how they are scaled, which files the
// presets draw, and that a finite particle is gone once it has run out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ParManager.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

constexpr float kTol = 1e-3f;

// Only direct children are looked at, and their order is kept; the four-sparkle test uses that
// order to pair each particle with its end point. The returned pointers own nothing, so a test
// that lets time pass must hold its own references.
std::vector<ParticleSystem*> particlesOn(Node* parent) {
  std::vector<ParticleSystem*> out;
  for (Node* c : parent->getChildren())
    if (auto* p = dynamic_cast<ParticleSystem*>(c)) out.push_back(p);
  return out;
}

// A window that is not the design size, and a target inside a moved, scaled
// parent, so world positions and the fit scale both show.
class Particles : public ::testing::Test {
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
    node->setPosition(30, 20);
    parent->addChild(node);
    // The reset comes after the boot, so the effect list a test reads starts from that test's own
    // calls.
    AudioEngine::getInstance().reset();
  }
  GameHarness h;
  Node* parent = nullptr;
  Node* node = nullptr;
  // Evaluated while the fixture is constructed: after h, because members are initialised in
  // declaration order, but before SetUp boots the game.
  ParManager* par = ParManager::getInstance();
  // The smaller of 720/680 = 1.0588 and 1280/1210 = 1.0579, so the height decides. The two are
  // close, but EXPECT_FLOAT_EQ allows only 4 units in the last place and still tells them apart.
  const float fit = std::min(720.0f / 680, 1280.0f / 1210);
};

TEST_F(Particles, OnEffectLayerAtTheWorldPositionFitScaled) {
  ParticleSystem* p = par->addParticle("particle/chuxian/xiaoxing.plist", node);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getParent(), EffectLayer::getInstance());
  EXPECT_NEAR(p->getPositionX(), 110, kTol);  // 50 + 2 x 30
  EXPECT_NEAR(p->getPositionY(), 140, kTol);  // 100 + 2 x 20
  EXPECT_FLOAT_EQ(p->getScale(), fit);

  // The Vec2 overload takes the point as given: (300, 400) comes back unchanged, without the
  // parent's offset or scale, while the fit scale still applies.
  ParticleSystem* q = par->addParticle("particle/chuxian/xiaoxing.plist", Vec2(300, 400));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->getPosition(), Vec2(300, 400));
  EXPECT_FLOAT_EQ(q->getScale(), fit);
}

// The position is in the node's own space, half of its 100 x 40 content size. The node's scale of
// 3 must therefore not show in it, and the particle keeps scale 1 because it already inherits its
// parent's scale when drawn.
TEST_F(Particles, InsideANodeAtTheCentreOfItsBoxUnscaled) {
  node->setScale(3);
  ParticleSystem* p = par->addNodeParticle("particle/chuxian/xiaoxing.plist", node);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getParent(), node);
  EXPECT_EQ(p->getPosition(), Vec2(50, 20));
  EXPECT_FLOAT_EQ(p->getScale(), 1);
}

struct PresetCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; manager
  // and node come in as arguments.
  void (*start)(ParManager*, Node*);
  std::set<std::string> files;  // any of these
  // Compared as a whole and in order, so an empty list means the preset must stay silent.
  std::vector<std::string> sounds;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class ParticlePresets : public Particles, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(ParticlePresets, FileAndSound) {
  const PresetCase& c = GetParam();
  c.start(par, node);
  const std::vector<ParticleSystem*> ps = particlesOn(EffectLayer::getInstance());
  // Fatal on purpose: ps[0] is read below, and a preset that started two particles would otherwise
  // have only its first one checked.
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_TRUE(c.files.count(ps[0]->getFile())) << ps[0]->getFile();
  std::vector<std::string> sounds;
  for (const EffectRecord& e : AudioEngine::getInstance().getEffects()) sounds.push_back(e.file);
  EXPECT_EQ(sounds, c.sounds);
}

const std::set<std::string> kSmall = {"particle/wancheng/particle_wancheng1.plist",
                                      "particle/wancheng/particle_wancheng2.plist",
                                      "particle/wancheng/particle_wancheng3.plist"};

INSTANTIATE_TEST_SUITE_P(
    Table, ParticlePresets,
    ::testing::Values(
        PresetCase{"ChuXian", [](ParManager* p, Node* n) { p->addChuXianParticle(n); },
                   {"particle/chuxian/xiaoxing.plist"}, {"chuxian.mp3"}},
        PresetCase{"WanChengSound", [](ParManager* p, Node* n) { p->addWanChengParticle(n, true); },
                   {"particle/wancheng/particle_xingxing.plist"}, {"wancheng.mp3"}},
        PresetCase{"WanChengSilent", [](ParManager* p, Node* n) { p->addWanChengParticle(n, false); },
                   {"particle/wancheng/particle_xingxing.plist"}, {}},
        PresetCase{"WanChengXiaoSound", [](ParManager* p, Node* n) { p->addWanChengXiaoParticle(n, true); }, kSmall,
                   {"wancheng.mp3"}},
        PresetCase{"WanChengXiaoSilent", [](ParManager* p, Node* n) { p->addWanChengXiaoParticle(n, false); }, kSmall,
                   {}},
        PresetCase{"HuanZhuangSmall", [](ParManager* p, Node* n) { p->addHuanZhuangParticle(n, false); },
                   {"particle/huanzhuang/particle_x1.plist", "particle/huanzhuang/particle_x2.plist",
                    "particle/huanzhuang/particle_x3.plist"},
                   {"huanzhuang_duan.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, SmallCompletionUsesAllThreeFiles) {
  std::set<std::string> seen;
  // No time passes between the calls, so none of the 30 particles can run out before they are
  // collected. If the picks are uniform and independent, the chance of missing one of the three
  // files is about 3 x (2/3)^30, or 1 in 64,000.
  for (int i = 0; i < 30; ++i) par->addWanChengXiaoParticle(node, false);
  for (ParticleSystem* p : particlesOn(EffectLayer::getInstance())) seen.insert(p->getFile());
  EXPECT_EQ(seen, kSmall);
}

TEST_F(Particles, AFiniteParticleIsGoneOnceItEnds) {
  // The references keep both particles alive after the layer lets go of them; without them,
  // reading getParent() on the ended burst would touch a deleted object.
  RefPtr<ParticleSystem> burst(par->addParticle("particle/chuxian/xiaoxing.plist", node));
  RefPtr<ParticleSystem> ring(par->addParticle("head_quan.plist", node));
  ASSERT_TRUE(burst && ring);
  h.advance(0.1);
  EXPECT_EQ(burst->getParent(), EffectLayer::getInstance());
  EXPECT_GT(burst->getParticleCount(), 0u);
  // The clock now stands at 3.1 s, by which time the burst must have both run out and left its
  // parent.
  h.advance(3);
  EXPECT_EQ(burst->getParent(), nullptr);
  EXPECT_EQ(ring->getParent(), EffectLayer::getInstance());  // a for-ever one stays
}

TEST_F(Particles, OrbitRunsRoundTheBoxForEver) {
  par->addHuanRaoParticle(node);
  Node* p = node->getChildByName("huanrao_par");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getPosition(), Vec2(0, 0));
  // Each side takes one second whatever its length, 100 or 40 points: along the bottom, up the
  // right, back along the top, down the left. The fifth entry equals the first and shows that the
  // path repeats. Points are in the node's space, since the particle is its child.
  const std::pair<double, Vec2> path[] = {{1, {100, 0}}, {2, {100, 40}}, {3, {0, 40}}, {4, {0, 0}}, {5, {100, 0}}};
  for (const auto& [at, where] : path) {
    h.advance(1);
    EXPECT_NEAR(p->getPositionX(), where.x, kTol) << at;
    EXPECT_NEAR(p->getPositionY(), where.y, kTol) << at;
  }
}

// Four sparkles start on the node's bottom-left corner and end each on the
// last point of its own zigzag, in world space.
TEST_F(Particles, BigDressChangeSendsFourSparklesAlongTheNode) {
  par->addHuanZhuangParticle(node, true);
  std::vector<ParticleSystem*> ps = particlesOn(EffectLayer::getInstance());
  ASSERT_EQ(ps.size(), 4u);
  // A sparkle may have left the layer by the time its end point is read two seconds later, so
  // references are taken now.
  std::vector<RefPtr<ParticleSystem>> keep(ps.begin(), ps.end());
  const Vec2 origin = node->convertToWorldSpace(Vec2());
  for (ParticleSystem* p : ps) {
    EXPECT_EQ(p->getPosition(), origin);
    EXPECT_FLOAT_EQ(p->getScale(), 1);
    // rfind with start position 0 can match only at the beginning, which makes this a test for the
    // prefix.
    EXPECT_EQ(p->getFile().rfind("particle/huanzhuang/particle_da", 0), 0u) << p->getFile();
  }
  ASSERT_EQ(AudioEngine::getInstance().getEffects().size(), 1u);
  EXPECT_EQ(AudioEngine::getInstance().getEffects()[0].file, "huanzhuang.mp3");
  h.advance(2);
  const float w = 100, ht = 40;
  // Listed in the order the sparkles were added. The parent's scale of 2 applies on conversion:
  // the first end, (14.29, 40), lies 28.57 to the right of origin and 80 above it in world space.
  const Vec2 ends[] = {{w / 7, ht}, {6 * w / 7, ht}, {w / 7, 0}, {6 * w / 7, 0}};
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 e = node->convertToWorldSpace(ends[i]);
    EXPECT_NEAR(keep[i]->getPositionX(), e.x, kTol) << i;
    EXPECT_NEAR(keep[i]->getPositionY(), e.y, kTol) << i;
  }
}

TEST_F(Particles, AParticleOnEffectLayerGoesWithAScreenSwitch) {
  // A particle that never ends is used, and no time is advanced, so losing its parent can only
  // come from the switch.
  RefPtr<ParticleSystem> ring(par->addParticle("head_quan.plist", node));
  ASSERT_TRUE(ring);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
  EXPECT_EQ(ring->getParent(), nullptr);
}

TEST_F(Particles, MissingFilesAndNodesGiveNothing) {
  LogCapture logs;
  EXPECT_EQ(par->addParticle("particle/none.plist", node), nullptr);
  // The cast selects the Node* overload, as addParticle also takes a Vec2 in this place.
  EXPECT_EQ(par->addParticle("particle/chuxian/xiaoxing.plist", static_cast<Node*>(nullptr)), nullptr);
  EXPECT_EQ(par->addNodeParticle("particle/chuxian/xiaoxing.plist", nullptr), nullptr);
  par->addHuanRaoParticle(nullptr);
  par->addHuanZhuangParticle(nullptr, true);
  // Five refused calls, at least one log line each; a call may log more than one.
  EXPECT_GE(logs.lines().size(), 5u);
  EXPECT_TRUE(particlesOn(EffectLayer::getInstance()).empty());
}

}  // namespace
