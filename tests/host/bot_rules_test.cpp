// The automatic player's rules on small node trees laid out as the game's
// screens are: what it reads (dishes, orders, tiers) and the gesture it
// makes (which drag, which tap, the back key), recorded from the event
// dispatcher as the game would receive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/ScreenRead.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

// These two prefixes end just before the tier, so kNori + "2.png" is the tier 2 picture. kWasabi
// is a complete path and has no tier.
const std::string kNori = "PNG/guanqia/zhangjie_1/shousi/haitaishousi_";
const std::string kVeg = "PNG/guanqia/zhangjie_1/shousi/shucaishousi_";
const std::string kWasabi = "PNG/guanqia/zhangjie_4/jiemojiang.png";

TEST(BotMenu, ReadsTheTierOfASushiPictureAndNothingElse) {
  // A sushi path splits into the family, which is everything up to the last underscore, and the
  // number after it: "haitaishousi_2.png" gives tier 2. The refused rows include a path with a
  // number that is no sushi, tangwan_1, and a sushi name with a letter where the number should be.
  struct Case {
    const char* image;
    bool sushi;
    const char* family;
    int tier;
  } cases[] = {
      {"PNG/guanqia/zhangjie_1/shousi/haitaishousi_2.png", true, "PNG/guanqia/zhangjie_1/shousi/haitaishousi_", 2},
      {"PNG/guanqia/zhangjie_3/shousi/yuzishousi_7.png", true, "PNG/guanqia/zhangjie_3/shousi/yuzishousi_", 7},
      {"PNG/guanqia/zhangjie_4/jiemojiang.png", false, "", 0},
      {"PNG/guanqia/zhangjie_4/tangwan_1.png", false, "", 0},
      {"PNG/guanqia/zhangjie_1/shousi/haitaishousi_x.png", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string family;
    int tier = 0;
    EXPECT_EQ(bot::sushiTier(c.image, family, tier), c.sushi) << c.image;
    // For a refused path the two output values are not looked at.
    if (!c.sushi) continue;
    EXPECT_EQ(family, c.family);
    EXPECT_EQ(tier, c.tier);
    // Putting the parts together again must give the same path, so the two functions are checked
    // as inverses.
    EXPECT_EQ(bot::sushiImage(family, tier), c.image);
  }
}

// A scene with the game's five layers and, on the main layer, a level
// screen: seats with plates, a counter of six slots, a bin and a wasabi
// bottle; or a popup on the popup layer.
class BotRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any picture is created, since the sprites load their files from here.
    FileUtils::getInstance().setResourceRoot(KVT_ASSET_DIR);
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The order counts: tests build the level on layers[0] and popups on layers[2].
    for (int i = 0; i < 5; ++i) {
      Node* layer = Node::create();
      scene->addChild(layer);
      layers.push_back(layer);
    }
    auto* l = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which is what makes its moves and its end arrive here too.
    // They are stored in order as 'd', 'm' and 'u' with their positions.
    l->onTouchBegan = [this](Touch* t, Event*) {
      touches.push_back({'d', t->getLocation()});
      return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) { touches.push_back({'m', t->getLocation()}); };
    l->onTouchEnded = [this](Touch* t, Event*) { touches.push_back({'u', t->getLocation()}); };
    // Asked before listeners with a higher number, so the recorder sees a gesture first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, -200);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event*) { backs += code == KeyCode::BACK ? 1 : 0; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
  }
  // The director is a singleton, so it is ended after each test and not carried over into the
  // next.
  void TearDown() override { Director::getInstance()->end(); }

  // Positions are relative to the parent, and the anchor is in the middle of a 60 by 60 node.
  // Tests therefore compare touches with bot::centre and not with the numbers passed in here.
  static Node* at(Node* parent, const std::string& name, float x, float y, int tag = -1) {
    Node* n = Node::create();
    n->setName(name);
    n->setTag(tag);
    n->setContentSize(Size(60, 60));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(x, y));
    parent->addChild(n);
    return n;
  }
  static Sprite* picture(Node* parent, const std::string& name, const std::string& file) {
    Sprite* s = Sprite::create(file);
    // A file that does not load is reported by name, and the helper returns null so that the test
    // can go on.
    EXPECT_NE(s, nullptr) << file;
    if (!s) return nullptr;
    s->setName(name);
    s->setPosition(Vec2(30, 30));
    parent->addChild(s);
    return s;
  }

  // Builds the screen without dishes or customers, which dish() and guest() add later. Seats,
  // plates and slots carry their number from 1 as tag, and those helpers find them by it.
  void level() {
    Node* view = Node::create();
    layers[0]->addChild(view);
    root = Node::create();
    view->addChild(root);
    Node* seats = at(root, "guke", 0, 0);
    plates = at(root, "panzi", 0, 0);
    for (int s = 1; s <= 3; ++s) {
      // Seats stand at x = 100, 300 and 500, each with its plate 200 units below.
      at(seats, "zuowei" + std::to_string(s), 100.0f + 200 * (s - 1), 900, s);
      at(plates, "pan" + std::to_string(s), 100.0f + 200 * (s - 1), 700, s);
    }
    counter = at(root, "cai", 0, 0);
    for (int i = 1; i <= 6; ++i) {
      Node* slot = at(counter, "ge" + std::to_string(i), 60.0f + 100 * (i - 1), 500, i);
      at(slot, "cai", 30, 30);
      // A slot at this opacity counts as empty. dish() sets it to 255 when it fills the slot.
      slot->setOpacity(bot::kBusy);
    }
    at(root, "lajitong", 650, 300);
    at(root, "jiemojiang", 100, 300);
  }
  // Puts a dish (and a sauce) on slot `i` (from 1).
  Node* dish(int i, const std::string& image, const std::string& sauce = "") {
    Node* slot = counter->getChildByTag(i);
    slot->setOpacity(255);
    // The holder inside the slot and the picture inside the holder are both named "cai", one level
    // apart.
    Node* d = slot->getChildByName("cai");
    picture(d, "cai", image);
    if (!sauce.empty()) picture(d, "jiang", sauce);
    return d;
  }
  // Seats a customer whose bubble lists these sushi (picture, sauce).
  void guest(int seat, const std::vector<std::pair<std::string, std::string>>& wants, bool soup = false,
             float patience = 100) {
    Node* s = root->getChildByName("guke")->getChildByTag(seat);
    Node* g = at(s, "", 0, 0);
    Node* bubble = at(g, "xuqiu", 0, 150);
    // The bubble and a node two levels further down share the name "xuqiu". The patience bar and
    // the wishes hang below the inner one.
    Node* inner = at(at(bubble, "", 0, 0), "xuqiu", 0, 0);
    LoadingBar* bar = LoadingBar::create();
    bar->setName("bar");
    bar->setPercent(patience);
    inner->addChild(bar);
    Node* sushi = at(inner, "shousi", 0, 0);
    int k = 1;
    for (const auto& [img, sauce] : wants) {
      Node* item = at(sushi, "shousi" + std::to_string(k), 0, 0, k);
      picture(item, "icon", img);
      // The sauce picture is created for every wish and hidden when no sauce is wanted. The bot
      // has to go by visibility, not by whether the node exists.
      Sprite* j = picture(item, "jiang", sauce.empty() ? kWasabi : sauce);
      if (j) j->setVisible(!sauce.empty());
      ++k;
    }
    Node* tang = at(inner, "tang", 0, 0);
    Node* bowl = at(tang, "tang1", 0, 0, 1);
    // The soup bowl works the same way: it is always in the tree and counts as a wish when
    // visible.
    bowl->setVisible(soup);
  }
  // Runs the bot until its first gesture is over.
  void play(int frames = 200) {
    // Each round moves the game on by a sixtieth of a second and then lets the bot look, so 90
    // frames are 1.5 seconds.
    for (int i = 0; i < frames; ++i) {
      Director::getInstance()->step(1.0 / 60);
      b.look();
    }
  }
  Vec2 first(char kind) const {
    for (const auto& [k, p] : touches)
      if (k == kind) return p;
    // No touch of this kind was recorded. The point lies off the screen, so it does not match a
    // target by accident.
    return Vec2(-1, -1);
  }
  Vec2 last(char kind) const {
    Vec2 out(-1, -1);
    for (const auto& [k, p] : touches)
      if (k == kind) out = p;
    return out;
  }
  static bool near(const Vec2& a, const Vec2& b) { return a.distance(b) < 2; }

  Scene* scene = nullptr;
  std::vector<Node*> layers;
  Node* root = nullptr;
  Node* plates = nullptr;
  Node* counter = nullptr;
  bot::Bot b;
  std::vector<std::pair<char, Vec2>> touches;
  int backs = 0;
};

