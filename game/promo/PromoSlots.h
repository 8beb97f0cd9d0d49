#pragma once
// What the cross-promotion panels share: the spinner that waits on a slot
// and an app's picture fitted into a slot.
#include "promo/LevelFreeze.h"
#include "promo/SlotEntries.h"

namespace kvt {
class Node;
class Sprite;
}  // namespace kvt
struct APP_TYPE;

namespace promo {

constexpr const char* kSpinnerImage = "yinsizhengcekuang/video_loading.png";
constexpr const char* kSpinnerName = "app_loading";

// A spinner of kSpinnerImage, scale 0.5, turning 360 degrees every 8 s.
kvt::Sprite* makeSpinner();
// Moves `node` onto `target`'s place, in `node`'s parent's space.
void placeOn(kvt::Node* node, kvt::Node* target);
// A sprite of the app's picture (its shared texture, made here when it has
// none yet), added to `slot` at z -1 at its centre and scaled per axis to
// slot / (picture + `margin`). Null (and nothing added) when the app has no
// picture or the picture has no size.
kvt::Sprite* addPicture(kvt::Node* slot, const APP_TYPE& app, float margin);

}  // namespace promo
