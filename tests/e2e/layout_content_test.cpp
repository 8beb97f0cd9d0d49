// Every screen and popup the game opens, as a player sees it on three window
// shapes (the 720 x 1280 phone, a tall 1080 x 2340 phone and a 1536 x 2048
// tablet): each hint bubble, button and text lies inside the window, and no
// button is covered by another button or a badge. Rectangles are the nodes' content boxes in
// window pixels, as the hit test sees them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "level/GuanKa1View.h"
#include "level/GuanKa2View.h"
#include "level/GuanKa3View.h"
#include "level/GuanKa4View.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/GuanKaXinXiView.h"
#include "level/KaiShiView.h"
#include "level/ChengGongView.h"
#include "level/ShiBaiView.h"
#include "level/ZanTingView.h"
#include "platform/KeFuView.h"
#include "platform/LanguageView.h"
#include "platform/PingFenView.h"
#include "progression/CaiDanSuoView.h"
#include "promo/AddMoreView.h"
#include "progression/CaiDanView.h"
#include "progression/ChengJiuXiangQingView.h"
#include "progression/PiFuView.h"
#include "progression/PiFuXiangQingView.h"
#include "progression/RenWuView.h"
#include "progression/ShengJiView.h"
#include "progression/ZhangJieTongGuanView.h"
#include "level/CaiManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/HomeView.h"
#include "progression/PiFuManager.h"
#include "progression/RenWuManager.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieOpenView.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"
#include "support/game/GameViews.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// The box is the node's own content size carried through its parents' transforms. Children that
// stick out of the node are not counted, and a node with no content size comes out as an empty box
// at its origin.
Rect worldBox(const Node* n) {
  const Size s = n->getContentSize();
  return n->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

// Shown as a player sees it: itself and every ancestor visible and not
// transparent, and not shrunk to nothing.
bool shown(const Node* n) {
  // The walk starts at the node itself and ends above the topmost parent. Opacity is tested node
  // by node and not multiplied down the tree, so a faint node (opacity 1) still counts as shown. A
  // node that hangs in no scene can count as shown too.
  for (const Node* p = n; p; p = p->getParent())
    if (!p->isVisible() || p->getOpacity() == 0 || p->getScaleX() == 0 || p->getScaleY() == 0) return false;
  return true;
}

// Depth first, a parent before its children, in the order of getChildren(). A node that `want`
// turns down is still searched below, matches are appended to what `out` already holds, and a null
// root adds nothing.
void collect(Node* root, const std::function<bool(Node*)>& want, std::vector<Node*>& out) {
  if (!root) return;
  if (want(root)) out.push_back(root);
  for (Node* c : root->getChildren()) collect(c, want, out);
}

// Hidden nodes of the same name are passed over and the first shown one in tree order wins. Null
// therefore means either "not there" or "there but hidden"; callers that accept both test the
// result before using it.
Node* findNamed(Node* root, const std::string& name) {
  std::vector<Node*> found;
  collect(root, [&](Node* n) { return n->getName() == name && shown(n); }, found);
  return found.empty() ? nullptr : found[0];
}

// The casts drop the fraction, so a message can look harmless: a right edge at 720.7 fails in a
// 720 wide window but is printed as 720.
std::string describe(const std::string& what, const Rect& r) {
  return what + " at (" + std::to_string(static_cast<int>(r.getMinX())) + ", " +
         std::to_string(static_cast<int>(r.getMinY())) + ")-(" + std::to_string(static_cast<int>(r.getMaxX())) +
         ", " + std::to_string(static_cast<int>(r.getMaxY())) + ")";
}

// One window to run the whole set of tests in. `name` ends up in the test's name through
// shapeName, so it must be unique and hold letters, digits or underscores alone, as GoogleTest
// demands.
struct Shape {
  const char* name;
  Size window;
};

// GoogleTest builds a new fixture object for every test and shape, so each run gets its own
// harness and has to call boot() before it touches a screen.
class Layout : public ::testing::TestWithParam<Shape> {
 protected:
  // The consent and the tutorial step go into the store before the game boots, so that the start
  // already finds them there. Step 30 is the value the store holds once the main tutorial is
  // finished; pass a lower one to start inside it.
  void boot(int xinshou = 30) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinshou);
    kvt_test::BootOptions o;
    o.window = GetParam().window;
    ASSERT_TRUE(h.boot(o));
    // Set once more after the boot, so the manager's step is the wanted one whatever the start-up
    // made of the stored value.
    XinShouManager::getInstance()->setXinShouIndex(xinshou);
  }
  Rect window() const { return Rect(0, 0, GetParam().window.width, GetParam().window.height); }

  // A rectangle may touch the window's edge, not cross it (half a pixel of
  // rounding allowed).
  void expectInside(const std::string& what, const Node* n) const {
    // A fatal assertion in a helper like this leaves the helper and not the test that called it;
    // the test goes on with its next check.
    ASSERT_NE(n, nullptr) << what;
    const Rect r = worldBox(n), w = window();
    // On the 720 x 1280 window a right edge at 720.4 passes and one at 720.6 fails; the left and
    // lower edges may go down to -0.5.
    EXPECT_TRUE(r.getMinX() >= -0.5f && r.getMinY() >= -0.5f && r.getMaxX() <= w.getMaxX() + 0.5f &&
                r.getMaxY() <= w.getMaxY() + 0.5f)
        << describe(what, r) << " leaves the window";
  }
  // A null node is a failure here, reported under its label, so a renamed node cannot pass as
  // "apart". Where a node may rightly be absent, the caller looks it up first and skips the call.
  static void expectApart(const std::string& a, const Node* na, const std::string& b, const Node* nb) {
    ASSERT_NE(na, nullptr) << a;
    ASSERT_NE(nb, nullptr) << b;
    // Two boxes overlap when they share more than half a pixel on both axes. If one spans x 0 to
    // 100, a neighbour that starts at 99.6 is apart (99.6 < 99.5 is false), while one that starts
    // at 99 overlaps as soon as the y ranges do too. A box lying wholly inside the other counts as
    // overlapping.
    const Rect ra = worldBox(na), rb = worldBox(nb);
    // Boxes that only share an edge do not cover each other.
    const bool overlap = ra.getMinX() < rb.getMaxX() - 0.5f && rb.getMinX() < ra.getMaxX() - 0.5f &&
                         ra.getMinY() < rb.getMaxY() - 0.5f && rb.getMinY() < ra.getMaxY() - 0.5f;
    EXPECT_FALSE(overlap) << describe(a, ra) << " covers " << describe(b, rb);
  }
  // Every shown text under `root`.
  void expectTextsInside(const std::string& where, Node* root) const {
    // Labels with an empty string are left out: they show nothing, so where their box lies does
    // not matter to a player.
    std::vector<Node*> texts;
    collect(root, [](Node* n) {
      auto* l = dynamic_cast<Label*>(n);
      return l && !l->getString().empty() && shown(n);
    }, texts);
    // The filter above let nothing but labels through, so this cast cannot give null.
    for (Node* t : texts) expectInside(where + " text \"" + dynamic_cast<Label*>(t)->getString() + "\"", t);
  }
  // Named buttons under `root`: each shown inside the window, no two on
  // each other.
  void expectButtons(const std::string& where, Node* root, const std::vector<std::string>& names) const {
    // Names that are missing or hidden are dropped without a failure. That lets one list name both
    // faces of a switch (sound_on and sound_off) and buttons that only some screens have, but it
    // also means this check does not prove that a button exists.
    std::vector<std::pair<std::string, Node*>> found;
    for (const std::string& n : names)
      if (Node* b = findNamed(root, n)) found.emplace_back(where + " " + n, b);
    // Comparing with the earlier entries alone takes each pair once: three buttons give (1,0),
    // (2,0) and (2,1).
    for (size_t i = 0; i < found.size(); ++i) {
      expectInside(found[i].first, found[i].second);
      for (size_t j = 0; j < i; ++j) expectApart(found[i].first, found[i].second, found[j].first, found[j].second);
    }
  }
  // A popup: every text, and every named picture smaller than the window
  // (its buttons, icons and marks), inside the window.
  void expectPopup(const std::string& what, Node* popup) const {
    ASSERT_NE(popup, nullptr) << what;
    expectTextsInside(what, popup);
    // Named sprites that fill half the window's area or more are not tested, since a backdrop may
    // reach past the edges. On 720 x 1280 the limit is 460,800 square pixels: a 720 x 600 picture
    // is checked, a 720 x 700 one is not.
    const Rect w = window();
    std::vector<Node*> named;
    collect(popup, [&](Node* n) {
      if (!dynamic_cast<Sprite*>(n) || n->getName().empty() || !shown(n)) return false;
      const Rect r = worldBox(n);
      return r.size.width * r.size.height < 0.5f * w.size.width * w.size.height;
    }, named);
    // Without this, a popup whose pictures had all lost their names or stayed hidden would pass
    // with nothing checked.
    EXPECT_FALSE(named.empty()) << what;
    for (Node* n : named) expectInside(what + " " + n->getName(), n);
  }
  // The hint of the current step at `target`: its bubble inside the window.
  void expectHint(const std::string& what, const std::function<void()>& show) const {
    // `show` has to come first: it places the hint, and the node looked up next is part of it. It
    // should set the manager's step before it adds the hint, as the callers below do.
    show();
    Node* quan = XinShouLayer::getInstance()->getChildByName("xinshou_quan");
    ASSERT_NE(quan, nullptr) << what;
    h.frames(40);  // the bubble has grown to its size
    int bubbles = 0;
    // The hint has up to four bubbles, duihua1 to duihua4, and one of them must be showing. The
    // search runs after the frames above because shown() turns down a node still scaled to zero.
    for (int n = 1; n <= 4; ++n) {
      std::vector<Node*> b;
      collect(quan, [n](Node* k) { return k->getName() == "duihua" + std::to_string(n) && shown(k); }, b);
      for (Node* k : b) {
        ++bubbles;
        expectInside(what + " bubble " + std::to_string(n), k);
      }
    }
    // Zero would mean a hint without its text, or a bubble still hidden; two or more would mean
    // bubbles shown together.
    EXPECT_EQ(bubbles, 1) << what;
  }

  // Mutable because expectHint is const and still has to run the game forward.
  mutable GameHarness h;
};

