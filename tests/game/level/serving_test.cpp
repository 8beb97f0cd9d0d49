// Serving: which open item a served dish takes, how drops are resolved (the
// bin, the plates, the merge), dishes caught in their delivery flight, the
// items drawn on a plate, the goal counters with their coin and like
// flights, tasks and achievements saved, and the bin.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/level/TouchPlayer.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/RenWuManager.h"
#include "shell/LocalManager.h"
#include "shell/SoundManager.h"

using namespace kvt;
using kvt_test::TouchPlayer;

namespace {

// The tests act on a level either by calling the view's serving methods directly or by dragging
// with simulated touches, then read the result from the order bubble, the counter slots, the
// plates, the goal bar and the saved settings. open() comes first, and build() sets the level up
// again for each case of a table. Tasks, achievements, tutorial steps and sounds live in
// singletons that outlast a build, so tests set them themselves or compare with a value taken
// beforehand. Time moves only when a test advances the simulated clock, so a wait comes before
// anything that needs an open order or a finished move.
Settings& settings() { return Settings::getInstance(); }

class Serve : public TouchPlayer {
 public:
  // The customer on `s` once its order is open, with the order replaced.
  GuKeXuQiuView* seatWith(int s, const std::vector<XUQIU_TYPE>& order) {
    EXPECT_GE(when([&] {
                GuKeView* g = customer(s);
                return g && std::find(view->guKeList.begin(), view->guKeList.end(), g) != view->guKeList.end();
              }),
              0);
    GuKeXuQiuView* b = customer(s) ? customer(s)->getXuQiu() : nullptr;
    if (b) b->xuQiuList = order;
    h.advance(0.3);  // the plate has risen into place
    return b;
  }
  Node* slot(int i) const { return view->getUIChild("cai")->getChildren()[static_cast<size_t>(i)]; }
  // A node's position in world space.
  static Vec2 world(const Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
  Node* goalIcon(const char* name) const { return bar()->getUINode()->getChildByName(name); }
  // The bar's file stacks the four goal icons on one place; apart, a flight
  // shows which one it goes to.
  void spreadGoalIcons() const {
    float dx = 0;
    for (const char* name : {"guoguan_ren", "guoguan_jinbi", "guoguan_liaoli", "guoguan_zan"}) {
      Node* icon = goalIcon(name);
      icon->setPosition(icon->getPosition() + Vec2(dx, -dx));
      dx += 60;
    }
  }
  CaiView* dish(int i) const { return dynamic_cast<CaiView*>(slot(i)->getChildByName("cai")); }
  size_t inBin() const { return view->getUIChild("lajitong")->getChildren().size(); }
  static bool looping(const std::string& file) {
    for (const LOOPEFFECT& l : SoundManager::getInstance()->getLoopEffects())
      if (l.name == file) return true;
    return false;
  }
  // How often the sound was asked for.
  static size_t sounds(const std::string& file) {
    size_t n = 0;
    AudioEngine& a = AudioEngine::getInstance();
    for (const EffectRecord& e : a.getEffects()) n += e.file == file ? 1 : 0;
    return n;
  }
  static std::vector<Sprite*> flying(const std::string& image) {
    std::vector<Sprite*> out;
    for (Node* c : EffectLayer::getInstance()->getChildren())
      if (auto* s = dynamic_cast<Sprite*>(c); s && s->getResourceName() == image) out.push_back(s);
    return out;
  }
};

// --- which item a served dish takes ---------------------------------------------

struct MatchCase {
  const char* what;
  // At most one entry is marked per serve, and the search runs from the front.
  std::vector<XUQIU_TYPE> order;
  std::vector<std::pair<int, int>> served;  // dish, sauce, in turn
  // Runs parallel to the serves above, one answer for each; the flags below run parallel to the
  // order instead.
  std::vector<bool> taken;                  // each serve's answer
  std::vector<bool> done;                   // the order's flags at the end
};

// In the fourth case the order is 13, 13, 2 and dish 13 is served three times: the first marks
// item 0, the second skips it and marks item 1, and the third finds only dish 2 open and is
// refused.
TEST_F(Serve, AServedItemTakesTheFirstOpenItemWithTheSameDishAndSauce) {
  const MatchCase cases[] = {
      {"the sauced item is skipped for a plain dish", {{21, false, 120}, {21, false, 0}}, {{21, 0}}, {true}, {false, true}},
      {"a plain dish is refused for a sauced item", {{21, false, 120}}, {{21, 0}}, {false}, {false}},
      {"a sauced dish is refused for a plain item", {{21, false, 0}, {1, false, 0}}, {{21, 121}}, {false}, {false, false}},
      {"two equal items are marked in turn", {{13, false, 0}, {13, false, 0}, {2, false, 0}}, {{13, 0}, {13, 0}, {13, 0}},
       {true, true, false}, {true, true, false}},
      {"soup and drink by their ids", {{122, false, 0}, {125, false, 0}}, {{125, 0}, {122, 0}}, {true, true}, {true, true}},
  };
  open(12);
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new level for each case, so that no done flag or finished customer is carried over.
    build(12);
    GuKeXuQiuView* b = seatWith(1, c.order);
    ASSERT_NE(b, nullptr);
    for (size_t k = 0; k < c.served.size(); ++k)
      EXPECT_EQ(view->decodeShiWu(1, c.served[k].first, c.served[k].second), c.taken[k]) << "serve " << k;
    // Serving the last item removes the bubble, after which b must not be read. The flags are
    // compared only while the seat still holds this very bubble.
    if (customer(1) && customer(1)->getXuQiu() == b) {
      for (size_t k = 0; k < c.done.size(); ++k) EXPECT_EQ(b->xuQiuList[k].isDone, c.done[k]) << "item " << k;
    }
  }
}

TEST_F(Serve, ASaucedDishIsPricedWithItsSauceAndASeatWithoutABubbleRefusesSilently) {
  open(12);
  // Pins the two prices that the coin check below relies on: dish 21 and sauce 120 cost 40
  // together.
  ASSERT_EQ(CaiManager::getInstance()->getCaiJiaGe(21) + CaiManager::getInstance()->getCaiJiaGe(120), 40);
  seatWith(1, {{21, false, 120}});
  const int before = bar()->getJinBi();
  // The order has a single item, so this serve also completes it and starts the customer's meal.
  ASSERT_TRUE(view->decodeShiWu(1, 21, 120));
  EXPECT_EQ(bar()->getJinBi(), before + 40);

  // The order is complete: the bubble is gone while the customer eats, still
  // listed; a dish for that seat is refused silently.
  h.advance(0.6);
  // The state wanted here is a seat with a customer but no bubble, which differs from the empty
  // seat tried at the end.
  ASSERT_NE(customer(1), nullptr);
  ASSERT_EQ(customer(1)->getXuQiu(), nullptr);
  // Counted instead of merely asked whether it played, because the two refusals differ only in
  // whether one more sound is added.
  const size_t errors = sounds("cuowutishi.mp3");
  EXPECT_FALSE(view->decodeShiWu(1, 21, 0));
  EXPECT_EQ(sounds("cuowutishi.mp3"), errors);
  EXPECT_FALSE(view->decodeShiWu(3, 21, 0));
  EXPECT_EQ(sounds("cuowutishi.mp3"), errors + 1) << "no customer listed on seat 3: the error sound";
}

// --- drop resolution ------------------------------------------------------------

struct DropCase {
  const char* what;
  // Left empty when the case needs no preparation; it runs before the bin is moved.
  std::function<void(Serve&)> arrange;  // after the order is open
  int from, onto;                         // counter slots; onto -1: seat 1's plate
  // Puts two targets under one release point, to show which of them is asked first.
  bool binOverPlate;                      // the bin is moved onto seat 1's plate
  bool used;                              // the dragged dish left its slot
  // Not read when the drop goes onto the plate; those rows carry 0.
  int ontoDishAfter;                      // the target dish's id after the drop (onto >= 0)
  size_t binAfter;                        // copies in the bin
  bool orderDone;
};

// The first two rows make the same drag and differ only in where the bin stands, which shows that
// the bin goes before the plate. The merge rows need the same dish, no sauce on either side, and a
// next tier that the level's row lists: 1 onto 1 gives 2, while 10 onto 10 would give the unlisted
// 11 and changes nothing.
TEST_F(Serve, ADropIsResolvedBinFirstThenThePlateThenAnEqualDish) {
  // Level 2's counter: 1, 10, 1, 10, ...; its row lists 2 but not 11.
  const DropCase cases[] = {
      {"a wanted dish onto the plate is served", nullptr, 0, -1, false, true, 0, 0, true},
      {"the bin over the plate takes the dish first", nullptr, 0, -1, true, true, 0, 1, false},
      {"equal dishes merge into the listed next tier", nullptr, 0, 2, false, true, 2, 0, false},
      {"no merge into a tier the row does not list", nullptr, 1, 3, false, false, 10, 0, false},
      {"no merge of different dishes", nullptr, 0, 1, false, false, 10, 0, false},
      {"no merge onto a sauced dish",
       [](Serve& t) {
         // Both slots hold dish 1, so the sauce on the target is the one thing that forbids the
         // merge.
         t.dish(2)->setJiangStyle(120);
         t.dish(2)->addCai();
       },
       0, 2, false, false, 1, 0, false},
      {"no merge of a sauced dish",
       [](Serve& t) {
         // The mirrored case, with the sauce on the dragged dish and a plain target.
         t.dish(0)->setJiangStyle(121);
         t.dish(0)->addCai();
       },
       0, 2, false, false, 1, 0, false},
  };
  open(2);
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    build(2);
    // The order wants dish 1, which slots 0 and 2 hold, so a drop on the plate can be served.
    ASSERT_NE(seatWith(1, {{1, false, 0}}), nullptr);
    GuKeXuQiuView* b = customer(1)->getXuQiu();
    if (c.arrange) c.arrange(*this);
    Node* plate = view->getPanZi(1);
    if (c.binOverPlate) {
      Node* bin = view->getUIChild("lajitong");
      // The bin takes the plate's position and a high z order, so the drop aimed at the plate
      // meets both.
      bin->setPosition(plate->getPosition());
      bin->setLocalZOrder(10);
    }
    // Read before the drag, since a used dish reports 0 afterwards.
    const int id = dish(c.from)->getCaiStyle();
    ASSERT_TRUE(dragTo(at(dish(c.from)), c.onto < 0 ? at(plate) : at(dish(c.onto))));
    // Id 0 marks an emptied slot; a refused dish keeps its id.
    EXPECT_EQ(dish(c.from)->getCaiStyle() == 0, c.used) << "dragged " << id;
    // An opacity of 254 looks opaque but serves as a flag: the slot is empty and waits for a new
    // dish. A slot whose dish came back stays at 255.
    EXPECT_EQ(slot(c.from)->getOpacity(), c.used ? 254 : 255);
    if (c.onto >= 0) {
      EXPECT_EQ(dish(c.onto)->getCaiStyle(), c.ontoDishAfter);
    }
    EXPECT_EQ(inBin(), c.binAfter);
    // A completed order loses its bubble, so a missing or different bubble counts as done and b is
    // not touched. In the first row the single item is served, the bubble goes, and the expression
    // yields true.
    EXPECT_EQ(customer(1) && customer(1)->getXuQiu() == b ? b->xuQiuList[0].isDone : true, c.orderDone);
    EXPECT_TRUE(dish(c.from)->isVisible()) << "the source shows again once the image is gone";
  }
}

