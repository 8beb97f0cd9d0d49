/*
 * Builds node trees and timelines from small JSON scene documents and checks the nodes, the
 * animated values and the log lines that result. Most tests wrap a root node's JSON with doc(),
 * hand it to SceneReader under a made-up file name, and look that name up in the captured log when
 * a load should fail or a number should be clamped. Nested files go through write() into a
 * per-process temporary directory, which FileUtils searches. Timelines and particles are checked
 * by running them under the fixture's scene and moving the Director's clock by fixed amounts, so
 * expected values follow from frame arithmetic.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/Label.h"
#include "kvt/scene/Layer.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

// Gives each test its own running scene and an empty resource directory. The class derived from it
// further down keeps this set-up and then points the lookups at the content pack as well.
class SceneReaderTest : public ::testing::Test {
 protected:
  // The directory has to exist before it becomes the resource root and before a test writes to it.
  // The scene is started last, so tests can add nodes to it and move the clock straight away.
  void SetUp() override {
    // The process id keeps test binaries that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("kvt_scene_" + std::to_string(::getpid()));
    // An ofstream does not create directories, so the kvt_csb folder that the nested file names
    // use is made here; without it those writes would fail silently.
    fs::create_directories(dir / "kvt_csb");
    FileUtils::getInstance().setResourceRoot(dir.string());
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    // The Director lets go of the scene before the files its nodes may have come from are deleted.
    Director::getInstance()->end();
    fs::remove_all(dir);
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // reader sees the whole file on the next line. The name is relative to dir, and a subdirectory
  // in it must already exist.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // The extra text is pasted straight after the root value, so it must begin with its own comma,
  // as the timeline arguments do. Neither argument is checked, which lets tests pass in faulty
  // content.
  static std::string doc(const std::string& root, const std::string& extra = "") {
    return R"({"format": "kvt-scene/1", "root": )" + root + extra + "}";
  }
  // A chain of `levels` nodes, each the only child of the one above; `leaf`
  // is the innermost node's extra keys.
  static std::string chain(int levels, const std::string& leaf = "") {
    std::string s;
    // One wrapper is opened per level above the innermost: chain(1) is just {}, and chain(3) opens
    // two wrappers around the leaf and closes two. In the JSON text each wrapper adds two levels
    // of nesting, an object and an array.
    for (int i = 1; i < levels; ++i) s += R"({"children": [)";
    s += "{" + leaf + "}";
    for (int i = 1; i < levels; ++i) s += "]}";
    return s;
  }
  fs::path dir;
  // A plain pointer that the fixture never releases; it is set by SetUp and is for use only within
  // the test body.
  Scene* scene = nullptr;
};

}  // namespace

// The second argument is the name that log lines give the document; nothing is read from disk
// under it.
TEST_F(SceneReaderTest, DefaultsOfEveryCommonProperty) {
  Node* n = SceneReader::createNodeFromString(doc(R"({"type": "Node"})"), "t");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getName(), "");
  EXPECT_EQ(n->getTag(), kInvalidTag);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
  EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(n->getContentSize(), Size(0, 0));
  EXPECT_EQ(n->getScaleX(), 1.0f);
  EXPECT_EQ(n->getScaleY(), 1.0f);
  EXPECT_EQ(n->getRotation(), 0.0f);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->getOpacity(), 255);
  EXPECT_EQ(n->getColor(), Color3B::white());
  EXPECT_EQ(n->getLocalZOrder(), 0);
  EXPECT_EQ(n->getChildrenCount(), 0u);
  Node* omitted = SceneReader::createNodeFromString(doc("{}"), "t");
  ASSERT_NE(omitted, nullptr) << "the type defaults to Node";
}

TEST_F(SceneReaderTest, EveryCommonPropertyIsRead) {
  // The two children cover both forms of scale: a pair sets x and y separately and may be
  // negative, while the single number 3 sets both axes.
  Node* n = SceneReader::createNodeFromString(doc(R"({"type": "Node", "name": "root", "size": [680, 1210],
      "children": [{"name": "kaishi", "tag": 1, "position": [340, 200], "anchor": [0.5, 0.25],
        "size": [10, 20], "scale": [2, -1], "rotation": 33.5, "visible": false, "opacity": 254,
        "color": [1, 2, 3], "z": -2},
        {"name": "second", "scale": 3, "children": [{"name": "inner"}]}]})"),
                                               "t");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getContentSize(), Size(680, 1210));
  Node* k = n->getChildByName("kaishi");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->getTag(), 1);
  EXPECT_EQ(k->getPosition(), Vec2(340, 200));
  EXPECT_EQ(k->getAnchorPoint(), Vec2(0.5f, 0.25f));
  EXPECT_EQ(k->getContentSize(), Size(10, 20));
  EXPECT_EQ(k->getScaleX(), 2.0f);
  EXPECT_EQ(k->getScaleY(), -1.0f);
  EXPECT_FLOAT_EQ(k->getRotation(), 33.5f);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(k->getOpacity(), 254);
  EXPECT_EQ(k->getColor(), (Color3B{1, 2, 3}));
  EXPECT_EQ(k->getLocalZOrder(), -2);
  Node* second = n->getChildByName("second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getScaleY(), 3.0f);
  EXPECT_EQ(n->getChildren()[0], k) << "file order is child order";
  EXPECT_NE(second->getChildByName("inner"), nullptr);
}

TEST_F(SceneReaderTest, NestedFilesAndLayers) {
  write("kvt_csb/part.json", doc(R"({"name": "partroot", "anchor": [0.5, 0.5], "size": [4, 4],
      "children": [{"name": "piece"}]})"));
  // The File entry and the root it loads become one node. The entry's name "slot" replaces
  // "partroot" and its position applies, but the anchor it leaves out stays as the nested root set
  // it, and "piece" hangs directly below.
  Node* n = SceneReader::createNodeFromString(
      doc(R"({"children": [{"type": "File", "file": "kvt_csb/part.json", "name": "slot", "position": [5, 6]},
                           {"type": "Layer", "name": "layer"}]})"),
      "t");
  ASSERT_NE(n, nullptr);
  Node* slot = n->getChildByName("slot");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->getPosition(), Vec2(5, 6));
  EXPECT_EQ(slot->getAnchorPoint(), Vec2(0.5f, 0.5f)) << "the nested root keeps its anchor";
  EXPECT_NE(slot->getChildByName("piece"), nullptr);
  EXPECT_NE(dynamic_cast<Layer*>(n->getChildByName("layer")), nullptr);
}

TEST_F(SceneReaderTest, BadFilesGiveNullAndALineNamingFileAndFault) {
  write("kvt_csb/self.json", doc(R"({"type": "File", "file": "kvt_csb/self.json"})"));
  // With 200 levels this file loads by itself; it breaks the limit of 256 only when hung low
  // enough in another document, which the cases below and the checks after the loop use from both
  // sides.
  write("kvt_csb/deep.json", doc(chain(200)));
  struct Case {
    const char* what;
    std::string json;
    const char* expected;
  } cases[] = {
      {"not JSON", "{oops", "bad JSON"},
      {"wrong format", R"({"format": "csb", "root": {}})", "'format'"},
      {"no root", R"({"format": "kvt-scene/1"})", "no 'root'"},
      {"unknown type", doc(R"({"type": "Button"})"), "unknown type 'Button'"},
      {"unknown property", doc(R"({"colour": [1, 2, 3]})"), "unknown property 'colour'"},
      {"bad opacity", doc(R"({"opacity": 300})"), "'opacity' must be 0-255"},
      {"bad position", doc(R"({"position": [1]})"), "'position'"},
      {"bad child", doc(R"({"children": [{"tag": "x"}]})"), "'tag' must be an integer"},
      {"missing nested file", doc(R"({"type": "File", "file": "nope.json"})"), "nope.json"},
      {"file including itself", doc(R"({"type": "File", "file": "kvt_csb/self.json"})"), "deeper than"},
      {"bad timeline", doc("{}", R"(, "timeline": {"frames": 10, "tracks": [{"property": "size", "keys": []}]})"),
       "unknown property 'size'"},
      {"keys out of order", doc("{}", R"(, "timeline": {"frames": 10, "tracks": [{"property": "rotation",
          "keys": [[5, 1], [2, 3]]}]})"), "must rise"},
      {"frames shorter than the clock's epsilon", doc("{}", R"(, "timeline": {"fps": 1e300, "frames": 10})"),
       "'fps' 1e+300 is too high"},
      {"one node too deep", doc(chain(257)), "deeper than 256"},
      {"nodes deep enough to overflow the stack", doc(chain(11000)), "deeper than 256"},
      {"nesting deep enough to overflow a recursive JSON parser", doc(chain(100000)), "deeper than 256"},
      {"too deep through a nested file", doc(chain(60, R"("type": "File", "file": "kvt_csb/deep.json")")),
       "deeper than 256"},
  };
  // The last case puts its File node at level 60, and the 200 levels of deep.json then run from 61
  // to 260. The file that includes itself has no end at all, so the same depth limit is what stops
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture per case keeps the line counts separate.
    LogCapture logs;
    EXPECT_EQ(SceneReader::createNodeFromString(c.json, "kvt_csb/bad.csb"), nullptr);
    // Exactly one line: a fault deep in the tree must not be reported again by each level it
    // passes on the way out. The line names the outermost document even when the fault arises in a
    // nested file.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("kvt_csb/bad.csb"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find(c.expected), std::string::npos) << logs.lines()[0];
  }
  LogCapture logs;
  // The limit is inclusive, so 256 passes where 257 failed above. In the next check the File node
  // sits at level 56 and deep.json fills levels 57 to 256, exactly up to the limit.
  EXPECT_NE(SceneReader::createNodeFromString(doc(chain(256)), "t"), nullptr) << "256 levels are fine";
  // The File node counts for itself and for the root it loads.
  EXPECT_NE(SceneReader::createNodeFromString(doc(chain(56, R"("type": "File", "file": "kvt_csb/deep.json")")), "t"),
            nullptr);
  // This has to come before the missing file is loaded, because that load writes to the same
  // capture.
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_EQ(SceneReader::createNode("kvt_csb/missing.csb"), nullptr);
  EXPECT_TRUE(logs.contains("kvt_csb/missing.csb"));
  EXPECT_TRUE(logs.contains("not found"));
}

TEST_F(SceneReaderTest, OneLoadBuildsAtMost10000Nodes) {
  // Ten File nodes per file, seven files deep: no cycle, within the depth
  // limit, and ten million nodes if nothing stopped it.
  for (int k = 1; k <= 7; ++k) {
    // File k holds ten entries for file k + 1, so loading fan1 would reach 10^7 leaves in fan8.
    // Starting at a later file gives a smaller tree from the same set.
    std::string children;
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? ", " : "") + R"({"type": "File", "file": "kvt_csb/fan)" + std::to_string(k + 1) +
                  R"(.csb"})";
    write("kvt_csb/fan" + std::to_string(k) + ".csb", doc(R"({"children": [)" + children + "]}"));
  }
  write("kvt_csb/fan8.csb", doc(R"({"name": "leaf"})"));
  // Makes a document with one root and the given number of empty children, so its node count is
  // always one more than the argument.
  auto flat = [](int children) {
    std::string s = R"({"children": [)";
    for (int i = 0; i < children; ++i) s += i ? ", {}" : "{}";
    return doc(s + "]}");
  };
  {
    LogCapture logs;
    EXPECT_EQ(SceneReader::createNode("kvt_csb/fan1.csb"), nullptr);
    // The limit is reached far down in the nested files, yet there is one line and it names the
    // file the caller asked for.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("kvt_csb/fan1.csb")) << logs.lines()[0];
    EXPECT_TRUE(logs.contains("more than 10000 nodes")) << logs.lines()[0];
    EXPECT_EQ(SceneReader::createNodeFromString(flat(10000), "t"), nullptr) << "a root and 10000 children";
    EXPECT_TRUE(logs.contains("more than 10000 nodes"));
  }
  LogCapture logs;
  // Root and children make exactly 10000 nodes, the largest count that is accepted.
  Node* n = SceneReader::createNodeFromString(flat(9999), "t");
  ASSERT_NE(n, nullptr) << "a root and 9999 children";
  EXPECT_EQ(n->getChildrenCount(), 9999u);
  // The same fan-out three files deep: 10, 100 and 1000 File entries, each
  // counting for itself and the root it loads (2221 nodes).
  Node* fan = SceneReader::createNode("kvt_csb/fan5.csb");
  // The count is 1 for the root of fan5, then 10 + 10, 100 + 100 and 1000 + 1000 for the File
  // entries and their loaded roots: 2221. Both halves count although they end up as one node in
  // the tree.
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->getChildrenCount(), 10u);
  // Three steps down are enough to reach the leaf, since a loaded root takes its File entry's
  // place rather than hanging below it. The entry has no name, so the file's own name "leaf"
  // remains.
  EXPECT_EQ(fan->getChildren()[9]->getChildren()[9]->getChildren()[9]->getName(), "leaf");
  EXPECT_TRUE(logs.lines().empty());
}

// One out-of-range property: read pulls the resulting numbers from the finished node in the order
// of expected, and key is the property name that the first log line must quote.
struct RangeCase {
  const char* what;
  std::string root;
  std::function<std::vector<float>(Node*)> read;
  std::vector<float> expected;
  const char* key;
};

TEST_F(SceneReaderTest, NumbersFarOutOfRangeAreBroughtIntoItWithALogLine) {
  auto child = [](Node* n) { return n->getChildren()[0]; };
  // Text properties are tested on a child under a plain root, so this casts the first child. The
  // cast gives null if the reader built another kind of node.
  auto label = [&](Node* n) { return dynamic_cast<Label*>(child(n)); };
  const RangeCase cases[] = {
      {"position", R"({"position": [1e300, -1e300]})",
       [](Node* n) { return std::vector<float>{n->getPositionX(), n->getPositionY()}; }, {100000, -100000},
       "'position'"},
      {"one scale", R"({"scale": 1e300})", [](Node* n) { return std::vector<float>{n->getScaleX(), n->getScaleY()}; },
       {1000, 1000}, "'scale'"},
      {"two scales", R"({"scale": [-1e300, 2]})",
       [](Node* n) { return std::vector<float>{n->getScaleX(), n->getScaleY()}; }, {-1000, 2}, "'scale'"},
      {"size", R"({"size": [1e300, -1e300]})",
       [](Node* n) { return std::vector<float>{n->getContentSize().width, n->getContentSize().height}; }, {65536, 0},
       "'size'"},
      {"anchor", R"({"anchor": [1e300, 0.5]})",
       [](Node* n) { return std::vector<float>{n->getAnchorPoint().x, n->getAnchorPoint().y}; }, {100, 0.5f},
       "'anchor'"},
      {"rotation", R"({"rotation": -1e300})", [](Node* n) { return std::vector<float>{n->getRotation()}; }, {-36000},
       "'rotation'"},
      {"font size", R"({"children": [{"type": "Text", "text": "a", "fontSize": 1e300}]})",
       [&](Node* n) { return std::vector<float>{label(n)->getSystemFontSize()}; }, {1024}, "'fontSize'"},
      {"wrap box", R"({"children": [{"type": "Text", "text": "a", "width": 1e300, "lineHeight": 1e300}]})",
       [&](Node* n) { return std::vector<float>{label(n)->getDimensions().width, label(n)->getLineHeight()}; },
       {65536, 65536}, "'width'"},
      {"bitmap font size", R"({"children": [{"type": "BitmapLabel", "text": "1", "fontSize": 1e300}]})",
       [&](Node* n) { return std::vector<float>{label(n)->getBMFontSize()}; }, {1024}, "'fontSize'"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture logs;
    Node* n = SceneReader::createNodeFromString(doc(c.root), "kvt_csb/big.csb");
    ASSERT_NE(n, nullptr) << "the load goes on";
    // Compared exactly, without a tolerance: a clamped number is the limit itself, and these
    // limits are all exact as floats.
    EXPECT_EQ(c.read(n), c.expected);
    // The number of lines is left open because a case can hold two bad numbers, as position does;
    // only the first line is examined.
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_NE(logs.lines()[0].find("kvt_csb/big.csb"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find(c.key), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find("out of range"), std::string::npos) << logs.lines()[0];
  }
  {
    // A nested file is named where its number is.
    write("kvt_csb/far.csb", doc(R"({"position": [1e300, 0]})"));
    LogCapture logs;
    Node* n = SceneReader::createNodeFromString(doc(R"({"type": "File", "file": "kvt_csb/far.csb"})"), "outer.csb");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getPositionX(), 100000);
    // Only the x of 1e300 is out of range, so there is one line, and it names the inner file
    // rather than outer.csb.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("kvt_csb/far.csb"), std::string::npos) << logs.lines()[0];
  }
  {
    // Timeline keys, told once: when the timeline is loaded, not again when
    // the node tree is.
    const std::string json = doc("{}", R"(, "timeline": {"frames": 10, "tracks": [
        {"property": "position", "keys": [[0, [1e300, 0]]]}, {"property": "scale", "keys": [[0, 1e300]]},
        {"property": "rotation", "keys": [[0, 1e300]]}, {"property": "opacity", "keys": [[0, 1e300]]}]})");
    LogCapture logs;
    ASSERT_NE(SceneReader::createNodeFromString(json, "t"), nullptr);
    // Loading the nodes reads past the timeline's bad numbers in silence; the four lines counted
    // below come from createTimelineFromString alone.
    EXPECT_TRUE(logs.lines().empty());
    Timeline* tl = SceneReader::createTimelineFromString(json, "t");
    ASSERT_NE(tl, nullptr);
    ASSERT_EQ(tl->getTracks().size(), 4u);
    EXPECT_EQ(tl->getTracks()[0].keys[0].numbers, (std::vector<float>{100000, 0}));
    // A single scale number is stored as a pair, one for each axis, but it was one number in the
    // file and is logged once.
    EXPECT_EQ(tl->getTracks()[1].keys[0].numbers, (std::vector<float>{1000, 1000}));
    EXPECT_EQ(tl->getTracks()[2].keys[0].numbers, (std::vector<float>{36000}));
    EXPECT_EQ(tl->getTracks()[3].keys[0].numbers, (std::vector<float>{255}));
    EXPECT_EQ(logs.lines().size(), 4u);
  }
  {
    // Many bad numbers: eight lines, then one that counts the rest.
    std::string children;
    // Twenty children with two bad coordinates each make 40 bad numbers; eight are told one by
    // one, which leaves 32 for the closing line.
    for (int i = 0; i < 20; ++i) children += std::string(i ? ", " : "") + R"({"position": [1e300, 1e300]})";
    LogCapture logs;
    ASSERT_NE(SceneReader::createNodeFromString(doc(R"({"children": [)" + children + "]}"), "t"), nullptr);
    ASSERT_EQ(logs.lines().size(), 9u);
    EXPECT_NE(logs.lines()[8].find("32 more numbers out of range"), std::string::npos) << logs.lines()[8];
  }
  LogCapture logs;
  // A size of 65536 by 0 sits exactly on both limits, so this also checks that the limits
  // themselves count as within range.
  ASSERT_NE(SceneReader::createNodeFromString(
                doc(R"({"position": [-99999, 1172], "scale": [0.4, -2], "size": [65536, 0], "rotation": 360})"), "t"),
            nullptr);
  EXPECT_TRUE(logs.lines().empty()) << "numbers within range say nothing";
}

TEST_F(SceneReaderTest, TimelinePlaysLoopedAndOnceOnTheSimulatedClock) {
  const std::string json = doc(R"({"children": [{"name": "kaishi"}]})",
                               R"(, "timeline": {"fps": 60, "frames": 120, "tracks": [
        {"node": "kaishi", "property": "scale", "keys": [[0, [1, 1]], [60, [1.5, 2]], [120, [1, 1]]]},
        {"node": "kaishi", "property": "visible", "keys": [[0, true], [90, false]]},
        {"property": "opacity", "keys": [[0, 255], [120, 0]]}]})");
  // Each pass builds its own nodes and timeline from the same text, so nothing left over from the
  // single pass can affect the looped one.
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looped" : "once");
    Node* root = SceneReader::createNodeFromString(json, "t");
    Timeline* tl = SceneReader::createTimelineFromString(json, "t");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(tl, nullptr);
    Node* k = root->getChildByName("kaishi");
    scene->addChild(root);
    tl->setTag(1101);
    // The start frame and loop flag are set before the timeline is handed to the node as an
    // action.
    tl->gotoFrameAndPlay(0, loop);
    root->runAction(tl);
    Director::getInstance()->advance(0.5);  // frame 30
    // Frame 30 is halfway between the keys at 0 and 60: x goes from 1 to 1.5 and gives 1.25, y
    // goes from 1 to 2 and gives 1.5.
    EXPECT_NEAR(k->getScaleX(), 1.25f, 1e-4);
    EXPECT_NEAR(k->getScaleY(), 1.5f, 1e-4);
    EXPECT_TRUE(k->isVisible());
    Director::getInstance()->advance(1.0);  // frame 90
    EXPECT_FALSE(k->isVisible());
    // Frame 90 of 120 leaves a quarter of 255, which is 63.75; the tolerance allows for rounding
    // to a whole number. This track names no node, so it acts on the root that runs the timeline.
    EXPECT_NEAR(root->getOpacity(), 64, 1);
    Director::getInstance()->advance(1.0);  // frame 150: looped -> 30, once -> held at 120
    if (loop) {
      EXPECT_NEAR(k->getScaleX(), 1.25f, 1e-4);
      EXPECT_TRUE(k->isVisible());
      EXPECT_EQ(root->getActionByTag(1101), tl);
    } else {
      EXPECT_EQ(k->getScaleX(), 1.0f);
      EXPECT_EQ(root->getOpacity(), 0);
      EXPECT_FALSE(k->isVisible());
      // The finished timeline is gone from the node, but the values of its last frame stay in
      // place.
      EXPECT_EQ(root->getActionByTag(1101), nullptr) << "a single pass ends";
    }
    root->removeFromParent();
  }
}

// However short its length, a looping timeline wraps in one step and lands
// where whole loops would have taken it.
TEST_F(SceneReaderTest, ALoopWrapsInOneStepWhateverItsLength) {
  // The track turns 10 degrees per frame over ten frames, so the rotation shows the frame
  // directly. At 10 fps a loop lasts one second, and a step of 1.25 s ends at frame 2.5, which is
  // 25 degrees. No node is named, so the track acts on whichever node runs it.
  TimelineTrack rot;
  rot.property = TimelineTrack::Property::Rotation;
  TimelineKey first, last;
  first.numbers = {0};
  last.frame = 10;
  last.numbers = {100};
  rot.keys = {first, last};
  Node* n = Node::create();
  scene->addChild(n);
  struct Case {
    double fps;
    double dt;
    float rotation;
  } cases[] = {
      {10, 1.25, 25},           // one loop and a quarter
      {10, 1000.5, 50},         // a thousand loops in one step
      {1e300, 1.0 / 60, 0},     // a length far below the epsilon: held at frame 0
      {1e7, 1.0 / 60, 0},       // ten frames within two epsilons
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fps " + std::to_string(c.fps) + ", step " + std::to_string(c.dt));
    Timeline* tl = Timeline::create(c.fps, 10, {rot});
    tl->gotoFrameAndPlay(0, true);
    n->runAction(tl);
    // The whole time goes in as a single step, so the timeline has to work out the wrap by itself.
    // At 1e7 fps the loop lasts a microsecond and a sixtieth of a second spans thousands of loops.
    Director::getInstance()->step(c.dt);
    EXPECT_NEAR(n->getRotation(), c.rotation, 1e-3);
    EXPECT_FALSE(tl->isDone());
    // A looping timeline never finishes on its own; left running, it would go on setting the same
    // rotation during the next case.
    n->stopAllActions();
  }
}

#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/TextureCache.h"

namespace {
// The content pack's generated test images live under KVT_ASSET_DIR.
class SceneKindsTest : public SceneReaderTest {
 protected:
  // The base set-up runs first, since it creates dir and the scene. The resource root then moves
  // to the content pack, and dir is added as a search path so that files from write() are still
  // found. Textures resolve through the same FileUtils lookup.
  void SetUp() override {
    SceneReaderTest::SetUp();
    FileUtils::getInstance().setResourceRoot(KVT_ASSET_DIR);
    FileUtils::getInstance().addSearchPath(dir.string());
    TextureCache::getInstance().setPathResolver(
        [](const std::string& n) { return FileUtils::getInstance().fullPathForFilename(n); });
  }
};
}  // namespace

TEST_F(SceneKindsTest, KindsAndTheirDefaults) {
  Node* root = SceneReader::createNodeFromString(doc(R"({"children": [
      {"type": "Sprite", "name": "s"},
      {"type": "Sprite", "name": "img", "image": "test/red.png", "size": [99, 99], "flipX": true},
      {"type": "Sprite", "name": "lost", "image": "test/none.png", "size": [40, 30]},
      {"type": "Text", "name": "t"},
      {"type": "Text", "name": "info", "text": "寿司 sushi", "fontSize": 30, "width": 200, "hAlign": "center",
       "textColor": [10, 20, 30]},
      {"type": "BitmapLabel", "name": "num", "text": "120", "font": "fnt/num.fnt"},
      {"type": "LoadingBar", "name": "bar", "image": "test/green.png", "percent": 102.5, "direction": "right"},
      {"type": "LoadingBar", "name": "plain"}]})"),
                                                  "t");
  ASSERT_NE(root, nullptr);
  auto* s = dynamic_cast<Sprite*>(root->getChildByName("s"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->getTexture(), nullptr);
  auto* img = dynamic_cast<Sprite*>(root->getChildByName("img"));
  ASSERT_NE(img, nullptr);
  // The image is 32 x 32, so the file's size of 99 x 99 is ignored. The sprite named "lost" shows
  // the exception: without an image it takes the size from the file.
  EXPECT_EQ(img->getContentSize(), Size(32, 32)) << "a sprite's size is its image's";
  EXPECT_TRUE(img->isFlippedX());
  auto* lost = dynamic_cast<Sprite*>(root->getChildByName("lost"));
  ASSERT_NE(lost, nullptr) << "a lost image keeps the node";
  EXPECT_EQ(lost->getContentSize(), Size(40, 30));
  auto* t = dynamic_cast<Label*>(root->getChildByName("t"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getString(), "");
  EXPECT_EQ(t->getSystemFontSize(), 24.0f);
  EXPECT_EQ(t->getKind(), Label::Kind::SystemFont);
  auto* info = dynamic_cast<Label*>(root->getChildByName("info"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->getString(), "寿司 sushi");
  EXPECT_EQ(info->getDimensions().width, 200.0f);
  EXPECT_EQ(info->getHorizontalAlignment(), TextHAlignment::CENTER);
  // The file gives three numbers, and the missing alpha becomes 255.
  EXPECT_EQ(info->getTextColor(), (Color4B{10, 20, 30, 255}));
  auto* num = dynamic_cast<Label*>(root->getChildByName("num"));
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->getKind(), Label::Kind::BMFont);
  EXPECT_EQ(num->getString(), "120");
  EXPECT_EQ(num->getBMFontFilePath(), "fnt/num.fnt");
  auto* bar = dynamic_cast<LoadingBar*>(root->getChildByName("bar"));
  ASSERT_NE(bar, nullptr);
  // A percentage above 100 is kept as written, not cut to 100.
  EXPECT_FLOAT_EQ(bar->getPercent(), 102.5f);
  EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
  auto* plain = dynamic_cast<LoadingBar*>(root->getChildByName("plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getPercent(), 0.0f);
  EXPECT_EQ(plain->getDirection(), LoadingBar::Direction::LEFT);
}

TEST_F(SceneKindsTest, FrameImageKeysSwapASpritesImage) {
  const std::string json = doc(R"({"children": [{"type": "Sprite", "name": "ren", "image": "test/red.png"}]})",
                               R"(, "timeline": {"frames": 20, "tracks": [{"node": "ren", "property": "image",
        "keys": [[0, "test/red.png"], [10, "test/wide.png"]]}]})");
  Node* root = SceneReader::createNodeFromString(json, "t");
  Timeline* tl = SceneReader::createTimelineFromString(json, "t");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(tl, nullptr);
  scene->addChild(root);
  tl->gotoFrameAndPlay(0, false);
  root->runAction(tl);
  auto* ren = dynamic_cast<Sprite*>(root->getChildByName("ren"));
  // Taken before the clock moves, while the sprite still shows its first image; the two test
  // images must differ in size for this check to work.
  const Size first = ren->getContentSize();
  // The timeline gives no fps, so the default has to be at least 40 for a quarter of a second to
  // reach the key at frame 10.
  Director::getInstance()->advance(0.25);
  EXPECT_NE(ren->getContentSize(), first);
}

TEST_F(SceneKindsTest, ParticlesFromAPropertyList) {
  write("fire.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>20</integer>
  <key>duration</key><real>0.5</real>
  <key>particleLifespan</key><real>1.0</real>
  <key>speed</key><real>50</real>
  <key>gravityy</key><real>-10</real>
  <key>startParticleSize</key><real>8</real>
</dict></plist>)");
  Node* root = SceneReader::createNodeFromString(
      doc(R"({"children": [{"type": "Particle", "name": "par_tangguo", "file": "fire.plist", "position": [5, 5]}]})"),
      "t");
  ASSERT_NE(root, nullptr);
  auto* p = dynamic_cast<ParticleSystem*>(root->getChildByName("par_tangguo"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getConfig().maxParticles, 20);
  EXPECT_DOUBLE_EQ(p->getConfig().duration, 0.5);
  scene->addChild(root);
  Director::getInstance()->advance(0.4);
  EXPECT_GT(p->getParticleCount(), 0u);
  EXPECT_TRUE(p->isActive());
  // The system removes itself from its parent when it is finished, so p must not be used after the
  // last advance; the weak reference can be asked safely. The clock reads 0.4 s here, then 0.6 s,
  // just past the duration, then 1.6 s, past the death of the last particle.
  WeakRef<ParticleSystem> weak(p);
  Director::getInstance()->advance(0.2);
  EXPECT_FALSE(p->isActive()) << "a finite system stops emitting after its duration";
  Director::getInstance()->advance(1.0);  // the last particle (born by 0.5 s) dies by 1.5 s
  EXPECT_TRUE(weak.expired()) << "and leaves once its last particle dies";
  EXPECT_EQ(root->getChildByName("par_tangguo"), nullptr);

  LogCapture logs;
  EXPECT_EQ(SceneReader::createNodeFromString(doc(R"({"type": "Particle", "file": "none.plist"})"), "bad.csb"), nullptr);
  EXPECT_TRUE(logs.contains("none.plist"));
}

TEST_F(SceneKindsTest, AnEndlessSystemKeepsRunning) {
  // The duration keeps its default, which means emitting without end. Ten seconds are twenty
  // particle lifetimes, so particles must be replaced as they die while the count stays within
  // maxParticles.
  ParticleConfig c;
  c.maxParticles = 10;
  c.life = 0.5;
  ParticleSystem* p = ParticleSystem::createWithConfig(c);
  scene->addChild(p);
  Director::getInstance()->advance(10);
  EXPECT_TRUE(p->isActive());
  EXPECT_EQ(p->getParent(), scene);
  EXPECT_LE(p->getParticleCount(), 10u);
  EXPECT_GT(p->getParticleCount(), 0u);
}

// "size" is for plain nodes (and a sprite whose image is lost): the content
// kinds take their size from what they show, whatever the file says.
TEST_F(SceneKindsTest, ContentKindsIgnoreTheFilesSize) {
  write("dots.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>maxParticles</key><integer>5</integer></dict></plist>)");
  // Each string stops before its closing brace, so that the lambda below can add a size property
  // or nothing and then close the object itself.
  const char* kinds[] = {
      R"({"type": "Particle", "name": "n", "file": "dots.plist")",
      R"({"type": "Text", "name": "n", "text": "sushi")",
      R"({"type": "BitmapLabel", "name": "n", "text": "120", "font": "fnt/num.fnt")",
      R"({"type": "LoadingBar", "name": "n", "image": "test/green.png")",
      R"({"type": "Sprite", "name": "n", "image": "test/red.png")",
  };
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    // Loads the kind afresh and returns the size of its node. A failed load is recorded by the
    // EXPECT lines and gives (-1, -1), so the lambda never uses a null pointer.
    auto size = [&](const std::string& extra) {
      Node* root = SceneReader::createNodeFromString(doc(std::string(R"({"children": [)") + kind + extra + "}]}"), "t");
      EXPECT_NE(root, nullptr);
      Node* n = root ? root->getChildByName("n") : nullptr;
      EXPECT_NE(n, nullptr);
      return n ? n->getContentSize() : Size(-1, -1);
    };
    const Size own = size("");
    EXPECT_EQ(size(R"(, "size": [99, 77])"), own);
    // Rules out a kind whose own size happens to be 99 x 77, for which the comparison above would
    // prove nothing.
    EXPECT_NE(own, Size(99, 77));
  }
}
