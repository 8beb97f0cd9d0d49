/*
 * Leaves a fading ribbon behind a moving node. Once the node enters the scene, a scheduled
 * callback ages the stored points, drops the expired ones and adds the node's world position when
 * it has moved far enough. Drawing joins the points, oldest first, into one four-cornered piece
 * per neighbouring pair, each with its own alpha, filled with the texture or the plain colour.
 */
#include "kvt/render/MotionStreak.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "CairoPixels.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawContext.h"
#include "kvt/render/Texture.h"
#include "kvt/render/TextureCache.h"

namespace kvt {

namespace {

const char* const kRecordKey = "kvt.MotionStreak.record";

Vec2 normalized(const Vec2& v) {
  const float l = v.length();
  return l > 0 ? v / l : Vec2();
}

// NaN, infinite and negative settings become 0; a fade or stroke of 0 draws nothing.
float positive(float v) { return v > 0 && std::isfinite(v) ? v : 0; }

}  // namespace

MotionStreak::MotionStreak(float fadeSeconds, float minSegment, float strokeWidth)
    : _fade(positive(fadeSeconds)), _minSegment(positive(minSegment)), _stroke(positive(strokeWidth)) {}

MotionStreak::~MotionStreak() {
  if (_texture) _texture->release();
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                   Texture* texture) {
  auto* s = new MotionStreak(fadeSeconds, minSegment, strokeWidth);
  s->setColor(color);
  s->setTexture(texture);
  s->autorelease();
  return s;
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                   const std::string& textureFile) {
  Texture* texture = textureFile.empty() ? nullptr : TextureCache::getInstance().addImage(textureFile);
  if (!texture && !textureFile.empty())
    log("MotionStreak: texture %s not found; drawn in plain colour", textureFile.c_str());
  return create(fadeSeconds, minSegment, strokeWidth, color, texture);
}

void MotionStreak::setTexture(Texture* texture) {
  // Retained before the old one is released, so passing the current texture again cannot free it.
  if (texture) texture->retain();
  if (_texture) _texture->release();
  _texture = texture;
}

void MotionStreak::onEnter() {
  Node::onEnter();
  schedule([this](float dt) { record(dt); }, 0, kRecordKey);
}

void MotionStreak::record(float dt) {
  for (Point& p : _points) p.age += dt;
  // Ages grow towards the front, so the expired points are a prefix.
  const auto firstLive = std::find_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age < _fade; });
  _points.erase(_points.begin(), firstLive);
  const Vec2 here = convertToWorldSpace(getAnchorPointInPoints());
  // An empty list takes a point at once; otherwise, with a minimum of 3, a move of 2 adds nothing.
  if (_fade > 0 && (_points.empty() || _points.back().world.distance(here) >= _minSegment)) _points.push_back({here, 0});
}

void MotionStreak::draw(DrawContext& ctx) {
  const size_t n = _points.size();
  if (n < 2 || _stroke <= 0 || _fade <= 0) return;

  // Each point's edge vertices, offset along the normal of the mean direction
  // so neighbouring quads share their edge.
  std::vector<Vec2> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 dir;
    if (i == 0) dir = normalized(_points[1].world - _points[0].world);
    else if (i == n - 1) dir = normalized(_points[i].world - _points[i - 1].world);
    else {
      dir = normalized(normalized(_points[i + 1].world - _points[i].world) + normalized(_points[i].world - _points[i - 1].world));
      // A full reversal makes the two directions cancel, so the outgoing one is used to keep the
      // ribbon's width here.
      if (dir.length() == 0) dir = normalized(_points[i + 1].world - _points[i].world);
    }
    // Direction (1, 0) with a stroke of 10 gives the normal (0, 5), so the edges lie 5 to each
    // side of the point.
    const Vec2 normal(-dir.y * _stroke / 2, dir.x * _stroke / 2);
    left[i] = _points[i].world + normal;
    right[i] = _points[i].world - normal;
  }

  ctx.save();
  // The points already hold world positions; the node's transform would move them a second time.
  ctx.setTransform(AffineTransform::identity());  // user space = world
  cairo_t* cr = ctx.getCairo();
  const Color3B& c = getColor();
  cairo_surface_t* surface = textureSurface(_texture, c);
  cairo_pattern_t* pattern = surface ? cairo_pattern_create_for_surface(surface) : nullptr;
  if (pattern) {
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  }
  for (size_t k = 0; k + 1 < n; ++k) {
    // A piece takes the mean age of its ends: ages 0.2 and 0.3 with a fade of 1 give alpha 0.75
    // before the context's opacity.
    const float age = (_points[k].age + _points[k + 1].age) / 2;
    const float alpha = std::clamp(1 - age / _fade, 0.0f, 1.0f) * ctx.getOpacity();
    if (alpha <= 0) continue;
    cairo_new_path(cr);
    cairo_move_to(cr, left[k].x, left[k].y);
    cairo_line_to(cr, right[k].x, right[k].y);
    cairo_line_to(cr, right[k + 1].x, right[k + 1].y);
    cairo_line_to(cr, left[k + 1].x, left[k + 1].y);
    cairo_close_path(cr);
    if (!pattern) {
      cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
      cairo_fill(cr);
      continue;
    }
    // Texture (u, v) -> world: u runs from the left edge to the right one,
    // v along the piece.
    const double tw = _texture->getWidth(), th = _texture->getHeight();
    const Vec2 across = right[k] - left[k], along = left[k + 1] - left[k];
    cairo_matrix_t m;
    // Maps texel (tw, 0) to right[k] and (0, th) to left[k + 1]. Cairo wants the opposite mapping,
    // from user space to the pattern, hence the inversion; a piece without area has no inverse and
    // is skipped.
    cairo_matrix_init(&m, across.x / tw, across.y / tw, along.x / th, along.y / th, left[k].x, left[k].y);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) continue;
    cairo_pattern_set_matrix(pattern, &m);
    // A clip can only shrink, so without this save and its restore the next piece would be cut by
    // this one.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
  if (pattern) cairo_pattern_destroy(pattern);
  ctx.restore();
}

}  // namespace kvt