// Released over nothing, the image flies back onto the dish's place on the
// counter (levels 11 to 20 scale the dishes: the place, not the offset).
TEST_F(Serve, ADishReleasedOverNothingFliesBackToItsPlace) {
  open(13);
  until(1.5);
  CaiView* d = dish(3);
  const int id = d->getCaiStyle();
  const Vec2 home = world(d);
  const Vec2 away(home.x, home.y + 300);
  h.touchDown(1, at(d));
  h.touchMove(1, away);
  h.frames(1);
  RefPtr<Node> image(dragImage());
  ASSERT_NE(image.get(), nullptr);
  h.touchUp(1, away);
  for (int i = 0; i < 30 && image->getParent(); ++i) h.frames(1);
  ASSERT_EQ(image->getParent(), nullptr) << "gone 0.3 s after the release";
  const Vec2 landed = EffectLayer::getInstance()->convertToWorldSpace(image->getPosition());
  EXPECT_LT((landed - home).length(), 0.5f) << "landed at " << landed.x << ", " << landed.y;
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->getCaiStyle(), id);
}

// The order wants dish 4, so the plate refuses dish 1. The equal dish under the same point would
// accept a merge, yet it is not asked.
TEST_F(Serve, ARefusingPlateEndsTheSearchEvenOverAnEqualDish) {
  open(2);
  ASSERT_NE(seatWith(1, {{4, false, 0}}), nullptr);
  // Slot 2 (dish 1) moved under seat 1's plate.
  Node* plate = view->getPanZi(1);
  // The plate and the slot have different parents, so the plate's origin goes through world space
  // into the space of the slot's parent.
  slot(2)->setPosition(slot(2)->getParent()->convertToNodeSpace(plate->convertToWorldSpaceAR(Vec2(0, 0))));
  // Proves that the release point lies inside the merge square. Without it the test would also
  // pass if no dish were in reach.
  ASSERT_TRUE(BaseView::getIsClickNodeRect(dish(2), at(plate), CaiView::kMergeSquare));
  ASSERT_TRUE(dragTo(at(dish(0)), at(plate)));
  EXPECT_EQ(dish(0)->getCaiStyle(), 1) << "the dish went back";
  EXPECT_EQ(dish(2)->getCaiStyle(), 1) << "no merge";
  EXPECT_TRUE(played("cuowutishi.mp3"));
}