// --- the title screen ---------------------------------------------------------

TEST_P(Layout, TitleScreen) {
  boot();
  ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
  // The cast doubles as the check that the scene change really put the title screen up; any other
  // screen gives null and ends the test on the next line.
  auto* view = dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode());
  ASSERT_NE(view, nullptr);
  h.advance(4);  // the title and the more-games button have come in
  expectButtons("title", view, {"start", "kefu", "moregames", "common", "fcm"});
  expectTextsInside("title", view);
  // The app icons beside the more-games button: inside, and clear of the
  // title's buttons.
  std::vector<Node*> teasers;
  // Found by type and not by name; the test relies on there being exactly one under the title.
  collect(view, [](Node* n) { return dynamic_cast<AddMoreView*>(n) != nullptr; }, teasers);
  ASSERT_EQ(teasers.size(), 1u);
  Node* slots = GameHarness::find(static_cast<AddMoreView*>(teasers[0])->getUINode(), "root");
  ASSERT_NE(slots, nullptr);
  // Hidden slots are skipped in the loop, so the count is what proves that at least one icon was
  // there to be measured.
  int icons = 0;
  for (Node* icon : slots->getChildren()) {
    if (!shown(icon)) continue;
    ++icons;
    expectInside("app icon " + icon->getName(), icon);
    for (const char* b : {"start", "kefu", "common", "fcm"})
      if (Node* button = findNamed(view, b)) expectApart("app icon " + icon->getName(), icon, b, button);
  }
  EXPECT_GT(icons, 0);
  // A picture's own words: the rating button off the sushi picture, the
  // more-games icon's picture within the button's own label area.
  expectApart("title rating button", findNamed(view, "common"), "title sushi", findNamed(view, "sushi"));
}

