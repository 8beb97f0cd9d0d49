#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/scene/Layer.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

class SceneReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kvt_scene_" + std::to_string(::getpid()));
    fs::create_directories(dir / "kvt_csb");
    FileUtils::getInstance().setResourceRoot(dir.string());
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    Director::getInstance()->end();
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  static std::string doc(const std::string& root, const std::string& extra = "") {
    return R"({"format": "kvt-scene/1", "root": )" + root + extra + "}";
  }
  fs::path dir;
  Scene* scene = nullptr;
};

}  // namespace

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture logs;
    EXPECT_EQ(SceneReader::createNodeFromString(c.json, "kvt_csb/bad.csb"), nullptr);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("kvt_csb/bad.csb"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find(c.expected), std::string::npos) << logs.lines()[0];
  }
  LogCapture logs;
  EXPECT_EQ(SceneReader::createNode("kvt_csb/missing.csb"), nullptr);
  EXPECT_TRUE(logs.contains("kvt_csb/missing.csb"));
  EXPECT_TRUE(logs.contains("not found"));
}

TEST_F(SceneReaderTest, TimelinePlaysLoopedAndOnceOnTheSimulatedClock) {
  const std::string json = doc(R"({"children": [{"name": "kaishi"}]})",
                               R"(, "timeline": {"fps": 60, "frames": 120, "tracks": [
        {"node": "kaishi", "property": "scale", "keys": [[0, [1, 1]], [60, [1.5, 2]], [120, [1, 1]]]},
        {"node": "kaishi", "property": "visible", "keys": [[0, true], [90, false]]},
        {"property": "opacity", "keys": [[0, 255], [120, 0]]}]})");
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looped" : "once");
    Node* root = SceneReader::createNodeFromString(json, "t");
    Timeline* tl = SceneReader::createTimelineFromString(json, "t");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(tl, nullptr);
    Node* k = root->getChildByName("kaishi");
    scene->addChild(root);
    tl->setTag(1101);
    tl->gotoFrameAndPlay(0, loop);
    root->runAction(tl);
    Director::getInstance()->advance(0.5);  // frame 30
    EXPECT_NEAR(k->getScaleX(), 1.25f, 1e-4);
    EXPECT_NEAR(k->getScaleY(), 1.5f, 1e-4);
    EXPECT_TRUE(k->isVisible());
    Director::getInstance()->advance(1.0);  // frame 90
    EXPECT_FALSE(k->isVisible());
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
      EXPECT_EQ(root->getActionByTag(1101), nullptr) << "a single pass ends";
    }
    root->removeFromParent();
  }
}