TEST_F(BotRules, ReadsTheCounterAndTheOpenOrdersAsShown) {
  level();
  dish(1, kNori + "1.png");
  dish(2, kNori + "1.png", kWasabi);
  dish(3, kVeg + "1.png");
  counter->getChildByTag(4)->setOpacity(bot::kBusy);
  guest(2, {{kNori + "2.png", ""}, {kVeg + "1.png", kWasabi}}, true);
  const std::vector<bot::Dish> dishes = bot::counterDishes(layers[0]->getChildren()[0]);
  ASSERT_EQ(dishes.size(), 3u);
  EXPECT_EQ(dishes[1].sauce, kWasabi);
  // Six slots, three of them filled.
  EXPECT_EQ(bot::emptySlots(layers[0]->getChildren()[0]), 3);
  const std::vector<bot::Guest> guests = bot::seatedGuests(layers[0]->getChildren()[0]);
  ASSERT_EQ(guests.size(), 1u);
  EXPECT_EQ(guests[0].seat, 2);
  // Two sushi and the soup, which comes last with "soup" in place of a picture path.
  ASSERT_EQ(guests[0].wants.size(), 3u);
  EXPECT_EQ(guests[0].wants[1].sauce, kWasabi);
  EXPECT_EQ(guests[0].wants[2].image, "soup");
}

