/*
 * Taps a menu through the event dispatcher and checks which item's callback runs, which image
 * shows and whether the touch goes on to a listener below. Item callbacks record their name and
 * sender in vectors of the fixture, and the lower listener counts the touches that got past the
 * menu. Together these tell a touch that was taken without firing from one that was never taken.
 * Tests with a table of cases run them all on one menu, so state left by one case has to be undone
 * before the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/scene/Layer.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/Menu.h"
#include "kvt/widgets/MenuItemImage.h"

using namespace kvt;

namespace {

// A bare sized node is enough as an item image, since the tests look at nothing but its size and
// visibility.
Node* image(const Size& s) {
  Node* n = Node::create();
  n->setContentSize(s);
  return n;
}

// A menu at world (50, 20) with item "a" centred at world (250, 320) and item
// "b" at (450, 320), each 100 x 50; below everything a listener that claims
// whatever reaches it.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->setWindowSize(Size(720, 1280));
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    holder = Layer::create();
    scene->addChild(holder);
    a = makeItem("a");
    b = makeItem("b");
    a->setPosition(200, 300);
    b->setPosition(400, 300);
    menu = Menu::create({a, b});
    menu->setPosition(50, 20);
    holder->addChild(menu);

    lower = EventListenerTouchOneByOne::create();
    lower->onTouchBegan = [this](Touch*, Event*) { ++lowerBegan; return true; };
    // Priority 1 comes after the listeners tied to nodes, so the menu is asked first and this one
    // counts just what the menu left alone.
    dispatcher()->addEventListenerWithFixedPriority(lower, 1);
  }
  void TearDown() override { Director::getInstance()->end(); }

  MenuItemImage* makeItem(const std::string& name, bool withSelected = true) {
    // Without a selected image a null goes in its place. The name is copied into the callback,
    // which outlives this call.
    auto* item = MenuItemImage::create(image({100, 50}), withSelected ? image({100, 50}) : nullptr,
                                       image({100, 50}), [this, name](Ref* sender) {
                                         fired.push_back(name);
                                         senders.push_back(sender);
                                       });
    item->setName(name);
    return item;
  }

  static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
  // Begin and end at one point with no move between, the shortest touch that can fire an item.
  void tap(Vec2 p, int id = 1) {
    dispatcher()->touchBegan(id, p);
    dispatcher()->touchEnded(id, p);
  }

  Scene* scene = nullptr;
  Node* holder = nullptr;
  Menu* menu = nullptr;
  MenuItemImage* a = nullptr;
  MenuItemImage* b = nullptr;
  EventListenerTouchOneByOne* lower = nullptr;
  int lowerBegan = 0;
  std::vector<std::string> fired;
  // Kept for comparing addresses only; they hold no reference to the senders.
  std::vector<Ref*> senders;
};

// Item a covers x 200 to 300 and y 295 to 345, so kOff lies straight above it and outside both
// items.
const Vec2 kOnA{250, 320}, kOnB{450, 320}, kOff{250, 500};

TEST_F(MenuTest, TheItemFiresOnlyWhenTheTouchEndsOnIt) {
  struct Case {
    const char* name;
    Vec2 start;
    std::vector<Vec2> moves;
    Vec2 end;
    std::vector<std::string> fired;
  };
  // The corner case touches (300, 345), the far corner of item a, so the edges of the box count as
  // inside. Sliding onto b fires b: the item under the finger at the end decides, not the one
  // first pressed.
  const Case cases[] = {
      {"tap", kOnA, {}, kOnA, {"a"}},
      {"tap on the box corner", {300, 345}, {}, {300, 345}, {"a"}},
      {"released elsewhere", kOnA, {kOff}, kOff, {}},
      {"left and came back", kOnA, {kOff, kOnA}, kOnA, {"a"}},
      {"end off the item without a move", kOnA, {}, kOff, {}},
      {"slid onto the other item", kOnA, {kOnB}, kOnB, {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired.clear();
    senders.clear();
    dispatcher()->touchBegan(1, c.start);
    for (const Vec2& m : c.moves) dispatcher()->touchMoved(1, m);
    // The end point counts by itself: one case lifts at kOff without any move before it and must
    // fire nothing.
    dispatcher()->touchEnded(1, c.end);
    EXPECT_EQ(fired, c.fired);
    if (!c.fired.empty()) {
      EXPECT_EQ(senders[0], c.fired[0] == "a" ? static_cast<Ref*>(a) : b);
    }
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
  }
  // This count is not reset between cases, so zero covers them all; each one begins on item a.
  EXPECT_EQ(lowerBegan, 0) << "the menu swallows the touches it takes";
}

TEST_F(MenuTest, AHiddenOrDisabledMenuOrItemLeavesTheTouchToLowerListeners) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool menuTakes;
  };
  const Case cases[] = {
      {"all shown", [] {}, true},
      {"menu hidden", [this] { menu->setVisible(false); }, false},
      {"ancestor hidden", [this] { holder->setVisible(false); }, false},
      {"menu disabled", [this] { menu->setEnabled(false); }, false},
      {"item hidden", [this] { a->setVisible(false); }, false},
      {"item disabled", [this] { a->setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every switch goes back on first, because a setup turns one off on the shared menu and
    // nothing else restores it.
    menu->setVisible(true);
    holder->setVisible(true);
    menu->setEnabled(true);
    a->setVisible(true);
    a->setEnabled(true);
    fired.clear();
    lowerBegan = 0;
    c.setup();
    tap(kOnA);
    // A refused touch falls through to the lower listener exactly once; a taken one is swallowed
    // and never gets there.
    EXPECT_EQ(lowerBegan, c.menuTakes ? 0 : 1);
    EXPECT_EQ(fired, c.menuTakes ? std::vector<std::string>{"a"} : std::vector<std::string>{});
  }
}

TEST_F(MenuTest, ADisabledItemNeverFiresAndShowsItsDisabledImage) {
  a->setEnabled(false);
  EXPECT_TRUE(a->getDisabledImage()->isVisible());
  EXPECT_FALSE(a->getNormalImage()->isVisible());
  // Called directly, without a touch, to show that the item itself refuses and not just the menu's
  // hit test.
  a->activate();
  tap(kOnA);
  EXPECT_TRUE(fired.empty());

  // Disabled while held: the release does not fire it either.
  a->setEnabled(true);
  EXPECT_TRUE(a->getNormalImage()->isVisible());
  dispatcher()->touchBegan(1, kOnA);
  a->setEnabled(false);
  dispatcher()->touchEnded(1, kOnA);
  EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, MirroredItemsAreHitByTheirBoundingBox) {
  struct Case {
    float sx, sy;
    Vec2 at;
    bool hit;
  };
  // Item centred at menu (500, 600), world (550, 620); 100 x 50 unscaled.
  const Case cases[] = {
      {-1.0f, 1.0f, {595, 620}, true},   {-1.0f, 1.0f, {605, 620}, false},
      {-1.0f, 1.0f, {505, 644}, true},   {-0.8f, 0.8f, {585, 620}, true},
      {-0.8f, 0.8f, {595, 620}, false},  {-0.8f, 0.8f, {550, 642}, false},
      {-1.0f, -1.0f, {510, 600}, true},
  };
  MenuItemImage* m = makeItem("mirrored");
  m->setPosition(500, 600);
  menu->addChild(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " at " << c.at.x << "," << c.at.y);
    m->setScale(c.sx, c.sy);
    fired.clear();
    lowerBegan = 0;
    tap(c.at);
    EXPECT_EQ(fired, c.hit ? std::vector<std::string>{"mirrored"} : std::vector<std::string>{});
    EXPECT_EQ(lowerBegan, c.hit ? 0 : 1);
  }
}

TEST_F(MenuTest, TheSelectedImageShowsWhilePressed) {
  auto shows = [](MenuItemImage* item) -> std::string {
    // The selected image is asked about first, and may be null for an item made without one.
    if (item->getSelectedImage() && item->getSelectedImage()->isVisible()) return "selected";
    if (item->getNormalImage()->isVisible()) return "normal";
    return "?";
  };
  // No test code sets this size; the item takes it from its images.
  EXPECT_EQ(a->getContentSize(), Size(100, 50));
  EXPECT_EQ(shows(a), "normal");
  dispatcher()->touchBegan(1, kOnA);
  EXPECT_EQ(shows(a), "selected");
  EXPECT_EQ(menu->getSelectedItem(), a);
  dispatcher()->touchMoved(1, kOff);
  EXPECT_EQ(shows(a), "normal");
  // Sliding off drops the selection at once, though the finger is still down; sliding back
  // restores it.
  EXPECT_FALSE(a->isSelected());
  dispatcher()->touchMoved(1, kOnA);
  EXPECT_EQ(shows(a), "selected");
  dispatcher()->touchEnded(1, kOnA);
  EXPECT_EQ(shows(a), "normal");

  // No selected image: the normal one stays while pressed.
  MenuItemImage* plain = makeItem("plain", false);
  // With the menu at (50, 20) this is world (250, 820), the point touched below.
  plain->setPosition(200, 800);
  menu->addChild(plain);
  dispatcher()->touchBegan(2, {250, 820});
  EXPECT_TRUE(plain->isSelected());
  EXPECT_TRUE(plain->getNormalImage()->isVisible());
  dispatcher()->touchEnded(2, {250, 820});
  // The "a" comes from the release further up, as the list is not cleared in between.
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "plain"}));
}

TEST_F(MenuTest, TheTopmostItemTakesTheTouchAndACancelFiresNothing) {
  MenuItemImage* over = makeItem("over");
  over->setPosition(a->getPosition());
  // Same place and same z as a, but added later, so it lies on top and wins the touch.
  menu->addChild(over);
  tap(kOnA);
  EXPECT_EQ(fired, std::vector<std::string>{"over"});

  // Raising a above its sibling turns the result round without adding or moving an item.
  a->setLocalZOrder(5);
  fired.clear();
  tap(kOnA);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});

  fired.clear();
  dispatcher()->touchBegan(3, kOnA);
  EXPECT_TRUE(a->isSelected());
  dispatcher()->touchCancelled(3, kOnA);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenu) {
  Director::getInstance()->advance(1.0 / 60);  // the pool lets go of the new nodes
  a->setCallback([this](Ref*) {
    fired.push_back("a");
    menu->removeFromParent();  // the menu's last reference goes with it
  });
  tap(kOnA);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
  tap(kOnA, 2);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
  // The first tap was swallowed by the menu, so the one counted here is the second.
  EXPECT_EQ(lowerBegan, 1) << "the removed menu's listener is gone";
}

}  // namespace

namespace {

// A plain item (no images): its callback comes from create() alone.
TEST_F(MenuTest, APlainItemFiresTheCallbackItWasCreatedWith) {
  std::vector<Ref*> plainSenders;
  MenuItem* plain = MenuItem::create([&](Ref* sender) { plainSenders.push_back(sender); });
  // With no image to take a size from, the item needs one set by hand before a touch can hit it.
  plain->setContentSize(Size(100, 50));
  plain->setPosition(300, 500);  // world (350, 520)
  menu->addChild(plain);
  tap(Vec2(350, 520));
  // Stops the test here if nothing fired, since the next line reads the first element.
  ASSERT_EQ(plainSenders.size(), 1u);
  EXPECT_EQ(plainSenders[0], plain);
  plain->activate();
  EXPECT_EQ(plainSenders.size(), 2u);
  plain->setEnabled(false);
  // The count stays at 2: a disabled item ignores a direct call as well.
  plain->activate();
  EXPECT_EQ(plainSenders.size(), 2u);
  EXPECT_TRUE(fired.empty()) << "no other item fired";

  // Without a callback an item is inert, and never crashes.
  MenuItem* silent = MenuItem::create();
  silent->activate();
}

}  // namespace