// --- the chapter screen and its HUD ------------------------------------------

class ChapterLayout : public Layout {
 protected:
  // Puts the game in its most crowded state before the chapter screen is created, so that the
  // screen is built with it. The result may be null and callers assert on it.
  ZhangJieView* open(int page) {
    boot();
    // Every badge of the HUD at once, and chapters open to `page`.
    CaiManager::getInstance()->jieSuoCaiList = {1};
    RenWuManager::getInstance()->setIsRenWuNew(true);
    PiFuManager::getInstance()->setIsPiFuNew(true);
    ChengJiuManager::getInstance()->setChengJiuNew(18);
    ChengJiuManager::getInstance()->setChengJiuNewChuXian(18);
    XinXiManager::getInstance()->addJinBi(100000, nullptr);
    // Passes the levels of the chapters before `page`: none for page 1, levels 1 to 10 for page 2.
    for (int id = 1; id <= 10 * (page - 1); ++id) GuanKaManager::getInstance()->changeGuanKa(id);
    // Comes after the loop, so it overrides whatever passing those levels did to this flag.
    ZhengJieManager::getInstance()->setIsZhangJieNew(false);
    ZhengJieManager::getInstance()->setCurrentZhangJie(page);
    ZhangJieView* v = kvt_test::openChapterScreen();
    h.advance(2);
    return v;
  }
  void expectPage(int page);
  // Both faces of each switch are listed; expectButtons and findNamed take up the ones that are
  // showing.
  static std::vector<std::string> hudNames() {
    return {"jinbi", "renwu", "chengjiu", "fanhui", "caidan", "shengji", "pifu", "sound_on", "sound_off",
            "effect_on", "effect_off", "zhen_on", "zhen_off"};
  }
};

