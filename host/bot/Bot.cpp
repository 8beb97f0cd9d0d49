#include "bot/Bot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "bot/ScreenRead.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/render/Label.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

namespace bot {

namespace {

constexpr int kTouchId = 7;
// A new screen or popup is left alone this long: it slides or scales in.
constexpr int kSettleFrames = 60;
// Frames a finger takes from one place to the next in a drag.
constexpr int kDragMoves = 6;
// How long a tapped button is given to close its popup or switch the screen.
constexpr int kAwaitFrames = 180;

kvt::Director* director() { return kvt::Director::getInstance(); }
kvt::Node* layer(int index) {
  // The scene's five layers in their order: main, buttons, popups,
  // tutorial, effects.
  kvt::Scene* s = director()->getRunningScene();
  if (!s || static_cast<int>(s->getChildren().size()) <= index) return nullptr;
  return s->getChildren()[static_cast<size_t>(index)];
}
kvt::Node* mainScreen() {
  kvt::Node* main = layer(0);
  if (!main) return nullptr;
  for (auto it = main->getChildren().rbegin(); it != main->getChildren().rend(); ++it)
    if ((*it)->isVisible()) return *it;
  return nullptr;
}
kvt::Node* topPopup() {
  kvt::Node* ui = layer(2);
  if (!ui) return nullptr;
  for (auto it = ui->getChildren().rbegin(); it != ui->getChildren().rend(); ++it)
    if (shown(*it)) return *it;
  return nullptr;
}
kvt::Node* effects() { return layer(4); }

bool onWindow(const kvt::Vec2& p) {
  const kvt::Size w = director()->getWinSize();
  return p.x > 0 && p.y > 0 && p.x < w.width && p.y < w.height;
}

int number(const kvt::Node* n) {
  auto* l = dynamic_cast<const kvt::Label*>(n);
  return l ? std::atoi(l->getString().c_str()) : -1;
}

// Every shown node named `name` under `root`.
void collect(kvt::Node* root, const std::string& name, std::vector<kvt::Node*>& out) {
  if (!root || !root->isVisible()) return;
  if (root->getName() == name && shown(root)) out.push_back(root);
  for (kvt::Node* c : root->getChildren()) collect(c, name, out);
}

void dump(const kvt::Node* n, int depth) {
  if (depth > 30) return;
  const kvt::Vec2 at = centre(n);
  auto* label = dynamic_cast<const kvt::Label*>(n);
  std::printf("%*s%s tag %d %s op %d at (%.0f, %.0f) %s%s\n", depth * 2, "", n->getName().c_str(), n->getTag(),
              n->isVisible() ? "shown" : "hidden", n->getOpacity(), at.x, at.y, image(n).c_str(),
              label ? ("'" + label->getString() + "'").c_str() : "");
  for (const kvt::Node* c : n->getChildren()) dump(c, depth + 1);
}

}  // namespace

void Bot::trace(const char* rule, const kvt::Vec2& at) {
  static const bool on = std::getenv("KVT_BOT_TRACE") != nullptr;
  if (on) std::printf("bot rule: %s at (%.0f, %.0f) (at %.2f s)\n", rule, at.x, at.y, director()->getTotalTime());
}

void Bot::tap(const kvt::Vec2& at, const char* rule) {
  trace(rule, at);
  _rule = rule;
  _steps = {{Step::Down, at, 1}, {Step::Up, at, 6}};
  _next = 0;
}

void Bot::drag(const kvt::Vec2& from, const kvt::Vec2& to, const char* rule) {
  trace(rule, from);
  _rule = rule;
  _steps.clear();
  _steps.push_back({Step::Down, from, 1});
  for (int i = 1; i <= kDragMoves; ++i)
    _steps.push_back({Step::Move, from + (to - from) * (static_cast<float>(i) / kDragMoves), 1});
  _steps.push_back({Step::Move, to, 1, true});
  _steps.push_back({Step::Up, to, 2, true});
  _next = 0;
}

void Bot::back(const char* rule) {
  trace(rule, {});
  _rule = rule;
  _steps = {{Step::Back, {}, 60}};
  _next = 0;
}

bool Bot::settled(kvt::Node* screen, kvt::Node* popup) {
  if (screen != _screen.get() || popup != _popup.get()) {
    _screen = screen;
    _popup = popup;
    _seenFrames = 0;
    _triedRows.clear();
  }
  return ++_seenFrames > kSettleFrames;
}

void Bot::look() {
  kvt::EventDispatcher* d = director()->getEventDispatcher();
  static const double dumpAt = std::getenv("KVT_BOT_DUMP") ? std::atof(std::getenv("KVT_BOT_DUMP")) : -1;
  if (dumpAt >= 0 && director()->getTotalTime() >= dumpAt && director()->getTotalTime() < dumpAt + 0.01)
    if (director()->getRunningScene()) dump(director()->getRunningScene(), 0);
  if (_waitFrames > 0) {
    --_waitFrames;
    return;
  }
  if (_next < _steps.size()) {
    Step s = _steps[_next++];
    // The image is held with its drop point up and left of the finger.
    kvt::Node* image = s.aim && effects() ? effects()->getChildByName("drop_view") : nullptr;
    if (image) {
      const kvt::Size z = image->getContentSize();
      s.at += kvt::Vec2(0.3f * z.width * image->getScaleX(), -0.3f * z.height * image->getScaleY());
    }
    switch (s.kind) {
      case Step::Down: d->touchBegan(kTouchId, s.at); break;
      case Step::Move: d->touchMoved(kTouchId, s.at); break;
      case Step::Up: d->touchEnded(kTouchId, s.at); break;
      case Step::Back:
        d->keyPressed(kvt::KeyCode::BACK);
        d->keyReleased(kvt::KeyCode::BACK);
        break;
    }
    _waitFrames = s.wait;
    return;
  }
  // wait: a drag image flying back, the video spinner, a screen moving in.
  kvt::Node* fx = effects();
  if (fx && (fx->getChildByName("drop_view") || findShown(layer(2), "video_loading"))) return;
  kvt::Node* screen = mainScreen();
  kvt::Node* popup = topPopup();
  if (!settled(screen, popup)) return;
  // A button tapped on a popup or a screen between levels is given time to
  // act: a closing popup still shows for a while, and a second tap would
  // land on what lies under it.
  if (_awaitFrames > 0 && screen == _awaitScreen.get() && popup == _awaitPopup.get()) {
    --_awaitFrames;
    return;
  }
  _awaitFrames = 0;
  kvt::Node* root = nullptr;
  if (handRule() || (popup && popupRule(popup)) || (!popup && screenRule(screen, root))) {
    await(screen, popup);
    return;
  }
  if (!popup && screen) levelRule(root);
}

void Bot::await(kvt::Node* screen, kvt::Node* popup) {
  _awaitScreen = screen;
  _awaitPopup = popup;
  _awaitFrames = kAwaitFrames;
}

bool Bot::screenRule(kvt::Node* screen, kvt::Node*& root) {
  if (!screen) return false;
  // Every frame of a level comes here first: the screen is walked once for
  // all it may show, the level's counter included. Nothing changes the tree
  // while the rules read it.
  std::vector<kvt::Node*> groups;
  Sought sought[] = {{"agree"}, {"kaichang"}, {"guanka", nullptr, &groups}, {"cai"}};
  findShown(screen, sought, std::size(sought));
  root = sought[3].first ? sought[3].first->getParent() : nullptr;
  if (kvt::Node* agree = sought[0].first) return tap(centre(agree), "agree"), true;
  if (kvt::Node* title = sought[1].first) {
    if (kvt::Node* start = findShown(title, "start")) return tap(centre(start), "start"), true;
  }
  return chapterRule(screen, groups);
}

bool Bot::handRule() {
  kvt::Node* fx = effects();
  kvt::Node* hand = fx ? fx->getChildByName("click_head") : nullptr;
  if (!shown(hand)) return false;
  // A hand over a level in play is followed by the serving rules, which
  // serve what it points at anyway.
  tap(hand->getParent()->convertToWorldSpace(hand->getPosition()), "hand");
  return true;
}

bool Bot::popupRule(kvt::Node* popup) {
  // The upgrade list: rows with an upgrade's picture and a price.
  std::vector<kvt::Node*> prices;
  collect(popup, "jiage", prices);
  for (kvt::Node* price : prices)
    if (image(price->getParent()->getChildByName("icon")).find("zhuye/shengji/") != std::string::npos)
      return upgradeRule(popup);
  // One tap on buy per detail popup: one that stays (too few coins) is closed.
  if (kvt::Node* buy = findShown(popup, "queding"); buy && popup != _boughtIn.get()) {
    _boughtIn = popup;
    return tap(centre(buy), "buy"), true;
  }
  if (kvt::Node* tutorial = findShown(popup, "xiayibu")) return tap(centre(tutorial), "next"), true;
  for (const char* name : {"agree", "kaishi", "jixu", "chongwan", "close", "btn_close"}) {
    if (kvt::Node* b = findShown(popup, name); b && ready(b)) {
      tap(centre(b), name);
      return true;
    }
  }
  back("back");
  return true;
}

bool Bot::upgradeRule(kvt::Node* list) {
  // The list's own purse is redrawn at each purchase; the chapter screen's
  // waits for its coins to fly in.
  kvt::Node* purse = findShown(list, "jinbi");
  if (!purse) purse = findShown(mainScreen(), "jinbi");
  const int coins = purse ? number(purse->getChildByName("num")) : 0;
  kvt::Node* pick = nullptr;
  int pickPrice = 0;
  bool chef = false;
  std::vector<kvt::Node*> prices;
  collect(list, "jiage", prices);
  for (kvt::Node* price : prices) {
    const int p = number(price->getChildByName("num"));
    kvt::Node* frame = price->getParent();
    if (p <= 0 || p > coins || !onWindow(centre(frame))) continue;
    // A row tapped once in this visit that opened nothing lies outside the
    // list's scrolled window.
    bool tried = false;
    for (const kvt::Vec2& t : _triedRows) tried = tried || t.distance(centre(frame)) < 4;
    if (tried) continue;
    const bool isChef = image(frame->getChildByName("icon")).find("chushishengji") != std::string::npos;
    if (!pick || (isChef && !chef) || (chef == isChef && p < pickPrice)) {
      pick = frame;
      pickPrice = p;
      chef = isChef;
    }
  }
  if (pick) {
    _triedRows.push_back(centre(pick));
    ++_upgrades;
    if (std::getenv("KVT_BOT_TRACE")) std::printf("bot upgrade: coins %d, price %d\n", coins, pickPrice);
    tap(centre(pick), "upgrade");
    return true;
  }
  if (kvt::Node* close = findShown(list, "close")) return tap(centre(close), "close"), true;
  return false;
}

bool Bot::chapterRule(kvt::Node* screen, const std::vector<kvt::Node*>& groups) {
  if (groups.empty()) return false;
  if (kvt::Node* open = findShown(screen, "open")) return tap(centre(open), "open"), true;
  // The frontier level shows its own button picture; a page without it
  // lies before the frontier when its last level is open, else after it.
  kvt::Node* frontier = nullptr;
  kvt::Node* last = nullptr;
  for (kvt::Node* g : groups)
    for (kvt::Node* b : g->getChildren()) {
      // The other chapters' pages lie beside this one, off the window.
      if (!shown(b) || !onWindow(centre(b))) continue;
      if (!last || b->getTag() > last->getTag()) last = b;
      if (ready(b) && image(b).find("guoguan.png") != std::string::npos) frontier = b;
    }
  if (frontier) return tap(centre(frontier), "level"), true;
  kvt::Node* turn = findShown(screen, last && ready(last) ? "xiayiye" : "shangyiye");
  if (turn && ready(turn)) return tap(centre(turn), "page"), true;
  return false;
}

namespace {

// `root` is the level's levelRoot().
kvt::Node* station(kvt::Node* root, const char* name) { return root ? root->getChildByName(name) : nullptr; }
// A full bowl or cup: shown at full opacity and standing still.
kvt::Node* full(kvt::Node* root, const char* name) {
  kvt::Node* s = station(root, name);
  if (!shown(s)) return nullptr;
  for (kvt::Node* c : s->getChildren())
    if (ready(c) && c->getNumberOfRunningActions() == 0) return c;
  return nullptr;
}
const Dish* find(const std::vector<Dish>& dishes, const std::string& img, const std::string& sauce,
                 const Dish* other = nullptr) {
  for (const Dish& d : dishes)
    if (&d != other && d.image == img && d.sauce == sauce) return &d;
  return nullptr;
}
// A dish some open order may still use: wanted as it is, or a lower tier of
// a wanted sushi, to be merged up.
bool useful(const Dish& d, const std::vector<Guest>& guests) {
  std::string fam, wantFam;
  int tier = 0, wantTier = 0;
  const bool sushi = sushiTier(d.image, fam, tier);
  for (const Guest& g : guests)
    for (const Want& w : g.wants) {
      if (w.image == d.image && (d.sauce.empty() || d.sauce == w.sauce)) return true;
      if (sushi && d.sauce.empty() && sushiTier(w.image, wantFam, wantTier) && wantFam == fam && tier < wantTier)
        return true;
    }
  return false;
}

}  // namespace

bool Bot::levelRule(kvt::Node* root) {
  kvt::Node* plates = station(root, "panzi");
  if (!plates) return false;
  const std::vector<Dish> dishes = counterDishesAt(root);
  std::vector<Guest> guests = seatedGuestsAt(root);
  // The customer closest to leaving is served first.
  std::stable_sort(guests.begin(), guests.end(),
                   [](const Guest& a, const Guest& b) { return a.patience < b.patience; });
  for (const Guest& g : guests) {
    kvt::Node* plate = plates->getChildByTag(g.seat);
    if (!plate) continue;
    const kvt::Vec2 to = centre(plate);
    for (const Want& w : g.wants) {
      if (w.image == "soup") {
        if (kvt::Node* bowl = full(root, "tang")) return drag(centre(bowl), to, "soup"), true;
        kvt::Node* pot = station(root, "tangguo");
        if (ready(pot) && !full(root, "tang")) return tap(centre(pot), "cook"), true;
        continue;
      }
      if (w.image == "drink") {
        if (kvt::Node* cup = full(root, "yinliao")) return drag(centre(cup), to, "drink"), true;
        continue;
      }
      if (const Dish* d = find(dishes, w.image, w.sauce)) return drag(centre(d->node), to, "serve"), true;
      if (!w.sauce.empty()) {
        const char* name = w.sauce.find("jiemojiang") != std::string::npos ? "jiemojiang" : "shalajiang";
        kvt::Node* bottle = station(root, name);
        if (const Dish* d = find(dishes, w.image, ""); d && ready(bottle))
          return drag(centre(bottle), centre(d->node), "sauce"), true;
      }
      std::string fam;
      int tier = 0;
      if (!sushiTier(w.image, fam, tier)) continue;
      for (int t = tier - 1; t >= 0; --t) {
        const Dish* a = find(dishes, sushiImage(fam, t), "");
        const Dish* b = a ? find(dishes, sushiImage(fam, t), "", a) : nullptr;
        if (b) return drag(centre(a->node), centre(b->node), "merge"), true;
      }
    }
  }
  // Nothing to serve: a full counter of dishes nobody wants is cleared.
  kvt::Node* bin = station(root, "lajitong");
  if (guests.empty() || emptySlotsAt(root) > 0 || !shown(bin)) return false;
  for (const Dish& d : dishes)
    if (!useful(d, guests)) return drag(centre(d.node), centre(bin), "bin"), true;
  return false;
}

}  // namespace bot
