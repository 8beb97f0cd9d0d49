#include "kvt/render/DrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "CairoPixels.h"
#include "TurnedBlit.h"
#include "kvt/render/Texture.h"

namespace kvt {

namespace {

cairo_matrix_t toCairo(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

void setSource(cairo_t* cr, const Color4F& c, float opacity) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * opacity);
}

}  // namespace

DrawContext::DrawContext(cairo_t* cr, float canvasHeight) : _cr(cr), _canvasHeight(canvasHeight) {
  setTransform(AffineTransform::identity());
}

AffineTransform DrawContext::getCanvasTransform() const {
  // World (y up) to canvas (y down): x' = x, y' = H - y.
  const AffineTransform flip{1, 0, 0, -1, 0, _canvasHeight};
  return flip * _transform;
}

void DrawContext::setTransform(const AffineTransform& nodeToWorld) {
  _transform = nodeToWorld;
  const AffineTransform t = getCanvasTransform();
  // cairo refuses a singular matrix by putting the whole context into an error
  // state for good; a node scaled to 0 draws nothing instead.
  const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
  _degenerate = !(std::fabs(det) > 1e-12) || !std::isfinite(t.tx) || !std::isfinite(t.ty);
  if (_degenerate) return;
  const cairo_matrix_t m = toCairo(t);
  cairo_set_matrix(_cr, &m);
}

void DrawContext::save() {
  cairo_save(_cr);
  _saved.push_back({_transform, _opacity, _color});
}

void DrawContext::restore() {
  if (_saved.empty()) return;
  cairo_restore(_cr);
  const Saved s = _saved.back();
  _saved.pop_back();
  _opacity = s.opacity;
  _color = s.color;
  setTransform(s.transform);
}