// One case per serving rule: the dishes on the counter, what the customer at
// seat 1 wants, and the drag the bot makes (from slot, onto a plate, a slot,
// the bin) or none.
TEST_F(BotRules, ServesMergesSaucesAndThrowsAwayInThatOrder) {
  // A slot in from and to counts from 1, in the order of the counter list.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> counter;  // slots 1..n
    std::vector<std::pair<std::string, std::string>> wants;
    std::string from;  // "slot N", "bottle" or "" for no gesture
    std::string to;    // "plate", "slot N", "bin"
  };
  // In the merging row the counter is full and tier 3 is wanted, but there are just tier 1 dishes.
  // The bot builds upwards: slot 1 joins slot 3, the next dish of its kind, since slot 2 holds
  // another sushi. The bin would also make room, so the row shows that merging wins.
  const std::vector<Case> cases = {
      {"the dish as ordered goes onto the plate", {{kVeg + "1.png", ""}, {kNori + "1.png", ""}},
       {{kNori + "1.png", ""}}, "slot 2", "plate"},
      {"two of the tier below merge", {{kVeg + "1.png", ""}, {kNori + "1.png", ""}, {kNori + "1.png", ""}},
       {{kNori + "2.png", ""}}, "slot 2", "slot 3"},
      {"a sauce wanted goes onto a plain dish", {{kNori + "1.png", ""}}, {{kNori + "1.png", kWasabi}}, "bottle",
       "slot 1"},
      {"a sauced dish is not served plain", {{kNori + "1.png", kWasabi}, {kNori + "1.png", ""}},
       {{kNori + "1.png", ""}}, "slot 2", "plate"},
      {"merging comes before throwing away",
       {{kNori + "1.png", ""}, {kVeg + "1.png", ""}, {kNori + "1.png", ""}, {kNori + "1.png", ""},
        {kNori + "1.png", ""}, {kNori + "1.png", ""}},
       {{kNori + "3.png", ""}}, "slot 1", "slot 3"},
      {"nothing helps and room is left: no gesture", {{kVeg + "1.png", ""}}, {{kNori + "2.png", ""}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Node* l : layers) l->removeAllChildren();
    touches.clear();
    // The cases share one fixture, so the tree, the recorded touches and the bot are all renewed.
    // A bot kept from the last case could still remember its earlier gesture.
    b = bot::Bot();
    level();
    for (size_t i = 0; i < c.counter.size(); ++i) dish(static_cast<int>(i) + 1, c.counter[i].first, c.counter[i].second);
    guest(1, c.wants);
    play(90);
    // Turns a name from the table into a point on the screen. For "slot 3" the first five
    // characters are skipped and the rest is read as the tag 3.
    auto where = [&](const std::string& name) -> Vec2 {
      if (name == "plate") return bot::centre(plates->getChildByTag(1));
      if (name == "bin") return bot::centre(root->getChildByName("lajitong"));
      if (name == "bottle") return bot::centre(root->getChildByName("jiemojiang"));
      return bot::centre(counter->getChildByTag(std::stoi(name.substr(5)))->getChildByName("cai"));
    };
    // No gesture means not even a finger put down.
    if (c.from.empty()) {
      EXPECT_TRUE(touches.empty());
      continue;
    }
    ASSERT_FALSE(touches.empty());
    EXPECT_TRUE(near(first('d'), where(c.from))) << first('d').x << ", " << first('d').y;
    // No drag image is up in this tree, so the finger ends on the target.
    EXPECT_TRUE(near(last('u'), where(c.to))) << last('u').x << ", " << last('u').y;
  }
}

