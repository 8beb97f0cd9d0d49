#pragma once
// What Node::draw receives: the canvas and the state of the node being drawn.
//
// Spaces. A node draws in its own space (origin at the bottom left of its
// content box, y up). getTransform() maps that space into world space (window
// pixels, y up); the canvas is an image whose rows are stored top first, so a
// world point (x, y) lands on canvas pixel (x, canvasHeight - y). When draw()
// is called the cairo context already carries both mappings: cairo's user
// space is the node's space.
//
// State. getOpacity() is the node's displayed opacity (its own times every
// ancestor's, 0..1); getColor() is the node's colour. Every helper below
// multiplies what it draws by getOpacity(); colours are used as given, so a
// node that wants its colour as a tint passes getColor() (Sprite does).
//
// cairo is engine-internal: only draw code inside the engine calls it, through
// getCairo(). Helpers leave the cairo state as they found it.
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"

typedef struct _cairo cairo_t;  // same declaration as <cairo.h>

namespace kvt {

class Texture;

class DrawContext {
 public:
  // `cr` draws on a canvas `canvasHeight` pixels tall, device space = pixels.
  DrawContext(cairo_t* cr, float canvasHeight);
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  cairo_t* getCairo() const { return _cr; }
  float getCanvasHeight() const { return _canvasHeight; }

  // Node space -> world space of the node being drawn.
  const AffineTransform& getTransform() const { return _transform; }
  // Node space -> canvas pixels (y down).
  AffineTransform getCanvasTransform() const;
  // Sets the node transform and loads cairo's matrix with it. A singular
  // transform (a node scaled to 0) leaves cairo's matrix alone and makes the
  // helpers draw nothing until the next setTransform.
  void setTransform(const AffineTransform& nodeToWorld);
  bool isDegenerate() const { return _degenerate; }

  float getOpacity() const { return _opacity; }
  void setOpacity(float opacity) { _opacity = opacity; }
  const Color3B& getColor() const { return _color; }
  void setColor(const Color3B& color) { _color = color; }

  // --- helpers; geometry in node space -----------------------------------
  // Draws the part `src` of the texture (texture pixels, origin at the image's
  // top left, y down: the image's own row order) stretched over `dst`, upright.
  // Each pixel is multiplied by `tint` and by alpha * getOpacity(). Flips
  // mirror the picture inside `dst`. `src` is clipped to the texture.
  void drawImage(const Texture* texture, const Rect& src, const Rect& dst, float alpha = 1,
                   const Color3B& tint = Color3B::white(), bool flipX = false, bool flipY = false);
  void fillRect(const Rect& rect, const Color4F& color);
  void strokeRect(const Rect& rect, float lineWidth, const Color4F& color);
  // roundCaps: the ends are half discs (a segment of radius width / 2).
  void strokeLine(const Vec2& from, const Vec2& to, float width, const Color4F& color, bool roundCaps = false);
  void fillCircle(const Vec2& center, float radius, const Color4F& color);
  void fillPolygon(const std::vector<Vec2>& points, const Color4F& color);

  // save()/restore() bracket cairo's state together with this context's.
  void save();
  void restore();
  // Clips later drawing (until restore) to a rectangle in node space.
  void clipRect(const Rect& rect);
  // Makes cairo's user space the node's box of `boxHeight` with y going down
  // from its top edge, which is what text layout and image rows expect. Call
  // inside save()/restore().
  void useTopDownSpace(float boxHeight);

 private:
  struct Saved {
    AffineTransform transform;
    float opacity;
    Color3B color;
  };

  cairo_t* _cr;
  float _canvasHeight;
  AffineTransform _transform;
  bool _degenerate = false;
  float _opacity = 1;
  Color3B _color;
  std::vector<Saved> _saved;
};

}  // namespace kvt