TEST_F(Serve, AMergeAdvancesTheMergeTasksAndSavesThem) {
  open(2);
  RenWuManager* r = RenWuManager::getInstance();
  // Only tasks 13 to 15 are left active, starting from 0 with a target of 100, so that one merge
  // shows as exactly 1 and completes nothing.
  for (RENWU_TYPE& t : r->renWuList) {
    t.shuaxin = t.id >= 13 && t.id <= 15;
    t.num = 0;
    t.target = 100;
  }
  until(1.5);
  ASSERT_TRUE(dragTo(at(dish(0)), at(dish(2))));
  ASSERT_EQ(dish(2)->getCaiStyle(), 2);
  for (int id : {13, 14, 15}) {
    // Task ids start at 1 and list positions at 0, hence id - 1.
    EXPECT_EQ(r->renWuList[static_cast<size_t>(id - 1)].num, 1) << id;
    // The default of -1 tells a value that was not saved from a saved 0.
    EXPECT_EQ(settings().getIntegerForKey(LocalManager::key("renwu", id, "_num"), -1), 1) << id;
  }
}

// A dish in its delivery flight that is used, merged onto or sauced stops
// the chime and drops back to the other slots' z order.
TEST_F(Serve, ADishCaughtInItsDeliveryFlightStopsTheChime) {
  enum Kind { kUsed, kMergedOnto, kSauced };
  struct Case {
    const char* what;
    Kind kind;
    int level;  // a chapter with the sauce bottles for the sauce
  } cases[] = {{"used from its flight", kUsed, 2}, {"merged onto in its flight", kMergedOnto, 2},
               {"sauced in its flight", kSauced, 13}};
  open(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XinShouManager::getInstance()->setJieMoJiangXinShouIndex(59);  // the sauce lesson was seen
    build(c.level);
    until(1.5);
    const Vec2 home = slot(2)->convertToWorldSpace(Vec2(0, 0));
    const int id = dish(2)->getCaiStyle();
    dish(2)->addCaiXinZhiZuo(home + Vec2(0, 6));  // a short flight: it stays under the finger
    ASSERT_TRUE(dish(2)->isFlyingIn());
    ASSERT_TRUE(looping("lizilingling.mp3"));
    ASSERT_EQ(slot(2)->getLocalZOrder(), 1);
    if (c.kind == kUsed) {
      ASSERT_TRUE(dragTo(at(dish(2)), at(view->getUIChild("lajitong"))));
      EXPECT_EQ(dish(2)->getCaiStyle(), 0);
    } else {
      Node* from = c.kind == kSauced ? view->getUIChild("jiemojiang") : static_cast<Node*>(dish(0));
      h.touchDown(1, at(from));
      h.touchMove(1, home);
      h.frames(1);
      Node* image = dragImage();
      ASSERT_NE(image, nullptr);
      const Vec2 release = home + Vec2(0.3f * image->getContentSize().width * image->getScaleX(),
                                       -0.3f * image->getContentSize().height * image->getScaleY());
      h.touchMove(1, release);
      h.touchUp(1, release);
      if (c.kind == kSauced) {
        EXPECT_EQ(dish(2)->getJiangStyle(), 120);
        EXPECT_EQ(dish(2)->getCaiStyle(), id);
      } else {
        EXPECT_EQ(dish(2)->getCaiStyle(), 2);
      }
    }
    EXPECT_FALSE(dish(2)->isFlyingIn());
    EXPECT_FALSE(looping("lizilingling.mp3"));
    EXPECT_EQ(slot(2)->getLocalZOrder(), 0);
    h.advance(0.5);
    EXPECT_FALSE(looping("lizilingling.mp3"));
    EXPECT_EQ(slot(2)->getLocalZOrder(), 0);
  }
}

