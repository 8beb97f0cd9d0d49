/*
 * Reads the node tree into the few facts the bot decides on: what is visible, where it is, which
 * dishes lie on the counter and what each customer still wants. shown() and ready() are the tests
 * the searches and level readers build on. The level readers start from the root found by
 * levelRoot() and give empty results when it is null. Nothing here changes the tree, and the
 * results hold plain node pointers, so they must be used before the tree changes and read afresh
 * next time.
 */
#include "bot/ScreenRead.h"

#include <cstdlib>

#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"

namespace bot {

bool shown(const kvt::Node* n) {
  // Null counts as not shown, so the result of a child lookup can be passed in directly.
  if (!n || !n->isRunning() || n->getDisplayedOpacity() == 0) return false;
  for (const kvt::Node* p = n; p; p = p->getParent())
    if (!p->isVisible()) return false;
  return true;
}

// A node at kBusy (254) is therefore shown but not ready.
bool ready(const kvt::Node* n) { return shown(n) && n->getOpacity() == 255; }

// The node must not be null; callers check it first.
kvt::Vec2 centre(const kvt::Node* n) {
  const kvt::Size s = n->getContentSize();
  return n->convertToWorldSpace(kvt::Vec2(s.width / 2, s.height / 2));
}

kvt::Node* findShown(kvt::Node* root, const std::string& name) {
  // A hidden node ends the search of its whole branch, while a faded-out one is merely not
  // returned and its children are still searched.
  if (!root || !root->isVisible()) return nullptr;
  if (root->getName() == name && shown(root)) return root;
  for (kvt::Node* c : root->getChildren())
    if (kvt::Node* f = findShown(c, name)) return f;
  return nullptr;
}

void findShown(kvt::Node* root, Sought* sought, size_t count) {
  if (!root || !root->isVisible()) return;
  const std::string_view name = root->getName();
  if (!name.empty())
    for (size_t i = 0; i < count; ++i) {
      Sought& s = sought[i];
      // The cheap tests come first, because shown() climbs to the scene for each node it is asked
      // about. An entry without `all` is finished once `first` is set.
      if (name.size() != s.name.size() || (s.first && !s.all) || name != s.name || !shown(root)) continue;
      if (!s.first) s.first = root;
      if (s.all) s.all->push_back(root);
    }
  for (kvt::Node* c : root->getChildren()) findShown(c, sought, count);
}

std::string image(const kvt::Node* n) {
  auto* s = dynamic_cast<const kvt::Sprite*>(n);
  return s ? s->getResourceName() : std::string();
}

// For "a/shousi/x_3.png" the family is "a/shousi/x_" and the tier 3. The family keeps its path and
// underscore so that sushiImage() can simply append another number. Both outputs are left
// untouched on false.
bool sushiTier(const std::string& image, std::string& family, int& tier) {
  const size_t under = image.rfind('_');
  const size_t dot = image.rfind(".png");
  if (under == std::string::npos || dot == std::string::npos || dot <= under + 1) return false;
  if (image.find("/shousi/") == std::string::npos) return false;
  char* end = nullptr;
  const long t = std::strtol(image.c_str() + under + 1, &end, 10);
  // The number must end exactly at the dot, which turns away "x_3b.png"; a number too large for
  // long comes back as its limit and fails the range test.
  if (end != image.c_str() + dot || t < 0 || t > 99) return false;
  family = image.substr(0, under + 1);
  tier = static_cast<int>(t);
  return true;
}

std::string sushiImage(const std::string& family, int tier) { return family + std::to_string(tier) + ".png"; }

namespace {
kvt::Node* child(kvt::Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
}  // namespace

kvt::Node* levelRoot(kvt::Node* level) {
  // The level view holds its scene file's root as a child; the stations are
  // named children of that root.
  kvt::Node* cai = findShown(level, "cai");
  return cai ? cai->getParent() : nullptr;
}

std::vector<Dish> counterDishes(kvt::Node* level) { return counterDishesAt(levelRoot(level)); }
int emptySlots(kvt::Node* level) { return emptySlotsAt(levelRoot(level)); }
std::vector<Guest> seatedGuests(kvt::Node* level) { return seatedGuestsAt(levelRoot(level)); }

// Three levels share the name "cai": the counter, the dish in a slot and the picture in the dish.
std::vector<Dish> counterDishesAt(kvt::Node* root) {
  std::vector<Dish> out;
  kvt::Node* counter = child(root, "cai");
  if (!counter) return out;
  for (kvt::Node* slot : counter->getChildren()) {
    kvt::Node* d = slot->getChildByName("cai");
    // A dish flying in, jumping from a merge or on its way to a plate moves.
    if (!ready(slot) || !shown(d) || d->getNumberOfRunningActions() > 0) continue;
    kvt::Node* pic = d->getChildByName("cai");
    if (!shown(pic)) continue;
    kvt::Node* sauce = d->getChildByName("jiang");
    out.push_back({d, image(pic), shown(sauce) ? image(sauce) : std::string()});
  }
  return out;
}

// An empty slot is marked by kBusy, which also makes counterDishesAt() pass over it. A slot whose
// dish is moving is in neither result: of five slots with two empty and one dish moving, this
// gives 2 and the other reader 2 dishes.
int emptySlotsAt(kvt::Node* root) {
  kvt::Node* counter = child(root, "cai");
  int n = 0;
  if (counter)
    for (kvt::Node* slot : counter->getChildren())
      if (slot->isVisible() && slot->getOpacity() == kBusy) ++n;
  return n;
}

std::vector<Guest> seatedGuestsAt(kvt::Node* root) {
  std::vector<Guest> out;
  kvt::Node* seats = child(root, "guke");
  if (!seats) return out;
  for (kvt::Node* seat : seats->getChildren()) {
    for (kvt::Node* guest : seat->getChildren()) {
      kvt::Node* bubble = guest->getChildByName("xuqiu");
      if (!shown(bubble)) continue;
      Guest g;
      // The seat's tag is what levelRule() uses to find the matching plate.
      g.seat = seat->getTag();
      // Without a visible bar the patience stays at 100, which sorts the customer behind the less
      // patient ones.
      if (auto* bar = dynamic_cast<kvt::LoadingBar*>(findShown(bubble, "bar"))) g.patience = bar->getPercent();
      // This order carries over into `wants`, so sushi is tried before soup and drink.
      for (const char* group : {"shousi", "tang", "yinliao"}) {
        kvt::Node* items = findShown(bubble, group);
        if (!items) continue;
        for (kvt::Node* slot : items->getChildren()) {
          // An item with a "duigou" child is left out of the open wants, whether or not that child
          // is visible.
          if (!shown(slot) || slot->getChildByName("duigou")) continue;
          if (group[0] == 't') g.wants.push_back({"soup", ""});
          else if (group[0] == 'y') g.wants.push_back({"drink", ""});
          else {
            kvt::Node* sauce = slot->getChildByName("jiang");
            g.wants.push_back({image(slot->getChildByName("icon")), shown(sauce) ? image(sauce) : std::string()});
          }
        }
      }
      if (!g.wants.empty()) out.push_back(g);
    }
  }
  return out;
}

}  // namespace bot