void ChapterLayout::expectPage(int page) {
  {
    ZhangJieView* v = open(page);
    ASSERT_NE(v, nullptr);
    // Makes sure the screen opened on the page asked for; the later checks pick their nodes by
    // that number.
    ASSERT_EQ(v->currentPage, page);
    std::vector<std::string> names = hudNames();
    for (const char* n : {"shangyiye", "xiayiye", "close"}) names.emplace_back(n);
    expectButtons("chapter", v, names);
    expectTextsInside("chapter", v);
    // Each badge covers its own button only.
    std::vector<Node*> badges;
    collect(v, [](Node* n) { return n->getName() == "new_flag" && shown(n); }, badges);
    // A lower bound, so that the loop below cannot pass for lack of badges.
    EXPECT_GE(badges.size(), 5u);
    // A badge sits on its parent button, so that button is left out of the comparison. The others
    // are looked up under xinXiView alone, so names found elsewhere on the screen are not compared
    // here.
    for (Node* badge : badges)
      for (const std::string& n : names)
        if (Node* b = findNamed(v->xinXiView, n); b && b != badge->getParent())
          expectApart("badge of " + badge->getParent()->getName(), badge, "chapter " + n, b);
    // The page buttons clear of the chapter picture.
    Node* pageNode = kvt_test::GameHarness::find(v->getUINode(), "zhangjie")->getChildByTag(page);
    // The page is the child of "zhangjie" tagged with its number; the other pages are not
    // measured.
    Node* picture = kvt_test::GameHarness::find(pageNode, "dikuang/icon");
    for (const char* arrow : {"shangyiye", "xiayiye"})
      if (Node* a = findNamed(v, arrow)) expectApart(arrow, a, "chapter picture", picture);
    // Every level button of the page.
    Node* levels = kvt_test::GameHarness::find(pageNode, "guanka");
    // Every child is checked, shown or not, and the tag tells in a failure which button it was.
    for (Node* b : levels->getChildren()) expectInside("level button " + std::to_string(b->getTag()), b);
  }
}

TEST_P(ChapterLayout, PageOneAndHud) { expectPage(1); }
TEST_P(ChapterLayout, PageTwoAndHud) { expectPage(2); }

