/*
 * Turns each brush move into stamps, blends them into the cached base picture and shows the result
 * on the sprite in batches. A stroke starts with onDrawBegan, which sets the point the first
 * drawImage joins from, and ends with onDrawEnd, which shows paint still waiting. Stamps last for
 * one drawImage call, while the paint flag and the call counter carry over between calls.
 */
#include "kit/DrawManager.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "kvt/base/Log.h"
#include "kvt/render/Sprite.h"

using kvt::Vec2;

DrawManager* DrawManager::getInstance() {
  static DrawManager* instance = new (std::nothrow) DrawManager();
  return instance;
}

void DrawManager::onDrawBegan(const Vec2& point) { _lastPoint = point; }

void DrawManager::drawImage(kvt::Sprite* sprite, const Vec2& point, const std::string& initFile,
                            const std::string& drawFile, DRAWTYPE type, int32_t radius, bool isAuto) {
  if (!sprite) {
    kvt::log("DrawManager::drawImage: no sprite");
    return;
  }
  // A circle of radius 0 covers nothing and the cover blend divides by it.
  if (radius <= 0) {
    kvt::log("DrawManager::drawImage: brush radius %d ignored", radius);
    return;
  }
  setIsAuto(isAuto);
  setRadius(radius);
  setDrawType(type);
  kvt::Image* base = getInitImageIcon(initFile);
  kvt::Image* draw = getDrawImageIcon(drawFile);
  if (!base || !draw) {
    kvt::log("DrawManager::drawImage: pictures %s / %s not loaded", initFile.c_str(), drawFile.c_str());
    return;
  }
  // Reached only when both pictures loaded; otherwise the previous pair and _lastPoint stay as
  // they were.
  setInitImage(base);
  setDrawImage(draw);
  _sprite.reset(sprite);
  _rects.clear();
  decodeDrawImage(sprite->convertToNodeSpace(_lastPoint), sprite->convertToNodeSpace(point));
  _lastPoint = point;
  switch (getDrawType()) {
    case DRAW_COPY: drawCopyData(); break;
    case DRAW_COVER: drawCoverData(); break;
    case DRAW_CLEAR: drawClearData(); break;
    default: _isChanged = false; break;
  }
  _rects.clear();
  // Each pass resets _isChanged, so this second flag remembers paint from earlier moves until a
  // refresh.
  if (_isChanged) _paintedSinceRefresh = true;
  // Moves that paint nothing count too, so past the limit the first move that paints refreshes at
  // once.
  setDrawLockNum(getDrawLockNum() + 1);
  if (getDrawLockNum() >= kRefreshEvery && _paintedSinceRefresh) refresh();
}

void DrawManager::onDrawEnd() {
  if (_paintedSinceRefresh) refresh();
}

void DrawManager::refresh() {
  setDrawLockNum(0);
  _paintedSinceRefresh = false;
  kit::showImage(_sprite.get(), getInitImage());
}

void DrawManager::clearDrawImage(const std::string& file) {
  // Reloading into the same Image wipes its strokes while _initImage stays valid; a name not
  // cached is ignored.
  for (DrawImageIcon& icon : _initIcons)
    if (icon.name == file) kit::loadImage(icon.image.get(), file);
}

// Puts the pixels of `file` under the cached `name`, so later strokes asking for `name` paint on
// them.
void DrawManager::drawImageAll(const std::string& name, const std::string& file) {
  for (DrawImageIcon& icon : _initIcons)
    if (icon.name == name) kit::loadImage(icon.image.get(), file);
}

void DrawManager::decodeDrawImage(const Vec2& from, const Vec2& to) {
  decodePointVector(to);
  // Without auto, only the round stamp at the destination is painted and nothing joins it to the
  // last point.
  if (!getIsAuto()) return;
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const int nx = std::abs(static_cast<int>(dx));
  const int ny = std::abs(static_cast<int>(dy));
  if (ny < nx) {
    const float s = dx > 0 ? 1.f : -1.f;
    // One step per pixel of the longer axis: (0,0) to (4,2) puts bars at (0,0), (1,0.5), (2,1),
    // (3,1.5) and (4,2).
    for (int k = 0; k <= nx; ++k) decodeLineVector(Vec2(from.x + s * k, from.y + (dy / dx) * s * k), false);
  } else {
    const float s = dy > 0 ? 1.f : -1.f;
    // k = 0 is the start itself: with no vertical step (a zero-length move)
    // the slope dx / dy is 0 / 0.
    decodeLineVector(from, true);
    for (int k = 1; k <= ny; ++k) decodeLineVector(Vec2(from.x + s * k * dx / dy, from.y + s * k), true);
  }
}

void DrawManager::decodePointVector(const Vec2& p) {
  const float r = static_cast<float>(getRadius());
  DrawRect rect;
  rect.x1 = static_cast<int32_t>(p.x - r);
  rect.x2 = static_cast<int32_t>(p.x + r);
  rect.y1 = static_cast<int32_t>(p.y - r);
  rect.y2 = static_cast<int32_t>(p.y + r);
  rect.cx = static_cast<int32_t>(p.x);
  rect.cy = static_cast<int32_t>(p.y);
  rect.circle = true;
  _rects.push_back(rect);
}

void DrawManager::decodeLineVector(const Vec2& p, bool yMajor) {
  const float r = static_cast<float>(getRadius());
  // Copying a pixel twice changes nothing, so copy bars may be thick and overlap; the other passes
  // blend further each time, so their bars are one pixel thick.
  const float w = getDrawType() == DRAW_COPY ? static_cast<float>(kCopyBarHalfWidth) : 0.f;
  DrawRect rect;
  rect.cx = static_cast<int32_t>(p.x);
  rect.cy = static_cast<int32_t>(p.y);
  rect.circle = false;
  if (yMajor) {  // a mostly vertical stroke: a horizontal bar across it
    rect.x1 = static_cast<int32_t>(p.x - r);
    rect.x2 = static_cast<int32_t>(p.x + r);
    rect.y1 = static_cast<int32_t>(p.y - w);
    rect.y2 = static_cast<int32_t>(p.y + w);
  } else {
    rect.x1 = static_cast<int32_t>(p.x - w);
    rect.x2 = static_cast<int32_t>(p.x + w);
    rect.y1 = static_cast<int32_t>(p.y - r);
    rect.y2 = static_cast<int32_t>(p.y + r);
  }
  _rects.push_back(rect);
}
