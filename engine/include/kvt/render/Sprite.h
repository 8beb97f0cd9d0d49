#pragma once
// A node that shows (part of) a texture.
//
// Its content size is the texture rect's size in image pixels (no content
// scale), so node space is texture pixels. The anchor starts at (0.5, 0.5).
// A content size set by hand stretches the texture rect over it.
//
// Files go through TextureCache::addImage (and so its path resolver: the
// search paths). The sprite retains its texture; changing it releases the old
// one. The node's colour multiplies the pixels (white leaves them as they
// are) and its displayed opacity fades them.
//
// Frame animations (Animate) and timeline frame keys show a frame on a sprite
// by setTexture(frame name) and read it back with getResourceName(); this
// module installs that pair as Animate's process-wide frame access.
#include <string>

#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace kvt {

class Texture;

class Sprite : public Node {
 public:
  // No texture, content size 0: draws nothing until given one.
  static Sprite* create();
  // Null, with a log line naming `file`, when the image is missing or bad.
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  // A null texture gives an empty sprite.
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect);

  ~Sprite() override;

  // Loads `file` and shows all of it. When the file is missing or bad the
  // sprite keeps what it had, logs the name and returns false.
  bool setTexture(const std::string& file);
  // Shows all of `texture` (null: nothing, content size 0).
  void setTexture(Texture* texture);
  Texture* getTexture() const { return _texture; }
  // The name the texture was last loaded by (create(file), setTexture(file)),
  // as given; empty when it came as a Texture.
  const std::string& getResourceName() const { return _resourceName; }

  // The part of the texture shown, in texture pixels with the origin at the
  // image's top left and y down (the image's row order). Sets the content
  // size to the rect's size.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return _rect; }

  void setFlippedX(bool flipped) { _flipX = flipped; }
  bool isFlippedX() const { return _flipX; }
  void setFlippedY(bool flipped) { _flipY = flipped; }
  bool isFlippedY() const { return _flipY; }

  void draw(DrawContext& ctx) override;

 protected:
  Sprite();

 private:
  Texture* _texture = nullptr;  // retained
  std::string _resourceName;
  Rect _rect;
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace kvt