// --- the items on a plate -------------------------------------------------------

TEST_F(Serve, ItemsSitOnThePlateByTheirCountAndKind) {
  open(31);
  CaiManager* cai = CaiManager::getInstance();
  until(1.5);
  Node* plate = view->getPanZi(1);
  // The plate is brought in before anything is drawn on it.
  view->addGuKePanZi(1);
  // The plate's children are its item places, numbered from 0 in the order they fill.
  auto slotOf = [&](int i) { return plate->getChildren()[static_cast<size_t>(i)]; };
  const float fileX = 163.8f;

  // Places are 63.5 apart and centred on 100.3. One item sits at 100.3, two at 68.6 and 132.1, and
  // three at 36.8, 100.3 and 163.8, so earlier items shift left as new ones arrive.
  view->decodePanZi(1, 90, 120);
  EXPECT_NEAR(slotOf(0)->getPositionX(), 100.3f, 0.01f);
  Sprite* sushi = nullptr;
  Sprite* sauce = nullptr;
  // The pictures are told apart by their file names, so the order of the children does not matter.
  for (Node* n : slotOf(0)->getChildren()) {
    auto* s = dynamic_cast<Sprite*>(n);
    if (s && s->getResourceName() == cai->getCaiImage(90)) sushi = s;
    if (s && s->getResourceName() == cai->getCaiImage(120)) sauce = s;
  }
  ASSERT_NE(sushi, nullptr);
  ASSERT_NE(sauce, nullptr) << "the sauce goes into the slot, not onto the dish";
  EXPECT_EQ(sauce->getPosition(), Vec2(-12, -13));
  // Read before the clock moves, so this is the start of the drop; the end at height 0 is checked
  // further down.
  EXPECT_NEAR(sushi->getPositionY(), 40, 0.01f) << "the item drops in from 40 higher";

  // Serving id 122 draws two other pictures: 123 for the bowl, with 124 inside it.
  view->decodePanZi(1, 122, 0);
  EXPECT_NEAR(slotOf(0)->getPositionX(), 68.6f, 0.01f);
  EXPECT_NEAR(slotOf(1)->getPositionX(), 132.1f, 0.01f);
  auto* bowl = dynamic_cast<Sprite*>(slotOf(1)->getChildren().at(0));
  ASSERT_NE(bowl, nullptr);
  EXPECT_EQ(bowl->getResourceName(), cai->getCaiImage(123));
  EXPECT_NEAR(bowl->getScale(), 0.67f, 0.001f);
  ASSERT_EQ(bowl->getChildren().size(), 1u);
  auto* soup = dynamic_cast<Sprite*>(bowl->getChildren()[0]);
  ASSERT_NE(soup, nullptr);
  EXPECT_EQ(soup->getResourceName(), cai->getCaiImage(124));
  // Measured in the bowl's own coordinates, because the soup is its child and shrinks along with
  // it.
  EXPECT_EQ(soup->getPosition(), Vec2(42.4f, 44.3f));

  view->decodePanZi(1, 125, 0);
  EXPECT_NEAR(slotOf(0)->getPositionX(), 36.8f, 0.01f);
  EXPECT_NEAR(slotOf(1)->getPositionX(), 100.3f, 0.01f);
  EXPECT_NEAR(slotOf(2)->getPositionX(), fileX, 0.01f) << "the third keeps its file position";
  auto* cup = dynamic_cast<Sprite*>(slotOf(2)->getChildren().at(0));
  ASSERT_NE(cup, nullptr);
  // Anchored at the bottom centre, the cup is placed by its foot, which explains the landing
  // height of -23 below.
  EXPECT_EQ(cup->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_NEAR(cup->getScale(), 0.8f, 0.001f);
  h.advance(0.3);
  EXPECT_EQ(cup->getPosition(), Vec2(0, -23));
  EXPECT_EQ(sushi->getPosition(), Vec2(0, 0));

  // The last place is already taken by the cup, so a fourth item must not be added there either.
  const size_t items = slotOf(2)->getChildren().size();
  view->decodePanZi(1, 90, 0);
  EXPECT_EQ(slotOf(2)->getChildren().size(), items) << "a full plate draws nothing more";
}

// The next customer's plate shows none of the last one's items.
TEST_F(Serve, AShownPlateStartsEmpty) {
  open(12);
  until(1.5);
  Node* plate = view->getPanZi(1);
  view->addGuKePanZi(1);
  view->decodePanZi(1, 1, 120);
  view->decodePanZi(1, 122, 0);
  view->addGuKePanZiLiKai(1);
  h.advance(0.3);
  view->addGuKePanZi(1);
  EXPECT_TRUE(plate->isVisible());
  for (Node* s : plate->getChildren()) {
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(s->getChildren().empty()) << "the last customer's items are gone";
  }
  view->decodePanZi(1, 10, 0);
  EXPECT_TRUE(plate->getChildren()[0]->isVisible());
  EXPECT_EQ(plate->getChildren()[0]->getChildren().size(), 1u);
  EXPECT_FALSE(plate->getChildren()[1]->isVisible());
}

// While the customer eats, every item fades out over the eating time, the
// sauce beside a dish and the soup inside its bowl too.
TEST_F(Serve, EatingFadesEveryItemAndTheSoupInItsBowl) {
  open(12);
  until(1.5);
  Node* plate = view->getPanZi(2);
  view->addGuKePanZi(2);
  view->decodePanZi(2, 1, 120);
  view->decodePanZi(2, 122, 0);
  h.advance(0.3);
  std::vector<Node*> items(plate->getChildren()[0]->getChildren().begin(), plate->getChildren()[0]->getChildren().end());
  ASSERT_EQ(items.size(), 2u) << "the dish and its sauce";
  Node* bowl = plate->getChildren()[1]->getChildren().at(0);
  ASSERT_EQ(bowl->getChildren().size(), 1u);
  Node* soup = bowl->getChildren()[0];
  items.push_back(bowl);
  view->addGuKeChi(2, 2.0f);
  h.advance(1.0);
  for (Node* n : items) EXPECT_NEAR(n->getOpacity(), 128, 8);
  EXPECT_NEAR(soup->getOpacity(), 128, 8) << "half way";
  h.advance(1.05);
  for (Node* n : items) EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_EQ(soup->getOpacity(), 0) << "the soup fades with its bowl";
}

// A plate taken away inside its rise, or shown again inside its slide, ends
// at its place in the scene file, never displaced by the stopped move.
TEST_F(Serve, APlateStoppedInItsRiseOrSlideReturnsToItsPlace) {
  open(12);
  until(1.5);
  Node* plate = view->getPanZi(2);
  // Taken before the first move, since later readings may fall in the middle of one.
  const Vec2 home = plate->getPosition();
  view->addGuKePanZi(2);
  h.advance(0.1);  // mid-rise
  // Makes sure the rise is really under way; a plate at rest would prove nothing about a stopped
  // move.
  ASSERT_NE(plate->getPosition(), home);
  view->addGuKePanZiLiKai(2);  // the loss sends the customer away
  h.advance(0.3);
  EXPECT_EQ(plate->getPosition(), home);
  EXPECT_FALSE(plate->isVisible());
  // Full opacity is restored even on the hidden plate, so a stopped fade does not carry over to
  // the next customer.
  EXPECT_EQ(plate->getOpacity(), 255);

  view->addGuKePanZi(2);
  // The rise is allowed to finish this time, so that the following interruption hits the slide
  // alone.
  h.advance(0.3);
  view->addGuKePanZiLiKai(2);
  h.advance(0.1);  // mid-slide
  view->addGuKePanZi(2);  // the next customer's plate
  h.advance(0.3);
  EXPECT_EQ(plate->getPosition(), home);
  EXPECT_TRUE(plate->isVisible());
  EXPECT_EQ(plate->getOpacity(), 255);
}

// Lessons decide which dish may be picked up: the serving and merge lessons
// only the first slot's, at their steps 4 and 17, none at their other
// steps; the pause, soup, drink and sauce hints (49, 52, 55, 58) none.
TEST_F(Serve, TheTutorialLetsOnlyTheFirstSlotsDishBeDraggedDuringItsLessons) {
  struct Case {
    int xinshou;
    std::array<int, 4> hints;  // pause, soup, drinks, sauce
    bool first, other;
  } cases[] = {{3, {50, 53, 56, 59}, false, false},  {4, {50, 53, 56, 59}, true, false},
               {5, {50, 53, 56, 59}, true, true},    {12, {50, 53, 56, 59}, true, true},
               {13, {50, 53, 56, 59}, false, false}, {14, {50, 53, 56, 59}, false, false},
               {16, {50, 53, 56, 59}, false, false}, {17, {50, 53, 56, 59}, true, false},
               {18, {50, 53, 56, 59}, true, true},   {30, {50, 53, 56, 59}, true, true},
               {30, {49, 53, 56, 59}, false, false}, {30, {50, 52, 56, 59}, false, false},
               {30, {50, 53, 55, 59}, false, false}, {30, {50, 53, 56, 58}, false, false}};
  open(2);
  XinShouManager* xs = XinShouManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE("main index " + std::to_string(c.xinshou) + ", hints " + std::to_string(c.hints[0]) + " " +
                 std::to_string(c.hints[1]) + " " + std::to_string(c.hints[2]) + " " + std::to_string(c.hints[3]));
    build(2);
    until(1.5);
    for (int i : {0, 1}) {
      // The level closes a drink or sauce hint on the first touch: set again.
      xs->setXinShouIndex(c.xinshou);
      xs->setZanTingXinShouIndex(c.hints[0]);
      xs->setZhuTangXinShouIndex(c.hints[1]);
      xs->setYinLiaoXinShouIndex(c.hints[2]);
      xs->setJieMoJiangXinShouIndex(c.hints[3]);
      h.touchDown(1, at(dish(i)));
      EXPECT_EQ(dragImage() != nullptr, i == 0 ? c.first : c.other) << "slot " << i;
      h.touchUp(1, at(dish(i)));
      h.advance(0.4);
    }
    xs->setXinShouIndex(30);
  }
}

