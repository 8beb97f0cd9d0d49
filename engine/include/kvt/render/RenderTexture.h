#pragma once
// An offscreen canvas that node trees can be drawn into, shown by its sprite.
//
// Pixels are RGBA8 and start transparent. Drawing: begin() (keeps what is
// there) or beginWithClear(), then visit(node) for each subtree, then end().
// visit draws a subtree as it stands in the world (its own world transforms
// and displayed opacity), with world point (x, y) on canvas pixel
// (x, height - y), so a window-sized canvas sees what the window would.
// end() copies the canvas into the texture, so the sprite shows the new
// pixels from then on; newImage() and saveToFile() read the canvas itself.
//
// Layout as a node: content size = (width, height); the sprite (getSprite,
// anchor (0.5, 0.5) unless changed) is its child at (0, 0). The sprite's
// texture is the canvas right way up (no flip needed).
#include <string>

#include "kvt/scene/Node.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kvt {

class Image;
class Sprite;
class Texture;

class RenderTexture : public Node {
 public:
  // The canvas is always RGBA8; depth and stencil are not kept (the renderer
  // has no use for them). Both are accepted for callers that name them.
  enum class PixelFormat { RGBA8888 };

  // Null, with a log line, unless 1 <= width, height <= Image::kMaxSide.
  static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                               unsigned depthStencilFormat = 0);
  ~RenderTexture() override;

  void begin();
  // Clears to the colour (each 0..1, straight alpha), then begins.
  void beginWithClear(float r, float g, float b, float a);
  // Clears the canvas to a colour now.
  void clear(float r, float g, float b, float a);
  // Draws the subtree onto the canvas. Outside begin()/end() it still draws
  // (with a log line), and the sprite catches up at the next end().
  void visit(Node* node);
  void end();
  bool isDrawing() const { return _cr != nullptr; }

  // A new autoreleased image of the canvas as it is now (rows top first).
  Image* newImage() const;
  // Writes the canvas to `path` as given (PNG with alpha, or JPEG for a .jpg
  // or .jpeg name). False, with a log line, on failure.
  bool saveToFile(const std::string& path) const;

  Sprite* getSprite() const { return _sprite; }
  Texture* getTexture() const { return _texture; }
  int getPixelsWide() const { return _width; }
  int getPixelsHigh() const { return _height; }

 protected:
  RenderTexture() = default;

 private:
  bool init(int width, int height);
  void refreshTexture();

  int _width = 0, _height = 0;
  cairo_surface_t* _surface = nullptr;
  cairo_t* _cr = nullptr;  // between begin and end
  Texture* _texture = nullptr;  // retained
  Sprite* _sprite = nullptr;  // a child
};

}  // namespace kvt
