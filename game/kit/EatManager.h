#pragma once
// The eating tool: each touch bites a randomly shaped piece out of a food
// picture (its pixels become fully transparent) and the sprite showing it is
// refreshed at once.
//
// Pictures are cached by file name for the whole run, so two sprites showing
// the same file share its bites, and bites accumulate until clearEatImage
// reloads every cached picture in place (pointers to them stay valid).
// Pixels are addressed in the sprite's space (see KitPixels.h).
//
// Shapes, by gameRand() % 4, around the touch point (px, py) with size r:
// 0 a disc (pixels strictly closer than r), 1 a square of half-side r, 2 a
// wide rectangle (2r by r), 3 a tall one (r by 2r).
#include <string>
#include <vector>

#include "kvt/base/Ref.h"

namespace kvt {
class Image;
class Sprite;
class Touch;
}  // namespace kvt

struct EatIcon {
  std::string name;
  kvt::RefPtr<kvt::Image> image;
};

class EatManager {
 public:
  static EatManager* getInstance();

  enum Shape { kDisc = 0, kSquare = 1, kWide = 2, kTall = 3 };

  // The cached picture for `file`; loaded and cached on first use. Null (a
  // log line, nothing cached) when the file does not load.
  kvt::Image* getEatImageIcon(const std::string& file);
  // Bites once at the touch and refreshes the sprite. Without a sprite, a
  // touch or a picture it does nothing and logs.
  void onEat(kvt::Sprite* sprite, const std::string& file, kvt::Touch* touch, float r);
  // One bite of the given shape at a sprite-space centre, into the last
  // picture bitten; no refresh.
  void bite(int shape, float px, float py, float r);
  // Makes one pixel of the last picture bitten transparent; no refresh.
  void onChangeRGB(int x, int y);
  void clearEatImage();

  kvt::Image* getEatImage() const { return _eatImage; }

 private:
  EatManager() = default;

  std::vector<EatIcon> _icons;
  kvt::Image* _eatImage = nullptr;  // lives in _icons
};