// --- goal counters and flights ----------------------------------------------------

TEST_F(Serve, CoinsCountOnEveryLevelAndRaiseTheCoinGoalWithThreeFlyingCoins) {
  struct Case {
    const char* what;
    int level;
    int goalGain;
    size_t coins;
  } cases[] = {{"coin goal (level 2)", 2, 30, 3}, {"like goal (level 4)", 4, 0, 0}, {"customer goal (level 1)", 1, 0, 0}};
  open(2);
  RenWuManager* r = RenWuManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.level);
    for (RENWU_TYPE& t : r->renWuList) {
      t.shuaxin = t.id >= 10 && t.id <= 12;
      t.num = 0;
      t.target = 1000;
    }
    for (Node* n : flying("PNG/guanqia/jb.png")) n->removeFromParent();
    until(1.5);
    const int jinBi = bar()->getJinBi(), goal = bar()->guoGuanNum;
    spreadGoalIcons();
    Node* from = view->getPanZi(1);
    view->addZhiZuoJinBi(30, from);
    EXPECT_EQ(bar()->getJinBi(), jinBi + 30);
    EXPECT_EQ(bar()->guoGuanNum, goal + c.goalGain);
    for (int id : {10, 11, 12}) {
      EXPECT_EQ(r->renWuList[static_cast<size_t>(id - 1)].num, 30) << id;
      EXPECT_EQ(settings().getIntegerForKey(LocalManager::key("renwu", id, "_num"), -1), 30) << id;
    }
    std::vector<Sprite*> coins = flying("PNG/guanqia/jb.png");
    ASSERT_EQ(coins.size(), c.coins);
    if (coins.empty()) continue;
    // Coin k starts 50 k to the right of the paying node.
    for (size_t k = 0; k < coins.size(); ++k) {
      const Vec2 expected = world(from) + Vec2(50.0f * static_cast<float>(k), 0);
      EXPECT_LT((world(coins[k]) - expected).length(), 0.5f) << "coin " << k;
    }
    // Each carries its trail and shows 0.1 + 0.25 k s later.
    const double start = since();
    std::vector<double> shown(coins.size(), -1);
    std::vector<RefPtr<Sprite>> keep(coins.begin(), coins.end());
    while (since() < start + 1) {
      h.frames(1);
      for (size_t k = 0; k < coins.size(); ++k)
        if (shown[k] < 0 && coins[k]->isVisible()) shown[k] = since() - start;
    }
    for (size_t k = 0; k < coins.size(); ++k) EXPECT_NEAR(shown[k], 0.1 + 0.25 * static_cast<double>(k), 0.05) << k;
    h.advance(1.5);
    const Vec2 icon = world(goalIcon("guoguan_jinbi"));
    for (size_t k = 0; k < keep.size(); ++k) {
      EXPECT_EQ(keep[k]->getParent(), nullptr) << "gone at the goal icon";
      const Vec2 landed = EffectLayer::getInstance()->convertToWorldSpace(keep[k]->getPosition());
      EXPECT_LT((landed - icon).length(), 0.5f) << "coin " << k << " lands on the coin goal's icon";
    }
  }
}

