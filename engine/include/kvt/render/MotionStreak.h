#pragma once
// A trail left behind a moving node.
//
// While the streak is running it records, every frame (an interval-0 timer
// started on enter), where its position lies in the world; a point closer
// than minSegment to the last one is skipped, and points older than
// fadeSeconds are dropped. It draws the points as a strip strokeWidth wide,
// in world space (moving the streak moves the trail's head, not the trail),
// each piece faded by its age: new at full opacity, gone at fadeSeconds.
// With a texture the strip shows it across its width (texture x runs from
// one edge to the other), tinted by the streak's colour; without one it is
// filled with the colour. The colour is the node's (setColor).
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/scene/Node.h"

namespace kvt {

class Texture;

class MotionStreak : public Node {
 public:
  // A missing texture file is logged and the streak is drawn in plain colour.
  static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                              const std::string& textureFile);
  static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                              Texture* texture);
  ~MotionStreak() override;

  void onEnter() override;

  // Forgets the trail.
  void reset() { _points.clear(); }
  void setTexture(Texture* texture);
  Texture* getTexture() const { return _texture; }
  float getFadeTime() const { return _fade; }
  float getMinSegment() const { return _minSegment; }
  float getStrokeWidth() const { return _stroke; }
  void setStrokeWidth(float width) { _stroke = width > 0 ? width : 0; }

  struct Point {
    Vec2 world;
    float age;
  };
  // Oldest first.
  const std::vector<Point>& getPoints() const { return _points; }

  void draw(DrawContext& ctx) override;

 protected:
  MotionStreak(float fadeSeconds, float minSegment, float strokeWidth);

 private:
  void record(float dt);

  float _fade, _minSegment, _stroke;
  Texture* _texture = nullptr;  // retained
  std::vector<Point> _points;
};

}  // namespace kvt
