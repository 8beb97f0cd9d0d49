#pragma once
// The image brush's entry operations. A stroke is onDrawBegan at touch-down,
// drawImage for each move (isAuto true joins the moves with bars), then
// onDrawEnd.
//
// Stamps: a circular dot of the brush radius at the new point; with isAuto,
// also one bar per pixel step of the segment's longer axis from the previous
// point (as wide as the brush across the stroke; 11 pixels along it in copy
// mode, one pixel in the others).
//
// Refresh: the sprite gets a new texture from the base picture at most every
// third call that has a sprite; the count runs on through calls that paint
// nothing, and the refresh waits until something was painted since the last
// one. onDrawEnd shows whatever the last calls painted, so the end of a
// stroke is never left unseen.
//
// The sprite is held weakly; a brush with a radius of 0 or less is ignored.
#include <string>

#include "kit/DrawCopyManager.h"
#include "kvt/base/Geometry.h"

namespace kvt {
class Sprite;
}

class DrawManager : public DrawCopyManager {
 public:
  static DrawManager* getInstance();

  static constexpr int32_t kRefreshEvery = 3;
  static constexpr int32_t kCopyBarHalfWidth = 5;

  void onDrawBegan(const kvt::Vec2& point);
  // One brush step at the world point, painting the cached base picture of
  // `initFile` with the cached draw picture of `drawFile`.
  void drawImage(kvt::Sprite* sprite, const kvt::Vec2& point, const std::string& initFile,
                 const std::string& drawFile, DRAWTYPE type, int32_t radius, bool isAuto);
  void onDrawEnd();

  // Reloads every cached base picture named `file` from it (undoing all its
  // painting); `drawImageAll` loads those named `name` from `file` instead.
  // In place; the sprite is not refreshed.
  void clearDrawImage(const std::string& file);
  void drawImageAll(const std::string& name, const std::string& file);

  // Stamps, in sprite space.
  void decodeDrawImage(const kvt::Vec2& from, const kvt::Vec2& to);
  void decodePointVector(const kvt::Vec2& point);
  void decodeLineVector(const kvt::Vec2& point, bool yMajor);

  const kvt::Vec2& getLastPoint() const { return _lastPoint; }
  bool getPaintedSinceRefresh() const { return _paintedSinceRefresh; }

 private:
  DrawManager() = default;
  void refresh();

  kvt::Vec2 _lastPoint;
  // Whether the base picture changed since the sprite last got a texture.
  bool _paintedSinceRefresh = false;
  kvt::WeakRef<kvt::Sprite> _sprite;
};
