// Customer service and rating: the rating counter of chapter-screen entries,
// the rating popup's buttons and pictures, the customer-service switch and
// the two title-screen buttons.
#include <gtest/gtest.h>

#include "kvt/io/Settings.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "platform/KeFuBtnView.h"
#include "platform/KeFuView.h"
#include "platform/LanguageManager.h"
#include "platform/PingFenManager.h"
#include "platform/PingFenView.h"
#include "platform/RateUsView.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/GameViews.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::popup;

namespace {

// The default is false, so a key that was never written and one stored as false look the same
// here.
bool stored(const char* key) { return Settings::getInstance().getBoolForKey(key, false); }

class Rating : public ::testing::Test {
 protected:
  // The has_pingfen flag is stored before the game boots, so the game starts as one that was rated
  // earlier. onCommon is the Java call that the rating tests count.
  void boot(bool rated = false) {
    if (rated) h.storeBool("has_pingfen", true);
    h.answerVoid("onCommon");
    ASSERT_TRUE(h.boot());
  }
  GameHarness h;
};

TEST_F(Rating, TheThirdEntryOpensThePromptAndRestartsTheCount) {
  boot();
  PingFenManager* m = PingFenManager::getInstance();
  std::vector<bool> opened;
  // The count goes 1, 2, then at 3 the prompt opens, true comes back and the count is 0 again, so
  // six entries open it at the third and the sixth.
  for (int i = 0; i < 6; ++i) opened.push_back(m->check_add_pingfen());
  EXPECT_EQ(opened, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(m->getChuXianLevel(), 0);
  EXPECT_NE(popup<PingFenView>(), nullptr);
}

TEST_F(Rating, OnceRatedNothingOpensButTheCountStillRestarts) {
  boot(true);
  PingFenManager* m = PingFenManager::getInstance();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->check_add_pingfen());
  EXPECT_EQ(m->getChuXianLevel(), 0);
  EXPECT_EQ(popup<PingFenView>(), nullptr);
}

struct Button {
  const char* name;
  bool rates;
};
// GoogleTest finds this by the argument type and prints the button's name; without it a failing
// case would show the raw bytes of the struct.
void PrintTo(const Button& b, std::ostream* os) { *os << b.name; }

class RatingButtons : public Rating, public ::testing::WithParamInterface<Button> {};

TEST_P(RatingButtons, CloseThePromptAndOnlyQuerenStoresAndAsksJava) {
  boot();
  UiLayer::getInstance()->addSUINode(PingFenView::create());
  h.advance(0.6);
  PingFenView* p = popup<PingFenView>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(h.tap(GameHarness::find(p->getUINode(), std::string("bg/") + GetParam().name)));
  // Checked right after the tap, before time moves on: the Java call and the stored flag do not
  // wait for the prompt to go, which has 0.6 s to do so.
  EXPECT_EQ(h.callCount("onCommon"), GetParam().rates ? 1u : 0u);
  EXPECT_EQ(stored("has_pingfen"), GetParam().rates);
  h.advance(0.6);
  EXPECT_EQ(popup<PingFenView>(), nullptr);
}

// The last argument names each case after its button, so one can be run by name. Such names may
// hold only letters, digits and underscores, and must differ.
INSTANTIATE_TEST_SUITE_P(Buttons, RatingButtons,
                         ::testing::Values(Button{"queren", true}, Button{"quxiao", false}, Button{"close", false}),
                         [](const ::testing::TestParamInfo<Button>& i) { return std::string(i.param.name); });

TEST_F(Rating, PicturesFollowTheLanguage) {
  boot();
  struct Case {
    LANGUAGE_TYPE language;
    const char* prompt;  // the prompt's title picture
    const char* button;  // the rating button's picture
  } cases[] = {
      {LANGUAGE_ZHONGWEN, "pingfen_res/w_zhongwen_1.png", "rateus/pingjia_zhongwen.png"},
      {LANGUAGE_YINGYU, "pingfen_res/w_yingwen_1.png", "rateus/pingjia_yingwen.png"},
      {LANGUAGE_ALABOYU, "pingfen_res/w_yingwen_1.png", "rateus/rateus_btn.png"},
  };
  for (const Case& c : cases) {
    // The language is set before the views are created, and each round makes new ones. Arabic
    // takes the English pictures in the prompt but has a different one for the rating button.
    LanguageManager::getInstance()->setCurrentLanguage(c.language);
    PingFenView* p = PingFenView::create();
    EXPECT_EQ(static_cast<Sprite*>(GameHarness::find(p->getUINode(), "bg/biaoti"))->getResourceName(), c.prompt);
    EXPECT_EQ(static_cast<Sprite*>(GameHarness::find(p->getUINode(), "bg/queren"))->getResourceName(),
              c.language == LANGUAGE_ZHONGWEN ? "pingfen_res/w_zhongwen_3.png" : "pingfen_res/w_yingwen_3.png");
    RateUsView* r = RateUsView::create();
    EXPECT_EQ(static_cast<Sprite*>(r->getUINode()->getChildByName("common"))->getResourceName(), c.button);
  }
}

TEST_F(Rating, TheRatingButtonAsksForTheStorePage) {
  boot();
  RateUsView* r = RateUsView::create();
  GameHarness::scene()->addChild(r);
  ASSERT_TRUE(h.tap(r->getUINode()->getChildByName("common")));
  EXPECT_EQ(h.callCount("onCommon"), 1u);
}

TEST_F(Rating, TheServiceSwitchStoresTheOppositeAndSwapsAtTouchDown) {
  boot();
  KeFuBtnView* b = KeFuBtnView::create();
  GameHarness::scene()->addChild(b);
  ASSERT_TRUE(h.tap(b->getUINode()->getChildByName("kefu")));
  h.advance(0.6);
  KeFuView* k = popup<KeFuView>();
  ASSERT_NE(k, nullptr);
  // Nothing is stored yet, which reads as false, and the agree button shows. The stored value then
  // goes false, true, false, and the visible button changes with it.
  Node* agree = k->getUINode()->getChildByName("btn_agree");
  Node* disagree = k->getUINode()->getChildByName("btn_disagree");
  EXPECT_TRUE(agree->isVisible());
  EXPECT_FALSE(disagree->isVisible());
  // Only touchDown has happened when the next three checks run, so the store and the swap cannot
  // depend on lifting the finger.
  h.touchDown(1, GameHarness::windowPosition(agree));
  EXPECT_TRUE(stored("isAuthority"));
  EXPECT_FALSE(agree->isVisible());
  EXPECT_TRUE(disagree->isVisible());
  h.touchUp(1, GameHarness::windowPosition(agree));
  ASSERT_TRUE(h.tap(disagree));
  EXPECT_FALSE(stored("isAuthority"));
  EXPECT_TRUE(agree->isVisible());
  ASSERT_TRUE(h.tap(k->getUINode()->getChildByName("close")));
  h.advance(0.6);
  EXPECT_EQ(popup<KeFuView>(), nullptr);
}

}  // namespace