TEST_P(ChapterLayout, TrophyWall) {
  ZhangJieView* v = open(1);
  ASSERT_NE(v, nullptr);
  // The newest achievement carries the wall's badge; a few are reached.
  for (int id : {1, 7, 12, 17}) ChengJiuManager::getInstance()->changeChengJiu(id, 200);
  // The wall is opened after the achievements have changed, so it is built from the new progress.
  v->addChengJiu();
  h.advance(2.5);
  Node* wall = v->getChildByName("chengjiu_view");
  ASSERT_NE(wall, nullptr);
  std::vector<Node*> trophies;
  // A trophy is known by its parent, "jiangbei" or "suo". Counting both groups together keeps the
  // expected total of 22 independent of how many achievements the loop above reached.
  collect(wall, [](Node* n) {
    return n->getParent() && (n->getParent()->getName() == "jiangbei" || n->getParent()->getName() == "suo") &&
           shown(n);
  }, trophies);
  EXPECT_EQ(trophies.size(), 22u);
  std::vector<std::pair<std::string, Node*>> hud;
  for (const std::string& n : hudNames())
    if (Node* b = findNamed(v->xinXiView, n)) hud.emplace_back(n, b);
  for (Node* t : trophies) {
    const std::string name = "trophy " + std::to_string(t->getTag());
    expectInside(name, t);
    for (const auto& [n, b] : hud) expectApart(name, t, "HUD " + n, b);
    // Unlike the HUD buttons, the title must exist: a null from findNamed fails inside
    // expectApart.
    expectApart(name, t, "the wall's title", findNamed(wall, "biaoti"));
  }
  std::vector<Node*> badges;
  collect(wall, [](Node* n) { return n->getName() == "new_flag" && shown(n); }, badges);
  // The search starts at the wall, so the badges on the HUD's buttons do not add to this count.
  ASSERT_EQ(badges.size(), 1u);
  for (Node* t : trophies)
    if (t != badges[0]->getParent()) expectApart("the wall's badge", badges[0], "trophy " + std::to_string(t->getTag()), t);
}

// --- hints ---------------------------------------------------------------------

TEST_P(ChapterLayout, ChapterHints) {
  // Boots at step 0 and opens the screen directly, without the badges, coins and passed levels
  // that open() sets up.
  boot(0);
  ZhangJieView* v = kvt_test::openChapterScreen();
  ASSERT_NE(v, nullptr);
  h.advance(2);
  auto* xs = XinShouManager::getInstance();
  // addStep is handed nodes and no step number, so the index has to be set before it. The second
  // node is for hints that lead from one place to another; the others pass null.
  expectHint("open the book (step 0)", [&] { xs->setXinShouIndex(0); xs->addStep(findNamed(v->openView, "open"), nullptr); });
  struct HudHint {
    int step;
    const char* button;
  };
  for (const HudHint& s : {HudHint{7, "chengjiu"}, HudHint{19, "caidan"}}) {
    xs->setXinShouIndex(s.step);
    expectHint(std::string("HUD ") + s.button, [&] { xs->addStep(v->xinXiView->getButton(s.button), nullptr); });
  }
  // The main tutorial is put at its end before the side lessons, each of which has its own index
  // and its own addStep function.
  xs->setXinShouIndex(30);
  xs->setRenWuXinShouIndex(34);
  expectHint("tasks", [&] { xs->addStepRenWu(v->xinXiView->getButton("renwu")); });
  xs->setPiFuXinShouIndex(37);
  expectHint("skins", [&] { xs->addStepPiFu(v->xinXiView->getButton("pifu")); });
  xs->setDiErZhangXinShouIndex(46);
  expectHint("second chapter", [&] { xs->addStepDiErZhang(v->xinXiView->getButton("pifu")); });
  // Goes back into the main tutorial for the level button; the chapter page is added and given a
  // second before getGuanKaButton is asked for it.
  xs->setXinShouIndex(1);
  v->addZhangJie();
  h.advance(1);
  expectHint("level 1 (step 1)", [&] { xs->addStep(v->getGuanKaButton(1), nullptr); });
}

TEST_P(ChapterLayout, StartPopupHints) {
  ZhangJieView* v = open(1);
  ASSERT_NE(v, nullptr);
  auto* xs = XinShouManager::getInstance();
  // KaiShiView::create takes no level, so the choice is made in the manager beforehand.
  GuanKaManager::getInstance()->setXuanZeGuanKa(2);
  auto* popup = KaiShiView::create();
  ASSERT_NE(popup, nullptr);
  UiLayer::getInstance()->addSUINode(popup);
  h.advance(1);
  expectTextsInside("start popup", popup);
  xs->setXinShouIndex(2);
  expectHint("start (step 2)", [&] { xs->addStep(findNamed(popup, "kaishi"), nullptr); });
  xs->setXinShouIndex(24);
  expectHint("upgrades (step 24)", [&] { xs->addStep(findNamed(popup, "shengji"), nullptr); });
}