TEST_F(Serve, LikesCountOnlyOnTheLikeGoalAndZeroLikesFlyNothing) {
  open(4);
  ChengJiuManager* cj = ChengJiuManager::getInstance();
  auto num = [&](int id) { return cj->chengJiuList[static_cast<size_t>(id - 1)].num; };
  until(1.5);
  const int a16 = num(16), goal = bar()->guoGuanNum;
  view->addZhiZuoZan(0, view->getPanZi(1));
  EXPECT_EQ(bar()->guoGuanNum, goal);
  EXPECT_EQ(num(16), a16);
  EXPECT_TRUE(flying("PNG/guanqia/zan.png").empty());
  spreadGoalIcons();
  view->addZhiZuoZan(2, view->getPanZi(1));
  EXPECT_EQ(bar()->guoGuanNum, goal + 2);
  for (int id : {16, 17, 18}) EXPECT_EQ(settings().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1), num(id));
  EXPECT_EQ(num(16), a16 + 2);
  std::vector<Sprite*> likes = flying("PNG/guanqia/zan.png");
  ASSERT_EQ(likes.size(), 2u);
  std::vector<RefPtr<Sprite>> keep(likes.begin(), likes.end());
  for (size_t k = 0; k < likes.size(); ++k) {
    const Vec2 expected = world(view->getPanZi(1)) + Vec2(50.0f * static_cast<float>(k), 0);
    EXPECT_LT((world(likes[k]) - expected).length(), 0.5f) << "like " << k << " starts 50 k to the right";
  }
  h.advance(1.5);
  const Vec2 icon = world(goalIcon("guoguan_zan"));
  for (size_t k = 0; k < keep.size(); ++k) {
    EXPECT_EQ(keep[k]->getParent(), nullptr);
    const Vec2 landed = EffectLayer::getInstance()->convertToWorldSpace(keep[k]->getPosition());
    EXPECT_LT((landed - icon).length(), 0.5f) << "like " << k << " lands on the like goal's icon";
  }

  build(2);  // a coin goal: likes count nowhere
  until(1.5);
  const int coinGoal = bar()->guoGuanNum, a17 = num(17);
  view->addZhiZuoZan(2, view->getPanZi(1));
  EXPECT_EQ(bar()->guoGuanNum, coinGoal);
  EXPECT_EQ(num(17), a17);
}