TEST_F(BotRules, TheCustomerClosestToLeavingIsServedFirst) {
  level();
  dish(1, kNori + "1.png");
  // The customers are seated in the order 1, 3, 2 with patience 80, 20 and 50. The most urgent one
  // is neither the first nor the last added, and the single dish can go to one of them only.
  guest(1, {{kNori + "1.png", ""}}, false, 80);
  guest(3, {{kNori + "1.png", ""}}, false, 20);
  guest(2, {{kNori + "1.png", ""}}, false, 50);
  play(90);
  ASSERT_FALSE(touches.empty());
  EXPECT_TRUE(near(last('u'), bot::centre(plates->getChildByTag(3))));
}

TEST_F(BotRules, AFullCounterOfUnwantedDishesGoesToTheBinOnlyWhileSomeoneOrders) {
  level();
  for (int i = 1; i <= 6; ++i) dish(i, kVeg + "1.png");
  play(90);
  EXPECT_TRUE(touches.empty()) << "no customer yet: the counter is kept";
  // The counter and the bot stay as they were, so the new customer is the one change that can
  // start the throwing away.
  guest(1, {{kNori + "1.png", ""}});
  play(90);
  ASSERT_FALSE(touches.empty());
  EXPECT_TRUE(near(last('u'), bot::centre(root->getChildByName("lajitong"))));
}

TEST_F(BotRules, APopupIsAnsweredByItsKnownButtonElseClosedElseTheBackKey) {
  // Where a known button stands next to "close", "close" comes first in the list. Taking the first
  // button found would therefore fail.
  struct Case {
    std::vector<std::string> buttons;
    std::string tapped;  // "" for the back key
  } cases[] = {
      {{"close", "kaishi"}, "kaishi"},
      {{"close", "jixu", "jiabei"}, "jixu"},
      {{"close", "chongwan", "fuhuo"}, "chongwan"},
      {{"btn_more", "close"}, "close"},
      {{"btn_more", "btn_close"}, "btn_close"},
      {{"btn_more"}, ""},
  };
  for (const Case& c : cases) {
    for (Node* l : layers) l->removeAllChildren();
    touches.clear();
    backs = 0;
    b = bot::Bot();
    Node* popup = at(layers[2], "", 0, 0);
    float x = 100;
    // x grows before each use, so the buttons stand at 200, 300 and 400, far enough apart to tell
    // which was tapped.
    for (const std::string& name : c.buttons) at(popup, name, x += 100, 600);
    play(90);
    if (c.tapped.empty()) {
      // One press within 1.5 seconds: the back key is not repeated on every look.
      EXPECT_EQ(backs, 1) << c.buttons.size();
      EXPECT_TRUE(touches.empty());
      continue;
    }
    // A tap is two records, one down and one up, with no move between them.
    ASSERT_EQ(touches.size(), 2u) << c.tapped;
    EXPECT_TRUE(near(first('d'), bot::centre(popup->getChildByName(c.tapped)))) << c.tapped;
    EXPECT_EQ(backs, 0);
  }
}

TEST_F(BotRules, ATappedPopupButtonIsNotTappedAgainWhileThePopupClosesButARefusedOneIs) {
  Node* popup = at(layers[2], "", 0, 0);
  at(popup, "close", 300, 600);
  // Nothing here closes the popup when it is tapped, so it stands for one that ignores the tap.
  // After 100 frames, about 1.7 seconds, a single tap is expected. After 300 frames, five seconds,
  // there are two.
  play(100);
  EXPECT_EQ(touches.size(), 2u) << "one tap while the popup stays up a little";
  play(200);
  EXPECT_EQ(touches.size(), 4u) << "the popup stayed three seconds: tapped again";
}

TEST_F(BotRules, ALockedButtonIsNotTapped) {
  Node* popup = at(layers[2], "", 0, 0);
  // "kaishi" would win over "close", as the popup table above shows. At this opacity it counts as
  // locked, so the bot falls back to "close".
  at(popup, "kaishi", 300, 600)->setOpacity(bot::kBusy);
  at(popup, "close", 500, 600);
  play(90);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_TRUE(near(first('d'), bot::centre(popup->getChildByName("close"))));
}

}  // namespace
