/*
 * Bites pieces out of cached pictures by zeroing their pixels in memory, then gives the sprite a
 * texture of the result. onEat drives it: it finds or loads the picture, makes it the current one,
 * converts the touch to sprite space, calls bite and refreshes. bite and onChangeRGB work on that
 * current picture, so they do nothing until an onEat has found one.
 */
#include "kit/EatManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "kit/KitPixels.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"
#include "shell/GameRand.h"

EatManager* EatManager::getInstance() {
  static EatManager* instance = new (std::nothrow) EatManager();
  return instance;
}

kvt::Image* EatManager::getEatImageIcon(const std::string& file) {
  for (EatIcon& icon : _icons)
    if (icon.name == file) return icon.image.get();
  kvt::RefPtr<kvt::Image> image = kit::loadNewImage(file);
  if (!image) return nullptr;
  // Growing the vector moves the entries but not the images they hold, so _eatImage and pointers
  // returned earlier stay valid.
  _icons.push_back({file, image});
  return image.get();
}

void EatManager::onEat(kvt::Sprite* sprite, const std::string& file, kvt::Touch* touch, float r) {
  if (!sprite || !touch) {
    kvt::log("EatManager::onEat: no sprite or touch");
    return;
  }
  kvt::Image* image = getEatImageIcon(file);
  if (!image) {
    kvt::log("EatManager::onEat: picture %s not loaded", file.c_str());
    return;
  }
  // Set only once the picture is known to exist, so a failed onEat keeps the previous one current.
  // bite reads it, so this comes first.
  _eatImage = image;
  const kvt::Vec2 p = sprite->convertToNodeSpace(touch->getLocation());
  bite(gameRand() % 4, p.x, p.y, r);
  kit::showImage(sprite, _eatImage);
}

void EatManager::bite(int shape, float px, float py, float r) {
  if (!_eatImage) return;
  // Half-extents of the walk: with r = 10 at (50, 50), kWide covers x 30 to 70 and y 40 to 60.
  float a = r, b = r;
  if (shape == kWide) a = 2 * r;
  if (shape == kTall) b = 2 * r;
  const int w = _eatImage->getWidth(), h = _eatImage->getHeight();
  const size_t len = _eatImage->getDataLen();
  uint8_t* data = _eatImage->getData();
  const double r2 = static_cast<double>(r) * r;
  // The starts truncate toward zero and the ends compare as real numbers;
  // clipping to the picture keeps the walk short for a bite at an edge.
  const int x0 = std::max(static_cast<int>(px - a), 0);
  const int y0 = std::max(static_cast<int>(py - b), 0);
  for (int y = y0; y < h && y <= py + b; ++y) {
    for (int x = x0; x < w && x <= px + a; ++x) {
      if (shape == kDisc) {
        const double dx = x - static_cast<double>(px), dy = y - static_cast<double>(py);
        if (dx * dx + dy * dy >= r2) continue;
      }
      const std::ptrdiff_t off = kit::pixelOffset(w, h, len, x, y);
      if (off >= 0) std::memset(data + off, 0, 4);
    }
  }
}

void EatManager::onChangeRGB(int x, int y) {
  if (!_eatImage) return;
  const std::ptrdiff_t off =
      kit::pixelOffset(_eatImage->getWidth(), _eatImage->getHeight(), _eatImage->getDataLen(), x, y);
  if (off >= 0) std::memset(_eatImage->getData() + off, 0, 4);
}

// Sprites keep their bitten textures until they are next refreshed, as onEat does.
void EatManager::clearEatImage() {
  for (EatIcon& icon : _icons) kit::loadImage(icon.image.get(), icon.name);
}
