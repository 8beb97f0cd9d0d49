// The title screen's small publisher widgets of this area: the privacy-policy
// buttons (the child shown by language, the page asked on a tap), the
// language bubble (the current language's picture, opening the picker) and
// the language picker (a choice saved and told to Java, the title rebuilt).
#include <gtest/gtest.h>

#include <string>

#include "kvt/audio/AudioEngine.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "platform/LanguageManager.h"
#include "platform/LanguagePaoPaoView.h"
#include "platform/LanguageView.h"
#include "platform/LoadingView.h"
#include "platform/YinSiZhengCeHengPingView.h"
#include "platform/YinSiZhengCeShuPingView.h"
#include "progression/HomeView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Boots the game in a chosen language, adds the widgets to the running screen and checks which
// child they show and what a tap on it leads to. A tap's effects are read from the outside: the
// click sound in the audio engine's record, the calls that reached Java, the saved setting and the
// nodes on the layers. The picker tests go further and follow a choice through the curtain to the
// rebuilt title. The sound count is a running total, so a tap that does nothing shows as an
// unchanged number.
size_t clicks() {
  size_t n = 0;
  for (const EffectRecord& e : AudioEngine::getInstance().getEffects()) n += e.file == "doudou.mp3";
  return n;
}

// The children of `group` under the view's UI node that show.
std::vector<int> shownTags(BaseView* view, const char* group) {
  std::vector<int> tags;
  Node* g = GameHarness::find(view->getUINode(), group);
  // A missing group gives the same empty list as a group whose children are all hidden, so an
  // empty result alone does not prove that the group exists.
  if (g)
    for (Node* c : g->getChildren())
      if (c->isVisible()) tags.push_back(c->getTag());
  return tags;
}

// Returns the first visible child in child order, or null when the group is missing or fully
// hidden.
Node* shownChild(BaseView* view, const char* group) {
  Node* g = GameHarness::find(view->getUINode(), group);
  if (g)
    for (Node* c : g->getChildren())
      if (c->isVisible()) return c;
  return nullptr;
}

class Widgets : public ::testing::Test {
 protected:
  // Settings and Java answers must be in place before the game boots, since booting already loads
  // the language and tells Java about it. The calls made on the way are then cleared, so tests
  // count from zero. A language of 0 stores nothing, which leaves the game to ask Java and get 11.
  void boot(int language) {
    h.storeBool("yinsi_agree", true);
    if (language) h.storeInt("language", language);
    for (const char* m : {"onYinSiZhengCe", "ChangeLanguage_cn", "ChangeLanguage_en"}) h.answerVoid(m);
    h.answerString("getLanguage", "11");
    ASSERT_TRUE(h.boot());
    h.java().clearCalls();
  }
  // Added to the running screen, as the title screen adds them.
  template <class T>
  T* add() {
    T* v = T::create();
    MainLayer::getInstance()->addChild(v);
    return v;
  }
  GameHarness h;
};

// The parameter serves twice: as the saved language number and as the tag of the child expected to
// show.
class PolicyByLanguage : public Widgets, public ::testing::WithParamInterface<int> {};

