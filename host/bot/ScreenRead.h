#pragma once
// What a player can see of the screen, read from the engine's node tree
// only: names, tags, images, window positions, visibility and opacity. The
// bot decides from these alone; it never asks the game's managers.
#include <string>
#include <string_view>
#include <vector>

#include "kvt/base/Geometry.h"

namespace kvt {
class Node;
}

namespace bot {

// Opacity one step below full: the game's mark for busy or locked.
constexpr int kBusy = 254;

// The node and every parent up to the scene are visible, it is in the scene
// and it is not faded out.
bool shown(const kvt::Node* n);
// Shown at full opacity: a thing that takes a touch now.
bool ready(const kvt::Node* n);
// The window position of the centre of the node's content box.
kvt::Vec2 centre(const kvt::Node* n);
// The first shown node named `name` under `root` (depth first, `root`
// itself included); null when there is none.
kvt::Node* findShown(kvt::Node* root, const std::string& name);
// One walk of `root` in place of one findShown per name: for each sought
// name, `first` is what findShown(root, name) gives and, when `all` is set,
// every shown node so named is appended to it in the same depth-first order.
struct Sought {
  std::string_view name;
  kvt::Node* first = nullptr;
  std::vector<kvt::Node*>* all = nullptr;
};
void findShown(kvt::Node* root, Sought* sought, size_t count);
// The sprite image the node shows ("" for a node that is no sprite).
std::string image(const kvt::Node* n);

// A sushi picture is named "<family>_<tier>.png": the bot knows the menu as
// a player does, a higher number being the better dish of the family. False
// for any other picture.
bool sushiTier(const std::string& image, std::string& family, int& tier);
// The picture of tier `tier` of that family.
std::string sushiImage(const std::string& family, int tier);

// One dish on the counter as it shows: its slot's centre, the dish picture
// and the sauce picture ("" without one).
struct Dish {
  kvt::Node* node = nullptr;
  std::string image;
  std::string sauce;
};
// One item still open in a customer's bubble: "soup", "drink" or a sushi
// picture with the sauce picture wanted on it.
struct Want {
  std::string image;
  std::string sauce;
};
struct Guest {
  int seat = 0;
  float patience = 100;  // the bubble's bar, in percent
  std::vector<Want> wants;
};

// The level screen's parts, as the player sees them.
std::vector<Dish> counterDishes(kvt::Node* level);
int emptySlots(kvt::Node* level);
std::vector<Guest> seatedGuests(kvt::Node* level);

// The level's scene root, whose named children are the stations (the
// counter "cai" among them); null while the counter does not show. Finding
// it walks the level's tree, so one look reads it once and hands it to the
// readers below, which give what the ones above give for its level.
kvt::Node* levelRoot(kvt::Node* level);
std::vector<Dish> counterDishesAt(kvt::Node* root);
int emptySlotsAt(kvt::Node* root);
std::vector<Guest> seatedGuestsAt(kvt::Node* root);

}  // namespace bot
