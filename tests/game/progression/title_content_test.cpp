// The title screen's content: the children its code and the language and
// policy widgets look up, its timeline, pictures and particle files, and a
// layout in which nothing a player taps or reads lies on something else.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"
#include "platform/LanguagePaoPaoView.h"
#include "platform/StepEndView.h"
#include "platform/YinSiZhengCeShuPingView.h"
#include "progression/HomeView.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Takes the node's own content size into world coordinates, so nodes under different parents can
// be compared. Children that reach beyond that size are not counted.
Rect worldBox(Node* n) {
  const Size s = n->getContentSize();
  return n->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

class TitleContent : public ::testing::Test {
 protected:
  // The flag has to be in the store before boot() reads it.
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    ASSERT_TRUE(h.boot());
  }
  GameHarness h;
};

TEST_F(TitleContent, TheNamedChildrenAreThere) {
  // A path with a slash is looked up level by level, so "ren/yanpi" must be a child of "ren" and
  // not just exist somewhere in the file.
  const std::map<std::string, std::vector<std::string>> files = {
      {HomeView::kBgFile, {"bj"}},
      {HomeView::kFile, {"title", "start", "ren", "ren/yanpi"}},
  };
  for (const auto& [file, paths] : files) {
    // Has to exist before the file is loaded to catch what the loader logs. A scene that loads but
    // logs a complaint fails as well.
    LogCapture logs;
    RefPtr<Node> root(SceneReader::createNode(file));
    ASSERT_NE(root.get(), nullptr) << file;
    EXPECT_TRUE(logs.lines().empty()) << file;
    for (const std::string& p : paths) EXPECT_NE(GameHarness::find(root.get(), p), nullptr) << file << ": " << p;
  }
  RefPtr<Node> bg(SceneReader::createNode(HomeView::kBgFile));
  // Being there is not enough: "bj" and, below, "title" must be Sprites, not plain nodes.
  EXPECT_NE(dynamic_cast<Sprite*>(bg->getChildByName("bj")), nullptr);
  RefPtr<Node> title(SceneReader::createNode(HomeView::kFile));
  EXPECT_NE(dynamic_cast<Sprite*>(title->getChildByName("title")), nullptr);

  // One picture per language in the bubble; the picker offers the device's
  // language (0) and each of the thirteen once.
  RefPtr<Node> bubble(SceneReader::createNode(LanguagePaoPaoView::kFile));
  Node* paopao = bubble->getChildByName(LanguagePaoPaoView::kGroup);
  ASSERT_NE(paopao, nullptr);
  for (int tag = 1; tag <= 13; ++tag) EXPECT_NE(paopao->getChildByTag(tag), nullptr) << tag;
  RefPtr<Node> picker(SceneReader::createNode("language/language.csb"));
  EXPECT_NE(picker->getChildByName("close"), nullptr);
  // A multiset keeps repeated tags, so two entries with the same tag show up as a count of 2 where
  // a set would hide them. The entries share one name, and only the tag tells them apart.
  std::multiset<int> tags;
  for (Node* c : picker->getChildren())
    if (c->getName() == "language") tags.insert(c->getTag());
  EXPECT_EQ(tags.size(), 14u);
  for (int tag = 0; tag <= 13; ++tag) EXPECT_EQ(tags.count(tag), 1u) << tag;
}

TEST_F(TitleContent, TheEntranceTimelineBringsTheTitleInAndEnds) {
  RefPtr<Timeline> t(SceneReader::createTimeline(HomeView::kFile));
  ASSERT_NE(t.get(), nullptr);
  // Short enough to be over before the title's idle swing starts.
  EXPECT_LE(t->getDuration() / t->getFps(), HomeView::kIdleDelay);
  bool shows = false;
  // Looks for a track that switches the visibility of "title"; without one the timeline could not
  // make the title appear.
  for (const TimelineTrack& track : t->getTracks())
    shows = shows || (track.node == "title" && track.property == TimelineTrack::Property::Visible);
  EXPECT_TRUE(shows);
}

