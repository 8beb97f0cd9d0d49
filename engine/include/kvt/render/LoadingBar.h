#pragma once
// A progress bar: a texture shown from one side up to a percentage of its
// width.
//
// setPercent keeps the value exactly as given (102.5 reads back as 102.5);
// only drawing clamps it to 0..100. LEFT fills from the left edge, RIGHT
// from the right edge. The content size is the texture's (a size set by hand
// stretches it); the anchor starts at (0.5, 0.5).
#include <string>

#include "kvt/scene/Node.h"

namespace kvt {

class Texture;

class LoadingBar : public Node {
 public:
  enum class Direction { LEFT, RIGHT };

  // No texture: draws nothing.
  static LoadingBar* create();
  // A missing or bad image is logged and gives a bar without texture, so a
  // scene that names a lost image still has its bar to look up.
  static LoadingBar* create(const std::string& textureFile, float percent = 0);
  static LoadingBar* create(const std::string& textureFile, Direction direction, float percent);

  ~LoadingBar() override;

  // Loads `file` and takes its size. When it is missing the bar keeps what it
  // had, logs the name and returns false.
  bool loadTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* getTexture() const { return _texture; }

  void setPercent(float percent) { _percent = percent; }
  float getPercent() const { return _percent; }
  void setDirection(Direction d) { _direction = d; }
  Direction getDirection() const { return _direction; }

  void draw(DrawContext& ctx) override;

 protected:
  LoadingBar();

 private:
  Texture* _texture = nullptr;  // retained
  float _percent = 0;
  Direction _direction = Direction::LEFT;
};

}  // namespace kvt