TEST_P(PolicyByLanguage, ShowsTheChildTaggedWithTheLanguage) {
  boot(GetParam());
  auto* portrait = add<YinSiZhengCeShuPingView>();
  EXPECT_EQ(shownTags(portrait, YinSiZhengCeShuPingView::kGroup), std::vector<int>{GetParam()});
  // The landscape button shows its first child whatever the language.
  auto* landscape = add<YinSiZhengCeHengPingView>();
  EXPECT_EQ(shownTags(landscape, YinSiZhengCeShuPingView::kGroup), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Languages, PolicyByLanguage, ::testing::Values(1, 2, 5, 13));

TEST_F(Widgets, ThePolicyButtonSitsAtTheBottomCentreScaledToTheWidth) {
  boot(2);
  auto* v = add<YinSiZhengCeShuPingView>();
  Node* ui = v->getUINode();
  ASSERT_NE(ui, nullptr);
  EXPECT_FLOAT_EQ(ui->getScaleX(), 720.0f / 680);
  EXPECT_EQ(ui->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(ui->getPosition(), Vec2(360, 0));
  auto* landscape = add<YinSiZhengCeHengPingView>();
  // The smaller ratio wins: 720 / 680 is about 1.06 and 1280 / 1024 is 1.25, so the width decides
  // here.
  EXPECT_FLOAT_EQ(landscape->getUINode()->getScaleX(), std::min(720.0f / 680, 1280.0f / 1024));
  EXPECT_EQ(landscape->getUINode()->getAnchorPoint(), Vec2(1, 0));
}

TEST_F(Widgets, APolicyTapLiftedOnTheButtonOpensThePolicyPage) {
  boot(2);
  auto* v = add<YinSiZhengCeShuPingView>();
  Node* button = shownChild(v, YinSiZhengCeShuPingView::kGroup);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(h.tap(button));
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(h.callCount("onYinSiZhengCe"), 1u);

  // Lifted elsewhere: nothing.
  h.touchDown(1, GameHarness::windowPosition(button));
  // The press began on the button, but the lift lands in mid-window, far above the bottom edge
  // where the button sits. The counts checked below must therefore stay at one.
  h.touchUp(1, Vec2(360, 640));
  // A hidden language's button cannot be hit.
  Node* hidden = GameHarness::find(v->getUINode(), YinSiZhengCeShuPingView::kGroup)->getChildByTag(1);
  ASSERT_FALSE(hidden->isVisible());
  v->setClickNode(nullptr);
  // Asked with the hidden button's own position, so a miss by distance cannot be the reason for
  // the false answer.
  EXPECT_FALSE(BaseView::getIsClickNode(hidden, GameHarness::windowPosition(hidden)));
  EXPECT_EQ(h.callCount("onYinSiZhengCe"), 1u);
  EXPECT_EQ(clicks(), 1u);
}

TEST_F(Widgets, TheBubbleShowsTheCurrentLanguageAndOpensThePicker) {
  boot(5);
  auto* bubble = add<LanguagePaoPaoView>();
  EXPECT_EQ(shownTags(bubble, LanguagePaoPaoView::kGroup), std::vector<int>{5});
  EXPECT_FLOAT_EQ(bubble->getUINode()->getScaleX(), std::min(720.0f / 680, 1280.0f / 1024));
  ASSERT_TRUE(h.tap(shownChild(bubble, LanguagePaoPaoView::kGroup)));
  EXPECT_EQ(clicks(), 1u);
  ASSERT_EQ(UiLayer::getInstance()->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<LanguageView*>(UiLayer::getInstance()->getChildren()[0]), nullptr);
}

TEST_F(Widgets, ABubbleWithoutTheLanguagesPictureShowsNothingAndTakesNoTouch) {
  boot(2);
  auto* bubble = add<LanguagePaoPaoView>();
  // Moves the picture for language 2 to tag 99, so that no child matches the current language any
  // more.
  for (Node* c : GameHarness::find(bubble->getUINode(), LanguagePaoPaoView::kGroup)->getChildren())
    if (c->getTag() == 2) c->setTag(99);
  // Run again by hand because the picture was already chosen under the old tags.
  bubble->addAction();
  EXPECT_TRUE(shownTags(bubble, LanguagePaoPaoView::kGroup).empty());
  // Taps the place of each picture, hidden ones included; neither a picker nor a click sound may
  // follow.
  for (Node* c : GameHarness::find(bubble->getUINode(), LanguagePaoPaoView::kGroup)->getChildren()) h.tap(c);
  EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_EQ(clicks(), 0u);
}

class Picker : public Widgets {
 protected:
  // The title is built first, so the picker lies over it as in the game, and a weak reference to
  // it is kept. The Java calls are cleared a second time to leave out those made while the scene
  // changed.
  void open(int language) {
    boot(language);
    ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
    title = MainLayer::getInstance()->getUINode();
    picker = LanguageView::create();
    UiLayer::getInstance()->addChild(picker);
    h.java().clearCalls();
  }
  // The choices share one name and differ by tag, so a lookup by name alone could not tell them
  // apart.
  Node* choice(int tag) {
    for (Node* c : picker->getUINode()->getChildren())
      if (c->getName() == LanguageView::kChoice && c->getTag() == tag) return c;
    return nullptr;
  }
  // A curtain on the effect layer is the sign that a scene switch with loading has begun.
  bool curtainUp() {
    for (Node* n : EffectLayer::getInstance()->getChildren())
      if (dynamic_cast<LoadingView*>(n)) return true;
    return false;
  }
  WeakRef<Node> title;
  LanguageView* picker = nullptr;
};

TEST_F(Picker, ChoosingALanguageSavesItTellsJavaAndRebuildsTheTitle) {
  open(2);
  // Fourteen choices: tag 0 asks the device, tags 1 to 13 are the languages themselves.
  for (int tag = 0; tag <= 13; ++tag) EXPECT_NE(choice(tag), nullptr) << tag;
  ASSERT_TRUE(h.tap(choice(1)));
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("language", 0), 1);
  EXPECT_EQ(h.callCount("ChangeLanguage_cn"), 1u);
  EXPECT_FALSE(LanguageManager::getInstance()->getTexts().empty());
  // The scene was HOME_SCENE before the tap too, so this cannot show a rebuild; the curtain and
  // the expired old title do.
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, HOME_SCENE);
  EXPECT_TRUE(curtainUp());
  // Long enough for the old title to be replaced under the curtain.
  h.advance(1.4);
  // A new title in the new language; the picker went with the old screen.
  auto* fresh = dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(title.expired());
  EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
  // The bubble is a direct child of the new title, so its picture shows which language that title
  // was built with.
  auto* bubble = [&]() -> LanguagePaoPaoView* {
    for (Node* c : fresh->getChildren())
      if (auto* b = dynamic_cast<LanguagePaoPaoView*>(c)) return b;
    return nullptr;
  }();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(shownTags(bubble, LanguagePaoPaoView::kGroup), std::vector<int>{1});
}

TEST_F(Picker, TheDeviceChoiceAsksJavaForTheLanguage) {
  open(2);
  ASSERT_TRUE(h.tap(choice(0)));
  EXPECT_EQ(h.callCount("getLanguage"), 1u);
  EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_RIYU);  // Java answers 11
  // The saved value was 2, so reading 11 proves that Java's answer was stored and not just used
  // for this run.
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("language", 0), 11);
  EXPECT_TRUE(curtainUp());
}

TEST_F(Picker, CloseRemovesItAndEveryTouchIsTaken) {
  open(2);
  WeakRef<Node> p(picker);
  h.tap(Vec2(2, 2));  // outside every button: taken, nothing happens
  EXPECT_FALSE(p.expired());
  EXPECT_EQ(clicks(), 0u);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, HOME_SCENE);
  EXPECT_FALSE(curtainUp());
  ASSERT_TRUE(h.tap(picker->getUINode()->getChildByName(LanguageView::kClose)));
  // The popup's removal is checked one frame after the tap.
  h.frames(1);
  EXPECT_TRUE(p.expired());
  EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_YINGYU);
  // The log was emptied when the picker opened, so closing without a choice must tell Java
  // nothing.
  EXPECT_TRUE(h.java().calls().empty());
  EXPECT_FALSE(curtainUp());
}

}  // namespace