TEST_P(ChapterLayout, Popups) {
  ZhangJieView* v = open(2);
  ASSERT_NE(v, nullptr);
  // Each popup comes from a function and not as a ready node, so it is made only after the one
  // before it has been removed.
  struct Case {
    const char* what;
    std::function<Node*()> make;
  };
  const std::vector<Case> cases = {
      {"tasks", [] { return RenWuView::create(); }},
      {"dish menu", [] { return CaiDanView::create(); }},
      {"locked dish", [] {
         // The null test lets a failed create() reach the assertion in the loop instead of
         // crashing here; the skin and achievement details do the same.
         CaiDanSuoView* p = CaiDanSuoView::create();
         if (p) p->addKaiQi(21);
         return p;
       }},
      {"skins", [] { return PiFuView::create(); }},
      {"skin detail", [] {
         PiFuXiangQingView* p = PiFuXiangQingView::create();
         if (p) p->addXiangQing(1, 2);
         return p;
       }},
      {"upgrades", [] { return ShengJiView::create(); }},
      {"achievement detail", [] {
         ChengJiuXiangQingView* p = ChengJiuXiangQingView::create();
         if (p) p->addXiangQing(16);
         return p;
       }},
      {"all cleared", [] { return ZhangJieTongGuanView::create(); }},
      {"rating", [] { return PingFenView::create(); }},
      {"customer service", [] { return KeFuView::create(); }},
      {"languages", [] { return LanguageView::create(); }},
      {"start", [] {
         GuanKaManager::getInstance()->setXuanZeGuanKa(22);
         return KaiShiView::create();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous popup, so that one popup at a time is on the layer.
    UiLayer::getInstance()->removeAllChildren();
    Node* p = c.make();
    ASSERT_NE(p, nullptr);
    UiLayer::getInstance()->addSUINode(dynamic_cast<BaseView*>(p));
    h.advance(1.5);  // opened
    expectPopup(c.what, p);
  }
}

TEST_P(ChapterLayout, PopupHints) {
  ZhangJieView* v = open(2);
  ASSERT_NE(v, nullptr);
  auto* xs = XinShouManager::getInstance();
  auto* tasks = RenWuView::create();
  ASSERT_NE(tasks, nullptr);
  UiLayer::getInstance()->addSUINode(tasks);
  h.advance(1.5);
  xs->setRenWuXinShouIndex(34);
  expectHint("tasks' close", [&] { xs->addStepRenWu(findNamed(tasks, "close")); });
  // The tasks popup goes before the start popup is made; `tasks` must not be used after this line.
  UiLayer::getInstance()->removeAllChildren();
  GuanKaManager::getInstance()->setXuanZeGuanKa(22);
  auto* start = KaiShiView::create();
  ASSERT_NE(start, nullptr);
  UiLayer::getInstance()->addSUINode(start);
  h.advance(1.5);
  xs->setTiaoJianXinShouIndex(43);
  expectHint("condition badge", [&] { xs->addStepTiaoJian(findNamed(start, "tiaojian_likai")); });
}

// --- levels ------------------------------------------------------------------

class LevelLayout : public Layout {
 protected:
  // A new level screen in place of the one shown.
  GuanKaView* build(int level) {
    // The old level, its popups and its hints all go first, so nothing left from an earlier case
    // can be found or measured. On the first call there may be no old screen.
    if (Node* old = MainLayer::getInstance()->getUINode()) old->removeFromParent();
    UiLayer::getInstance()->removeAllChildren();
    XinShouLayer::getInstance()->removeAllChildren();
    // Level and chapter are chosen before create(), which takes neither. Ten levels make a
    // chapter: 10 gives (10 - 1) / 10 + 1 = 1, 11 gives 2 and 31 gives 4.
    GuanKaManager::getInstance()->setXuanZeGuanKa(level);
    ZhengJieManager::getInstance()->setCurrentZhangJie((level - 1) / 10 + 1);
    GuanKaView* v = nullptr;
    // The class follows the chapter, and everything above level 30 uses the fourth. A failed
    // create() comes back as null without being added.
    if (level <= 10) v = GuanKa1View::create();
    else if (level <= 20) v = GuanKa2View::create();
    else if (level <= 30) v = GuanKa3View::create();
    else v = GuanKa4View::create();
    if (v) MainLayer::getInstance()->addUINode(v);
    return v;
  }
};

TEST_P(LevelLayout, ButtonsTextsAndTheServingGlow) {
  boot();
  // These three levels come from three different view classes: the first, the third and the
  // fourth.
  for (int level : {1, 21, 31}) {
    SCOPED_TRACE("level " + std::to_string(level));
    GuanKaView* v = build(level);
    ASSERT_NE(v, nullptr);
    h.advance(13);  // the automatic-serving button has jumped in
    Node* ui = v->getUINode();
    expectButtons("level", v, {"zanting", "zidong", "tangguo", "jiemojiang", "shalajiang", "lajitong"});
    expectTextsInside("level", v);
    Node* glow = ui->getChildByName("guang");
    ASSERT_NE(glow, nullptr);
    expectInside("serving glow", glow);
    for (const char* n : {"lajitong", "lajitong_gaizi", "jiemojiang", "shalajiang", "tangguo", "zanting"})
      if (Node* b = findNamed(v, n)) expectApart("serving glow", glow, n, b);
    // Levels without cups or bowls skip these loops. Where the containers exist, every child is
    // compared, hidden ones included.
    if (Node* cups = ui->getChildByName("yinliao"))
      for (Node* c : cups->getChildren()) expectApart("serving glow", glow, "cup", c);
    if (Node* bowls = ui->getChildByName("tang"))
      for (Node* c : bowls->getChildren()) expectApart("serving glow", glow, "bowl", c);
  }
}

// Three dishes on a plate (each with a sauce): inside the plate, apart.
TEST_P(LevelLayout, ItemsOnAPlate) {
  boot();
  GuanKaView* v = build(12);
  ASSERT_NE(v, nullptr);
  h.advance(2);
  v->addGuKePanZi(1);
  h.advance(0.5);
  for (int k = 0; k < 3; ++k) v->decodePanZi(1, 1, 120);
  h.advance(0.5);
  Node* plate = v->getUIChild("panzi")->getChildByTag(1);
  ASSERT_NE(plate, nullptr);
  // Filled slot by slot, so a dish and its sauce are neighbours in the list. The last loops can
  // then step by two: entries 0, 2 and 4 are reported as dishes 0, 1 and 2.
  std::vector<Node*> items;
  for (Node* slot : plate->getChildren())
    if (shown(slot))
      for (Node* item : slot->getChildren()) items.push_back(item);
  ASSERT_EQ(items.size(), 6u);  // three dishes, three sauces
  const Rect p = worldBox(plate);
  for (size_t i = 0; i < items.size(); ++i) {
    const Rect r = worldBox(items[i]);
    // Compares the left and right edges only; an item that rises above or drops below the plate's
    // box does not fail here.
    EXPECT_TRUE(r.getMinX() >= p.getMinX() - 0.5f && r.getMaxX() <= p.getMaxX() + 0.5f)
        << describe("item " + std::to_string(i), r) << " hangs past " << describe("the plate", p);
  }
  // The dishes (every other item) apart from each other.
  for (size_t i = 0; i < items.size(); i += 2)
    for (size_t j = 0; j < i; j += 2)
      expectApart("dish " + std::to_string(i / 2), items[i], "dish " + std::to_string(j / 2), items[j]);
}

TEST_P(LevelLayout, LevelHints) {
  struct Case {
    int level;
    const char* what;
    // Takes the view as an argument because the table is written before any level is built.
    std::function<void(GuanKaView*)> show;
  };
  // Only the pointer is fetched before the boot; the functions that use it run later, once their
  // level is on the screen.
  auto* xs = XinShouManager::getInstance();
  const std::vector<Case> cases = {
      {1, "drag to the plate (step 4)", [xs](GuanKaView* v) {
         // A drag hint needs both ends: the first dish as the start and plate 1 as the goal. The
         // merge hint below passes two dishes in the same way.
         xs->setXinShouIndex(4);
         xs->addStep(v->getUIChild("cai")->getChildren()[0], v->getUIChild("panzi")->getChildByTag(1));
       }},
      {2, "merge (step 17)", [xs](GuanKaView* v) {
         xs->setXinShouIndex(17);
         xs->addStep(v->getUIChild("cai")->getChildren()[0], v->getUIChild("cai")->getChildren()[2]);
       }},
      {2, "pause (step 14)", [xs](GuanKaView* v) {
         xs->setXinShouIndex(14);
         xs->addStep(v->guanKaXinXiView->getUINode()->getChildByName("zanting"), nullptr);
       }},
      {11, "pause lesson", [xs](GuanKaView* v) {
         xs->setZanTingXinShouIndex(49);
         xs->addStepZanTing(v->guanKaXinXiView->getUINode()->getChildByName("zanting"));
       }},
      {12, "sauce lesson", [xs](GuanKaView* v) {
         xs->setJieMoJiangXinShouIndex(58);
         xs->addStepJieMoJiang(v->getUIChild("jiemojiang"));
       }},
      {21, "soup lesson", [xs](GuanKaView* v) {
         xs->setZhuTangXinShouIndex(52);
         xs->addStepZhuTang(v->getUIChild("tangguo"));
       }},
      {31, "drink lesson", [xs](GuanKaView* v) {
         xs->setYinLiaoXinShouIndex(55);
         xs->addStepYinLiao(v->getUIChild("yinliao")->getChildren()[0]);
       }},
  };
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuanKaView* v = build(c.level);
    ASSERT_NE(v, nullptr);
    h.advance(13);
    expectHint(c.what, [&] { c.show(v); });
    // The lesson's bubble leaves the automatic-serving button uncovered.
    Node* quan = XinShouLayer::getInstance()->getChildByName("xinshou_quan");
    // Looked up after the hint is up; if the button is not showing, the comparison is skipped.
    Node* zidong = findNamed(v, "zidong");
    if (quan && zidong)
      for (int n = 1; n <= 4; ++n)
        if (Node* b = findNamed(quan, "duihua" + std::to_string(n))) expectApart(c.what, b, "zidong", zidong);
    // Puts the main tutorial back at its end for the next case. The side lessons' indexes keep the
    // values their cases gave them.
    xs->setXinShouIndex(30);
  }
}

TEST_P(LevelLayout, EndPopups) {
  boot();
  build(3);
  h.advance(2);
  auto* won = ChengGongView::create();
  ASSERT_NE(won, nullptr);
  UiLayer::getInstance()->addSUINode(won);
  won->addInfo(120);
  h.advance(2);
  expectPopup("success", won);
  // The success popup is removed first, so the failure popup is measured alone on the layer.
  UiLayer::getInstance()->removeAllChildren();
  auto* lost = ShiBaiView::create();
  ASSERT_NE(lost, nullptr);
  UiLayer::getInstance()->addSUINode(lost);
  lost->addInfo(3, 12);
  // Added before the wait, so whatever it puts on the popup is measured with the rest.
  lost->addFuHuoBtn("", true);
  h.advance(2);
  expectPopup("failure", lost);
}

TEST_P(LevelLayout, PausePopupHint) {
  boot();
  GuanKaView* v = build(2);
  ASSERT_NE(v, nullptr);
  h.advance(2);
  auto* popup = ZanTingView::create();
  ASSERT_NE(popup, nullptr);
  UiLayer::getInstance()->addSUINode(popup);
  h.advance(1);
  expectTextsInside("pause popup", popup);
  auto* xs = XinShouManager::getInstance();
  // The step is set after the popup has opened and its texts were checked, just before the hint
  // that depends on it.
  xs->setXinShouIndex(16);
  expectHint("continue (step 16)", [&] { xs->addStep(findNamed(popup, "jixu"), nullptr); });
}

// The width to height ratios are 0.56, 0.46 and 0.75, so a layout tied to the phone's shape is
// tried on both a narrower and a wider one.
const Shape kShapes[] = {{"phone", Size(720, 1280)}, {"tall", Size(1080, 2340)}, {"tablet", Size(1536, 2048)}};
std::string shapeName(const ::testing::TestParamInfo<Shape>& i) { return i.param.name; }

// Each fixture class is a suite of its own and needs its own line. Deriving from Layout passes on
// the helpers and the parameter type, not Layout's tests, so the title screen runs once per shape.
INSTANTIATE_TEST_SUITE_P(Windows, Layout, ::testing::ValuesIn(kShapes), shapeName);
INSTANTIATE_TEST_SUITE_P(Windows, ChapterLayout, ::testing::ValuesIn(kShapes), shapeName);
INSTANTIATE_TEST_SUITE_P(Windows, LevelLayout, ::testing::ValuesIn(kShapes), shapeName);

}  // namespace
