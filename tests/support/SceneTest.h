#pragma once
// A running scene with one node in it, torn down after each test: the usual
// ground for engine tests that need frames.
#include <gtest/gtest.h>

#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

namespace kvt_test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = kvt::Scene::create();
    kvt::Director::getInstance()->runWithScene(scene);
    node = kvt::Node::create();
    scene->addChild(node);
  }
  void TearDown() override { kvt::Director::getInstance()->end(); }
  static void advance(double seconds) { kvt::Director::getInstance()->advance(seconds); }

  kvt::Scene* scene = nullptr;
  kvt::Node* node = nullptr;
};

}  // namespace kvt_test
