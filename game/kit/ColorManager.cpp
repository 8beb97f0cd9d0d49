#include "kit/ColorManager.h"

#include <cstring>
#include <new>

#include "kit/KitPixels.h"
#include "kvt/base/Log.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"

using kvt::Color3B;
using kvt::Vec2;

namespace {

bool isBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// The pixel holding sprite-space point p, truncated toward zero, when it lies
// in a w x h picture. Compared as floats first: a point far off (a sprite
// scaled to nothing) must not be cast to an int it does not fit.
bool pixelAt(const Vec2& p, int w, int h, int* x, int* y) {
  if (!(p.x > -1 && p.x < static_cast<float>(w) && p.y > -1 && p.y < static_cast<float>(h))) return false;
  *x = static_cast<int>(p.x);
  *y = static_cast<int>(p.y);
  return true;
}

}  // namespace

ColorManager* ColorManager::getInstance() {
  static ColorManager* instance = new (std::nothrow) ColorManager();
  return instance;
}

void ColorManager::addColorImage(kvt::Sprite* sprite, const std::string& file) {
  _image.reset();
  _sprite.reset(sprite);
  _image = kit::loadNewImage(file);
}

bool ColorManager::ready(const char* what) const {
  if (!_image) {
    kvt::log("ColorManager::%s: no picture loaded", what);
    return false;
  }
  if (!_sprite) {
    kvt::log("ColorManager::%s: no sprite", what);
    return false;
  }
  return true;
}

bool ColorManager::fillFrom(const Vec2& start, const Color3B& color) {
  int x = 0, y = 0;
  if (!pixelAt(start, _image->getWidth(), _image->getHeight(), &x, &y) || !onClickColor(x, y)) return false;
  decodeDrawImage(start, color);
  return true;
}

void ColorManager::drawColor(const Vec2& point, const Color3B& color) {
  if (!ready("drawColor")) return;
  kvt::Sprite* sprite = _sprite.get();
  if (!fillFrom(sprite->convertToNodeSpace(point), color)) return;
  kit::showImage(sprite, _image.get());
  drawImageEnd();
}

void ColorManager::drawCircleColor(const Vec2& point, const Color3B& color) {
  if (!ready("drawCircleColor")) return;
  kvt::Sprite* sprite = _sprite.get();
  const Vec2 p = sprite->convertToNodeSpace(point);
  const Vec2 starts[] = {p, {p.x - kCircleStep, p.y}, {p.x, p.y + kCircleStep}, {p.x + kCircleStep, p.y},
                         {p.x, p.y - kCircleStep}};
  // The marks stay between the five fills, so a later start inside an area
  // already filled by this call adds only what the earlier fills left.
  for (const Vec2& s : starts) fillFrom(s, color);
  kit::showImage(sprite, _image.get());
  drawImageEnd();
}

void ColorManager::decodeDrawImage(const Vec2& start, const Color3B& color) {
  if (!_image || !kit::isRGBA(_image.get())) return;
  uint8_t* data = _image->getData();
  const int w = _image->getWidth();
  const int h = _image->getHeight();
  // isRGBA above checked the data holds all W x H pixels, so the offsets
  // below (inside the picture) are in range. A pixel is compared and
  // painted as one 4-byte word: R, G, B and alpha at once.
  auto word = [](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
  };
  const uint32_t match = word(_seedColor.r, _seedColor.g, _seedColor.b, 255);
  const uint32_t paint = word(color.r, color.g, color.b, kMark);
  // Filled span by span: a row's run of matching pixels is painted (and
  // marked) at once, and the start of every matching run in the rows above
  // and below it is queued. That paints exactly the pixels the wave-by-wave
  // spread over the four neighbours reaches, while walking memory row by row.
  auto at = [&](int x, int row) { return data + (static_cast<std::ptrdiff_t>(row) * w + x) * 4; };
  auto matches = [&](const uint8_t* px) {
    uint32_t v;
    std::memcpy(&v, px, 4);
    return v == match;
  };
  // The first wave: the start's four neighbours (each offset added before
  // truncating), so a tap on a partly transparent pixel, which never joins
  // itself, still fills the region around it; and the start, so a one-pixel
  // region fills too. Rows are the image's (top first).
  _wave.clear();
  const Vec2 firstWave[] = {start, {start.x - 1, start.y}, {start.x + 1, start.y}, {start.x, start.y - 1},
                            {start.x, start.y + 1}};
  for (const Vec2& p : firstWave) {
    int x = 0, y = 0;
    if (pixelAt(p, w, h, &x, &y)) _wave.push_back({x, h - 1 - y});
  }
  while (!_wave.empty()) {
    const DRAWCOLOR seed = _wave.back();
    _wave.pop_back();
    if (!matches(at(seed.x, seed.y))) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && matches(at(left - 1, seed.y))) --left;
    while (right < w - 1 && matches(at(right + 1, seed.y))) ++right;
    for (int x = left; x <= right; ++x) std::memcpy(at(x, seed.y), &paint, 4);
    for (int row : {seed.y - 1, seed.y + 1}) {
      if (row < 0 || row >= h) continue;
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool m = matches(at(x, row));
        if (m && !inRun) _wave.push_back({x, row});
        inRun = m;
      }
    }
  }
}

bool ColorManager::onClickColor(int x, int y) {
  if (!_image) return false;
  const std::ptrdiff_t off = kit::pixelOffset(_image->getWidth(), _image->getHeight(), _image->getDataLen(), x, y);
  if (off < 0) return false;
  const uint8_t* px = _image->getData() + off;
  if (isBlack(px)) return false;
  _seedColor = Color3B{px[0], px[1], px[2]};
  return true;
}

bool ColorManager::drawImage(int x, int y, const Color3B& color) {
  if (!_image) return false;
  const std::ptrdiff_t off = kit::pixelOffset(_image->getWidth(), _image->getHeight(), _image->getDataLen(), x, y);
  if (off < 0) return false;
  uint8_t* px = _image->getData() + off;
  if (px[3] != 255 || px[0] != _seedColor.r || px[1] != _seedColor.g || px[2] != _seedColor.b) return false;
  px[0] = color.r;
  px[1] = color.g;
  px[2] = color.b;
  px[3] = kMark;
  return true;
}

void ColorManager::drawImageEnd() {
  if (!_image || !kit::isRGBA(_image.get())) return;
  uint8_t* data = _image->getData();
  const size_t n = static_cast<size_t>(_image->getWidth()) * static_cast<size_t>(_image->getHeight());
  for (size_t i = 0; i < n; ++i) {
    uint8_t& a = data[i * 4 + 3];
    if (a == kMark) a = 255;
  }
}