TEST_F(TitleContent, PicturesAndParticlesResolve) {
  std::vector<std::string> images = {HomeView::kEnglishTitle, HomeView::kAgeBadge, HomeView::kNoticeBadge,
                                     HomeView::kEnglishNoticeBadge, HomeView::getBackground(1, 1)};
  // Level 1 is tried for chapter 1 only, in the list above. This adds levels 2 and 3 for five
  // chapters, ten more pictures, which makes fifteen in total.
  for (int chapter = 1; chapter <= 5; ++chapter)
    for (int level = 2; level <= 3; ++level) images.push_back(HomeView::getBackground(chapter, level));
  for (const std::string& image : images) {
    LogCapture logs;
    RefPtr<Sprite> s(Sprite::create(image));
    EXPECT_NE(s.get(), nullptr) << image;
    EXPECT_TRUE(logs.lines().empty()) << image;
  }
  std::vector<std::string> particles = {HomeView::kStartParticle};
  for (const char* f : StepEndView::kParticles) particles.push_back(f);
  for (const std::string& file : particles) {
    LogCapture logs;
    RefPtr<ParticleSystem> p(ParticleSystem::create(file));
    // ASSERT, because the particle system is dereferenced just below.
    ASSERT_NE(p.get(), nullptr) << file;
    EXPECT_TRUE(logs.lines().empty()) << file;
    EXPECT_GT(p->getConfig().duration, 0) << file << " must end and remove itself";
  }
}

// On the 720 x 1280 window: everything inside it, and the start button, the
// title, both badges, the policy button and the language bubble clear of
// each other.
TEST_F(TitleContent, OnTheWindowNothingTappableOrReadableOverlaps) {
  ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
  auto* view = dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode());
  ASSERT_NE(view, nullptr);
  h.advance(2.5);  // the title has come in
  std::vector<std::pair<std::string, Node*>> parts = {
      {"title", GameHarness::find(view->getUINode(), "title")},
      {"start", GameHarness::find(view->getUINode(), "start")},
      {"fcm", view->getChildByName(HomeView::kNoticeName)},
  };
  // The remaining parts have no fixed path from the view: the age badge is recognised by its
  // picture, and the two widgets by their type.
  for (Node* c : view->getChildren()) {
    if (auto* s = dynamic_cast<Sprite*>(c); s && s->getResourceName() == HomeView::kAgeBadge)
      parts.emplace_back("age badge", c);
    BaseView* widget = dynamic_cast<YinSiZhengCeShuPingView*>(c);
    const char* group = YinSiZhengCeShuPingView::kGroup;
    if (!widget) {
      widget = dynamic_cast<LanguagePaoPaoView*>(c);
      group = LanguagePaoPaoView::kGroup;
    }
    if (!widget) continue;
    // The bubble holds one picture per language, so only visible children count; the hidden ones
    // would be reported as overlapping.
    for (Node* k : GameHarness::find(widget->getUINode(), group)->getChildren())
      if (k->isVisible()) parts.emplace_back(group, k);
  }
  // Three fixed parts, the age badge and two visible widget children. Without this count a part
  // that was not found would drop out of the comparison, and the test would pass without it.
  ASSERT_EQ(parts.size(), 6u);
  const Rect window(0, 0, 720, 1280);
  for (size_t i = 0; i < parts.size(); ++i) {
    ASSERT_NE(parts[i].second, nullptr) << parts[i].first;
    const Rect a = worldBox(parts[i].second);
    // Two opposite corners are enough, since a box with both of them inside the window lies inside
    // it completely.
    EXPECT_TRUE(window.containsPoint(Vec2(a.getMinX(), a.getMinY())) &&
                window.containsPoint(Vec2(a.getMaxX(), a.getMaxY())))
        << parts[i].first;
    // Starting below i compares each pair once and no part with itself: six parts make fifteen
    // pairs.
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(a.intersectsRect(worldBox(parts[j].second))) << parts[i].first << " / " << parts[j].first;
  }
}

}  // namespace
