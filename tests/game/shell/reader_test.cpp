// Scene-file loading: the SCALETYPE and ALIGNTYPE rules on a non-square
// window, a missing file, the timelines, and the armature views.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kvt/action/Action.h"
#include "kvt/armature/ArmatureDisplay.h"
#include "kvt/armature/ArmatureFactory.h"
#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/ui/Timeline.h"
#include "shell/DragonBonesManager.h"
#include "shell/DragonBonesView.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace {

constexpr float W = 1000, H = 1500;  // taller than the design's ratio
// kBig is the width ratio, 1.4706, and kSmall the height ratio, 1.2397. In this window they are
// also the larger and the smaller of the two ratios, so the tables below use them in both senses.
constexpr float kBig = W / 680, kSmall = H / 1210;

// A root with its own anchor and a non-uniform scale, and a child the
// timeline moves 60 points in 60 frames.
const char* kScene = R"({"format": "kvt-scene/1",
  "root": {"type": "Node", "name": "root", "size": [680, 1210], "anchor": [0.25, 0.75],
           "scale": [1.5, 0.5], "position": [7, 9],
           "children": [{"type": "Node", "name": "a"}]},
  "timeline": {"fps": 60, "frames": 60, "tracks": [
    {"node": "a", "property": "position", "keys": [[0, [0, 0]], [60, [60, 0]]]}]}})";
// The same design size without a timeline, for the case where there is no action to return.
const char* kStill = R"({"format": "kvt-scene/1", "root": {"type": "Node", "name": "root", "size": [680, 1210]}})";