void DrawContext::clipRect(const Rect& r) {
  if (_degenerate) return;
  cairo_new_path(_cr);
  cairo_rectangle(_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
  cairo_clip(_cr);
}

void DrawContext::useTopDownSpace(float boxHeight) {
  cairo_translate(_cr, 0, boxHeight);
  cairo_scale(_cr, 1, -1);
}

void DrawContext::drawImage(const Texture* texture, const Rect& srcIn, const Rect& dstIn, float alpha,
                              const Color3B& tint, bool flipX, bool flipY) {
  const float a = alpha * _opacity;
  if (_degenerate || !texture || a <= 0 || srcIn.size.width <= 0 || srcIn.size.height <= 0 || dstIn.size.width == 0 ||
      dstIn.size.height == 0)
    return;
  const float tw = static_cast<float>(texture->getWidth()), th = static_cast<float>(texture->getHeight());

  // Clip src to the texture and shrink dst by the same proportions (dst
  // measured from its top-left corner as drawn, honouring flips).
  const float kx = dstIn.size.width / srcIn.size.width, ky = dstIn.size.height / srcIn.size.height;
  const float sx0 = std::max(0.0f, srcIn.getMinX()), sx1 = std::min(tw, srcIn.getMaxX());
  const float sy0 = std::max(0.0f, srcIn.getMinY()), sy1 = std::min(th, srcIn.getMaxY());
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const Rect src(sx0, sy0, sx1 - sx0, sy1 - sy0);
  Rect dst = dstIn;
  {
    const float cutLeft = (sx0 - srcIn.getMinX()) * kx, cutRight = (srcIn.getMaxX() - sx1) * kx;
    const float cutTop = (sy0 - srcIn.getMinY()) * ky, cutBottom = (srcIn.getMaxY() - sy1) * ky;
    const float left = flipX ? cutRight : cutLeft, right = flipX ? cutLeft : cutRight;
    const float top = flipY ? cutBottom : cutTop, bottom = flipY ? cutTop : cutBottom;
    dst = Rect(dstIn.origin.x + left, dstIn.origin.y + bottom, dstIn.size.width - left - right,
               dstIn.size.height - top - bottom);
  }

  cairo_surface_t* surface = textureSurface(texture, tint);
  if (!surface) return;

  // Node point (x, y) -> position (u, v) in the texels of the rect `src`.
  const double ux = src.size.width / dst.size.width, vy = src.size.height / dst.size.height;
  double xx, x0, yy, y0;
  if (!flipX) { xx = ux; x0 = -dst.getMinX() * ux; }
  else { xx = -ux; x0 = dst.getMaxX() * ux; }
  if (!flipY) { yy = -vy; y0 = dst.getMaxY() * vy; }
  else { yy = vy; y0 = -dst.getMinY() * vy; }

  // Two ways to keep an atlas rect's neighbours out of the picture:
  // - upright: clip to dst and pad the rect's border pixels outwards. The clip
  //   is a box, which cairo composites in one pass, and the edge stays sharp.
  // - turned (or skewed): a clip would be a rotated polygon, which cairo fills
  //   row by row through pixman's slowest path. Sample instead with
  //   transparency outside the rect, so bilinear filtering antialiases the
  //   edge, and composite it ourselves (TurnedBlit.h says why). That needs the
  //   rect on whole pixels, or the part of its border pixels outside it would
  //   show. Where our compositor cannot draw (a group, an odd clip), cairo
  //   paints the same, with no extend and no clip.
  const AffineTransform t = getCanvasTransform();
  const bool upright = t.b == 0 && t.c == 0;
  const bool wholePixels = src.origin.x == std::floor(src.origin.x) && src.origin.y == std::floor(src.origin.y) &&
                           src.size.width == std::floor(src.size.width) &&
                           src.size.height == std::floor(src.size.height);
  const bool clipped = upright || !wholePixels;

  cairo_matrix_t m;
  cairo_matrix_init(&m, xx, 0, 0, yy, x0, y0);
  if (!clipped) {
    cairo_matrix_t deviceToTexel, canvasToNode = toCairo(t);
    if (cairo_matrix_invert(&canvasToNode) == CAIRO_STATUS_SUCCESS) {
      cairo_matrix_multiply(&deviceToTexel, &canvasToNode, &m);
      if (blitTurned(_cr, surface, static_cast<int>(src.origin.x), static_cast<int>(src.origin.y),
                     static_cast<int>(src.size.width), static_cast<int>(src.size.height), deviceToTexel, a))
        return;
    }
  }

  // A partial rect gets a sub-surface: padding then repeats the rect's own
  // border pixels, and no extend finds transparency past them, never the
  // rect's neighbours in the atlas.
  const bool whole = src.origin.x == 0 && src.origin.y == 0 && src.size.width == tw && src.size.height == th;
  cairo_surface_t* sub = nullptr;
  if (!whole) {
    const double ix = std::floor(src.origin.x), iy = std::floor(src.origin.y);
    const double iw = std::ceil(src.getMaxX()) - ix, ih = std::ceil(src.getMaxY()) - iy;
    sub = cairo_surface_create_for_rectangle(surface, ix, iy, iw, ih);
    x0 += src.origin.x - ix;
    y0 += src.origin.y - iy;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub ? sub : surface);
  cairo_pattern_set_extend(pattern, clipped ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_matrix_init(&m, xx, 0, 0, yy, x0, y0);
  cairo_pattern_set_matrix(pattern, &m);

  cairo_save(_cr);
  if (clipped) {
    cairo_new_path(_cr);
    cairo_rectangle(_cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(_cr);
  }
  cairo_set_source(_cr, pattern);
  if (a >= 1) cairo_paint(_cr);
  else cairo_paint_with_alpha(_cr, a);
  cairo_restore(_cr);

  cairo_pattern_destroy(pattern);
  if (sub) cairo_surface_destroy(sub);
}

void DrawContext::fillRect(const Rect& r, const Color4F& color) {
  if (_degenerate) return;
  cairo_new_path(_cr);
  cairo_rectangle(_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
  setSource(_cr, color, _opacity);
  cairo_fill(_cr);
}

void DrawContext::strokeRect(const Rect& r, float lineWidth, const Color4F& color) {
  if (_degenerate) return;
  cairo_new_path(_cr);
  cairo_rectangle(_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
  setSource(_cr, color, _opacity);
  cairo_set_line_width(_cr, lineWidth);
  cairo_stroke(_cr);
}

void DrawContext::strokeLine(const Vec2& from, const Vec2& to, float width, const Color4F& color, bool roundCaps) {
  if (_degenerate || width <= 0) return;
  cairo_new_path(_cr);
  cairo_move_to(_cr, from.x, from.y);
  cairo_line_to(_cr, to.x, to.y);
  setSource(_cr, color, _opacity);
  cairo_set_line_width(_cr, width);
  cairo_set_line_cap(_cr, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_stroke(_cr);
  cairo_set_line_cap(_cr, CAIRO_LINE_CAP_BUTT);
}

void DrawContext::fillCircle(const Vec2& c, float radius, const Color4F& color) {
  if (_degenerate) return;
  if (radius <= 0) return;
  cairo_new_path(_cr);
  cairo_arc(_cr, c.x, c.y, radius, 0, 2 * M_PI);
  setSource(_cr, color, _opacity);
  cairo_fill(_cr);
}

void DrawContext::fillPolygon(const std::vector<Vec2>& points, const Color4F& color) {
  if (_degenerate || points.size() < 3) return;
  cairo_new_path(_cr);
  cairo_move_to(_cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(_cr, points[i].x, points[i].y);
  cairo_close_path(_cr);
  setSource(_cr, color, _opacity);
  cairo_fill(_cr);
}

}  // namespace kvt