TEST_F(Serve, ServedCustomersAndItemsAdvanceTheirAchievementsAndTasks) {
  open(1);
  ChengJiuManager* cj = ChengJiuManager::getInstance();
  RenWuManager* r = RenWuManager::getInstance();
  // Tasks 4 to 9 are made active and emptied; the target of 100 keeps them from completing.
  for (RENWU_TYPE& t : r->renWuList) {
    t.shuaxin = t.id >= 4 && t.id <= 9;
    t.num = 0;
    t.target = 100;
  }
  auto num = [&](int id) { return cj->chengJiuList[static_cast<size_t>(id - 1)].num; };
  until(1.5);
  const int a12 = num(12), a19 = num(19), goal = bar()->guoGuanNum;
  view->addZhiZuoRen();
  view->addZhiZuoLiaoLi(3);
  EXPECT_EQ(bar()->guoGuanNum, goal + 1) << "level 1 counts customers";
  for (int id : {12, 13, 14, 15}) EXPECT_EQ(settings().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1), num(id));
  EXPECT_EQ(num(12), a12 + 1);
  // The item achievement grows by the three dishes passed in, while the tasks checked next each
  // stand at 1 after the two calls.
  EXPECT_EQ(num(19), a19 + 3);
  for (int id : {4, 5, 6, 7, 8, 9}) {
    EXPECT_EQ(r->renWuList[static_cast<size_t>(id - 1)].num, 1) << id;
    EXPECT_EQ(settings().getIntegerForKey(LocalManager::key("renwu", id, "_num"), -1), 1) << id;
  }
}