class Reader : public ::testing::Test {
 protected:
  // GoogleTest calls this once for each suite built on Reader, so ScaleRule and AlignRule write
  // their own copies after the previous suite has removed its directory. The process id in the
  // name keeps test processes running in parallel apart.
  static void SetUpTestSuite() {
    dir = std::filesystem::temp_directory_path() / ("kvt-reader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before any test opens it.
    std::ofstream(dir / "scene.csb") << kScene;
    std::ofstream(dir / "still.csb") << kStill;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override {
    Director::getInstance()->setWindowSize(Size(W, H));
    // A new running scene for each test gives the timeline tests a place to attach their node, so
    // that Director::advance drives it.
    Director::getInstance()->runWithScene(Scene::create());
  }
  static std::string file(const char* name) { return (dir / name).string(); }
  static std::filesystem::path dir;
};
std::filesystem::path Reader::dir;

struct ScaleCase {
  int type;
  float sx, sy;
};

class ScaleRule : public Reader, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleRule, ScalesAgainstTheDesignSize) {
  const ScaleCase& c = GetParam();
  // ALIGN_NONE is passed so that the scale rule is tested by itself.
  Node* n = ReaderManager::getNodeFromStudio(file("scene.csb"), ALIGN_NONE, static_cast<SCALETYPE>(c.type), 680, 1210);
  ASSERT_NE(n, nullptr);
  EXPECT_FLOAT_EQ(n->getScaleX(), c.sx) << "SCALETYPE " << c.type;
  EXPECT_FLOAT_EQ(n->getScaleY(), c.sy) << "SCALETYPE " << c.type;
}

// Types 0, 1 and 7 leave the file's own scale of (1.5, 0.5) alone. Types 2 and 5 scale both axes
// by 1000/680, types 3 and 6 both by 1500/1210, and type 4 takes one ratio for each axis,
// distorting the node.
INSTANTIATE_TEST_SUITE_P(Types, ScaleRule,
                         ::testing::Values(ScaleCase{0, 1.5f, 0.5f}, ScaleCase{1, 1.5f, 0.5f},
                                           ScaleCase{2, kBig, kBig}, ScaleCase{3, kSmall, kSmall},
                                           ScaleCase{4, kBig, kSmall}, ScaleCase{5, kBig, kBig},
                                           ScaleCase{6, kSmall, kSmall}, ScaleCase{7, 1.5f, 0.5f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) { return "Type" + std::to_string(i.param.type); });

struct AlignCase {
  int type;
  Vec2 anchor, position;
};

class AlignRule : public Reader, public ::testing::WithParamInterface<AlignCase> {};

// With the file's scale (1.5, 0.5) the design box is sw = 1020 by sh = 605.
TEST_P(AlignRule, PlacesTheScaledDesignBox) {
  const AlignCase& c = GetParam();
  Node* n = ReaderManager::getNodeFromStudio(file("scene.csb"), static_cast<ALIGNTYPE>(c.type), SCALE_NONE, 680, 1210);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getAnchorPoint(), c.anchor) << "ALIGNTYPE " << c.type;
  EXPECT_FLOAT_EQ(n->getPositionX(), c.position.x) << "ALIGNTYPE " << c.type;
  EXPECT_FLOAT_EQ(n->getPositionY(), c.position.y) << "ALIGNTYPE " << c.type;
}

// Rows with this value show that the file's anchor survives and that the offsets do not allow for
// it: type 8 gives x = 1000 - 1020 = -20, with nothing added for the anchor of 0.25.
const Vec2 kFileAnchor{0.25f, 0.75f};
// With the 1020 x 605 box, the top is 1500 - 605 = 895, the vertical middle 895 / 2 = 447.5 and
// the horizontal middle (1000 - 1020) / 2 = -10. Types 2, 7 and 10 set a new anchor and put it on
// a window point instead. Types 0, 1, 3 and 11 end at the origin, so the file's position (7, 9) is
// dropped even there.
INSTANTIATE_TEST_SUITE_P(
    Types, AlignRule,
    ::testing::Values(AlignCase{0, kFileAnchor, {0, 0}}, AlignCase{1, kFileAnchor, {0, 0}},
                      AlignCase{2, {0.5f, 0.5f}, {500, 750}}, AlignCase{3, kFileAnchor, {0, 0}},
                      AlignCase{4, kFileAnchor, {0, 895}}, AlignCase{5, kFileAnchor, {0, 447.5f}},
                      AlignCase{6, kFileAnchor, {-10, 895}}, AlignCase{7, {1, 0}, {1000, 0}},
                      AlignCase{8, kFileAnchor, {-20, 895}}, AlignCase{9, kFileAnchor, {-20, 447.5f}},
                      AlignCase{10, {0.5f, 0}, {500, 0}}, AlignCase{11, kFileAnchor, {0, 0}}),
    [](const ::testing::TestParamInfo<AlignCase>& i) { return "Type" + std::to_string(i.param.type); });

TEST_F(Reader, AlignmentUsesBothScalesOfAFullFit) {
  // Fitting to 680 x 1024 stretches x by 1000/680 and y by 1500/1024, so the
  // box fills the window and the right and top rows land on the corner.
  Node* n = ReaderManager::getNodeFromStudio(file("scene.csb"), ALIGN_RIGHT_TOP, SCALE_FULL, 680, 1024);
  // Guards the premise: were both scales equal, using one of them for both axes would pass
  // unnoticed.
  EXPECT_NE(n->getScaleX(), n->getScaleY());
  EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
  EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
  Node* m = ReaderManager::getNodeFromStudio(file("scene.csb"), ALIGN_CENTER_TOP, SCALE_SMALL, 680, 1210);
  // The box is 680 x 1.2397 = 842.98 wide, which leaves 78.51 on each side; its scaled height is
  // the full 1500, so the top row lands at 0.
  EXPECT_FLOAT_EQ(m->getPositionX(), (W - 680 * kSmall) / 2);
  EXPECT_NEAR(m->getPositionY(), 0, 1e-3);
}

TEST_F(Reader, AMissingFileIsLoggedAndGivesAnEmptyPlacedNode) {
  LogCapture logs;
  // The result is never null here: the empty node is aligned and scaled like a loaded one, but
  // child lookups on it return null, which callers must expect.
  Node* n = ReaderManager::getNodeFromStudio("kvt_csb/not_shipped.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(logs.contains("kvt_csb/not_shipped.csb"));
  EXPECT_EQ(n->getChildrenCount(), 0u);
  EXPECT_EQ(n->getChildByName("di"), nullptr);
  EXPECT_EQ(n->getPosition(), Vec2(500, 750));
  EXPECT_FLOAT_EQ(n->getScaleX(), kSmall);
  Node* a = ReaderManager::getActionNodeFromStudio("kvt_csb/not_shipped.csb", ALIGN_NONE, SCALE_NONE, true, 680, 1210);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(Reader, TimelinePlayedOnceStopsOnItsLastFrame) {
  Node* n = ReaderManager::getActionNodeFromStudio(file("scene.csb"), ALIGN_NONE, SCALE_NONE, false, 680, 1210);
  // The timeline is already running as an action on the returned node before the node joins a
  // scene.
  ASSERT_NE(n->getActionByTag(ReaderManager::kTimelineTag), nullptr);
  Director::getInstance()->getRunningScene()->addChild(n);
  // Half a second at 60 frames per second is frame 30, halfway between the keys at 0 and 60.
  Director::getInstance()->advance(0.5);
  EXPECT_NEAR(n->getChildByName("a")->getPositionX(), 30, 0.01);
  // 1.5 s in all, half a second past the end. A looping timeline would be back at 30, so 60 shows
  // that the last frame is held.
  Director::getInstance()->advance(1.0);
  EXPECT_FLOAT_EQ(n->getChildByName("a")->getPositionX(), 60);
}

TEST_F(Reader, LoopingTimelineStartsOverAndKeepsItsTag) {
  Node* n = ReaderManager::getActionNodeFromStudio(file("scene.csb"), ALIGN_NONE, SCALE_NONE, true, 680, 1210);
  Director::getInstance()->getRunningScene()->addChild(n);
  // Frame 90 of a 60-frame timeline wraps to frame 30, hence 30 again; played once, it would stand
  // at 60.
  Director::getInstance()->advance(1.5);
  EXPECT_NEAR(n->getChildByName("a")->getPositionX(), 30, 0.01);
  EXPECT_NE(n->getActionByTag(ReaderManager::kTimelineTag), nullptr);
}

TEST_F(Reader, ActionFromStudioIsTaggedAndNullWithoutATimeline) {
  Timeline* t = ReaderManager::getActionFromStudio(file("scene.csb"), true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getTag(), ReaderManager::kTimelineTag);
  EXPECT_TRUE(t->isLooping());
  EXPECT_EQ(t->getCurrentFrame(), 0);
  EXPECT_FALSE(ReaderManager::getActionFromStudio(file("scene.csb"), false)->isLooping());
  // Callers have to check for null before running the result, since a valid scene file need not
  // have a timeline.
  EXPECT_EQ(ReaderManager::getActionFromStudio(file("still.csb"), true), nullptr);
}

TEST(ScreenFitting, ScalesOnANonSquareWindow) {
  Director::getInstance()->setWindowSize(Size(W, H));
  ScreenManager* s = ScreenManager::getInstance();
  EXPECT_FLOAT_EQ(s->getScreenBigScale(680, 1210), kBig);
  EXPECT_FLOAT_EQ(s->getScreenSmallScale(680, 1210), kSmall);
  EXPECT_FLOAT_EQ(s->getScreenFullScaleX(680), kBig);
  EXPECT_FLOAT_EQ(s->getScreenFullScaleY(1210), kSmall);
  // With a design height of 1024 the height ratio rises to 1.4648 but stays just under the width
  // ratio of 1.4706, so it is still the smaller one.
  EXPECT_FLOAT_EQ(s->getScreenSmallScale(680, 1024), H / 1024);  // the publisher's design size
}

struct BonesCase {
  int align;
  Vec2 position;
};

class ArmatureView : public ::testing::TestWithParam<BonesCase> {
 protected:
  void SetUp() override { Director::getInstance()->setWindowSize(Size(W, H)); }
};

TEST_P(ArmatureView, IsPlacedByTheDesignBoxCentre) {
  const BonesCase& c = GetParam();
  // The data has to be registered before the view is asked for. The manager is given only
  // "yanhua"; the checks below show that it appends _armature and _animation to get the names it
  // uses.
  ArmatureFactory::getInstance()->addArmatureData("yanhua_armature");
  DragonBonesView* v =
      DragonBonesManager::getInstance()->getActionNodeFromDragonBones("yanhua", static_cast<ALIGNTYPE>(c.align), SCALE_SMALL, 3);
  ASSERT_NE(v, nullptr);
  // The view has no parent, so this reference owns it for the rest of the test.
  RefPtr<Node> keep(v);
  EXPECT_FLOAT_EQ(v->getScaleX(), kSmall);
  EXPECT_FLOAT_EQ(v->getPositionX(), c.position.x);
  EXPECT_FLOAT_EQ(v->getPositionY(), c.position.y);
  EXPECT_EQ(v->getAnchorPoint(), Vec2(0, 0));
  ASSERT_EQ(v->getChildrenCount(), 1u);
  auto* display = dynamic_cast<ArmatureDisplay*>(v->getChildren()[0]);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->getArmatureName(), "yanhua_armature");
  EXPECT_EQ(display->getLastAnimation(), "yanhua_animation");
  EXPECT_EQ(display->getPlayTimes(), 3);
}

// 605 is half the design height, and 605 x 1500/1210 = 750, so aligns 10, 6 and 2 all come out at
// (500, 750) in this window. Align 7 stays at the origin here, whereas a scene file with the same
// align goes to (1000, 0).
INSTANTIATE_TEST_SUITE_P(Aligns, ArmatureView,
                         ::testing::Values(BonesCase{10, {500, kSmall * 605}}, BonesCase{6, {500, H - kSmall * 605}},
                                           BonesCase{2, {500, 750}}, BonesCase{7, {0, 0}}, BonesCase{0, {0, 0}}),
                         [](const ::testing::TestParamInfo<BonesCase>& i) { return "Align" + std::to_string(i.param.align); });

TEST(ArmatureViewUnknown, AnUnknownArmatureGivesAnEmptyView) {
  // The factory is shared by the whole process, so it is emptied first to keep data registered by
  // earlier tests out of this one.
  ArmatureFactory::getInstance()->clear();
  DragonBonesView* v = DragonBonesManager::getInstance()->getActionNodeFromDragonBones("nothing", ALIGN_CENTER, SCALE_NONE, 0);
  ASSERT_NE(v, nullptr);
  RefPtr<Node> keep(v);
  EXPECT_EQ(v->getChildrenCount(), 0u);
}

}  // namespace
