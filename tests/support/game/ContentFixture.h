#pragma once
// The content pack as the game reads it, without booting the game: the design
// window size and the search paths AppDelegate sets, so scene files and
// pictures resolve the way they do at run time.
#include <gtest/gtest.h>

#include <string>

#include "kvt/base/Log.h"
#include "kvt/base/Ref.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "support/game/GameHarness.h"

namespace kvt_test {

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kvt::Director::getInstance()->setWindowSize(kvt::Size(680, 1210));
    kvt::FileUtils& f = kvt::FileUtils::getInstance();
    f.setResourceRoot(KVT_ASSET_DIR);
    for (const char* p : {"common", "sound", "particle"}) f.addSearchPath(p);
  }

 public:
  // The file's root node; any log line while reading it fails the test (the
  // first one is shown).
  static kvt::RefPtr<kvt::Node> load(const std::string& file) {
    kvt::LogCapture logs;
    kvt::RefPtr<kvt::Node> root(kvt::SceneReader::createNode(file));
    EXPECT_TRUE(logs.lines().empty()) << file << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    return root;
  }
  // Direct-child names, then an optional "#<tag>" for the child with that
  // tag: "a/b#3" is the child tagged 3 of a/b.
  static kvt::Node* findTagged(kvt::Node* root, const std::string& path) {
    const size_t hash = path.find('#');
    kvt::Node* n = GameHarness::find(root, path.substr(0, hash));
    if (n && hash != std::string::npos) n = n->getChildByTag(std::stoi(path.substr(hash + 1)));
    return n;
  }
};

// A child the code looks up, and the kind it casts it to.
enum class Kind { Any, Sprite, Label, Bar };

struct Lookup {
  std::string path;
  Kind kind = Kind::Any;
};

// Fails the test when the found node `n` is not of the lookup's kind.
inline void expectKind(kvt::Node* n, const Lookup& l) {
  if (l.kind == Kind::Sprite) EXPECT_NE(dynamic_cast<kvt::Sprite*>(n), nullptr) << l.path;
  if (l.kind == Kind::Label) EXPECT_NE(dynamic_cast<kvt::Label*>(n), nullptr) << l.path;
  if (l.kind == Kind::Bar) EXPECT_NE(dynamic_cast<kvt::LoadingBar*>(n), nullptr) << l.path;
}

}  // namespace kvt_test