// --- the bin --------------------------------------------------------------------

// Where thrown dishes lie in the bin, as shares of its width and height:
// x from 0.37 to 0.63 and y from 0.18 to 0.46 in chapters 1, 2 and 4, x from
// 0.41 to 0.57 and y from 0.37 to 0.62 in chapters 3 and 5.
TEST_F(Serve, ThrownDishesLieInTheBinsRangeOfTheirChapter) {
  struct Case {
    int level;
    float xLo, xHi, yLo, yHi;
  } cases[] = {{2, 0.37f, 0.63f, 0.18f, 0.46f},  {11, 0.37f, 0.63f, 0.18f, 0.46f}, {21, 0.41f, 0.57f, 0.37f, 0.62f},
               {31, 0.37f, 0.63f, 0.18f, 0.46f}, {41, 0.41f, 0.57f, 0.37f, 0.62f}};
  open(2);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    build(c.level);
    Node* bin = view->getUIChild("lajitong");
    const Size size = bin->getContentSize();
    for (int k = 0; k < 400; ++k) view->addLaJiTong(dish(0));
    h.advance(0.6);
    ASSERT_EQ(inBin(), 400u);
    float xMin = 1, xMax = 0, yMin = 1, yMax = 0;
    for (Node* copy : bin->getChildren()) {
      const float x = copy->getPositionX() / size.width, y = copy->getPositionY() / size.height;
      xMin = std::min(xMin, x);
      xMax = std::max(xMax, x);
      yMin = std::min(yMin, y);
      yMax = std::max(yMax, y);
    }
    // A hundredth is one step: 400 draws reach both ends of the range.
    EXPECT_NEAR(xMin, c.xLo, 0.001f);
    EXPECT_NEAR(xMax, c.xHi, 0.001f);
    EXPECT_NEAR(yMin, c.yLo, 0.001f);
    EXPECT_NEAR(yMax, c.yHi, 0.001f);
  }
}

TEST_F(Serve, TheBinOpensItsLidAndKeepsAHalfSizeCopyOfTheDish) {
  open(2);
  until(1.5);
  Node* lid = view->getUIChild("lajitong_gaizi");
  Node* bin = view->getUIChild("lajitong");
  // The lid's resting place as the view itself stores it, needed because the lid is about to move.
  const Vec2 rest = view->laJiTongGaiZiPos;
  ASSERT_TRUE(dragTo(at(dish(0)), at(bin)));
  ASSERT_EQ(inBin(), 1u);
  // The newest copy is the last child.
  Node* copy = bin->getChildren().back();
  EXPECT_TRUE(played("doudou.mp3"));
  // Early enough to catch the lid while it is open; a second later it has closed again.
  h.advance(0.1);
  EXPECT_GT(lid->getPositionX(), rest.x);
  h.advance(1);
  EXPECT_EQ(lid->getPosition(), rest);
  EXPECT_NEAR(copy->getScale(), 0.5f, 0.001f);
  const Size s = bin->getContentSize();
  // The landing spot is checked as a range: 37 to 64 percent of the width and 18 to 47 percent of
  // the height, with half a unit of tolerance. For a width of 100 that accepts 36.5 to 64.5.
  EXPECT_GE(copy->getPositionX(), s.width * 0.37f - 0.5f);
  EXPECT_LE(copy->getPositionX(), s.width * 0.64f + 0.5f);
  EXPECT_GE(copy->getPositionY(), s.height * 0.18f - 0.5f);
  EXPECT_LE(copy->getPositionY(), s.height * 0.47f + 0.5f);
  EXPECT_EQ(slot(0)->getOpacity(), 254) << "the emptied slot waits for the chef";
}

}  // namespace
