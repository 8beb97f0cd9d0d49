/*
 * Paints a node tree onto one cairo canvas that is shared by all the entry points that draw a
 * whole frame. The walk passes each node's world transform and combined opacity down to its
 * children, and draws children with a negative z order, then the node, then the rest. drawFrame()
 * leaves its result on the canvas for readFrame() to copy out, while the render() calls draw and
 * hand over the pixels in one go.
 */
#include "kvt/render/Renderer.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "CairoPixels.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawContext.h"
#include "kvt/render/Image.h"
#include "kvt/render/NodeGrid.h"
#include "kvt/scene/Node.h"

namespace kvt {

namespace {

// Copies the offscreen drawing of a grid's subtree back tile by tile.
void compositeTiles(const NodeGrid& grid, cairo_pattern_t* drawn, DrawContext& ctx) {
  cairo_t* cr = ctx.getCairo();
  // Only tiles inside this rectangle are copied back, so whatever the subtree drew outside it is
  // lost.
  const Rect r = grid.getEffectiveGridRect();
  const int cols = grid.getGridColumns(), rows = grid.getGridRows();
  const float h = ctx.getCanvasHeight();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source(cr, drawn);
  // Edges are rounded once per line, so a tile's right edge is exactly its
  // neighbour's left edge.
  auto edgeX = [&](int i) { return std::round(r.getMinX() + r.size.width * i / cols); };
  // Device y grows downwards and rows count from the bottom: on a canvas 100 high with 4 rows over
  // its full height, row 0 spans y 75 to 100.
  auto edgeY = [&](int j) { return std::round(h - (r.getMinY() + r.size.height * j / rows)); };
  for (int row = 0; row < rows; ++row) {
    const double top = edgeY(row + 1), bottom = edgeY(row);
    for (int col = 0; col < cols; ++col) {
      const float alpha = grid.getTileAlpha(col, row);
      if (alpha <= 0) continue;
      const double left = edgeX(col), right = edgeX(col + 1);
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      cairo_clip(cr);
      if (alpha >= 1) cairo_paint(cr);
      else cairo_paint_with_alpha(cr, alpha);
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);
}

void visitNode(Node* node, DrawContext& ctx, const AffineTransform& parentToWorld, float parentOpacity) {
  if (!node->isVisible()) return;
  const float opacity = parentOpacity * (node->getOpacity() / 255.0f);
  // Opacities multiply down the tree, so below a fully transparent node nothing could show and the
  // whole subtree is skipped.
  if (opacity <= 0) return;
  const AffineTransform world = parentToWorld * node->getNodeToParentTransform();
  ctx.setTransform(world);
  if (ctx.isDegenerate()) return;

  cairo_t* cr = ctx.getCairo();
  auto* grid = dynamic_cast<NodeGrid*>(node);
  const bool gridded = grid && grid->isGridActive();
  if (gridded) {
    // cairo_pop_group hands back a pattern that maps through the matrix
    // current at the push (the push saves it, the pop restores it). Push in
    // device space, which is where the tiles are cut.
    cairo_identity_matrix(cr);
    cairo_push_group(cr);
    // The identity matrix was only for the push; the subtree draws under the node's own transform.
    ctx.setTransform(world);
  }

  Rect clip;
  // The clip covers the children only, not the node's own drawing, so each of the two passes sets
  // it and takes it off again.
  const bool clips = node->getClipRect(clip);
  const std::vector<Node*> children = node->getSortedChildren();
  size_t i = 0;
  auto visitChildren = [&](bool negative) {
    // The index is shared by both passes and relies on ascending z order: for -2, -1, 0, 3 the
    // first pass draws two children and the second goes on with the 0.
    const size_t first = i;
    while (i < children.size() && (!negative || children[i]->getLocalZOrder() < 0)) ++i;
    if (i == first) return;
    if (clips) {
      ctx.save();
      ctx.setTransform(world);
      ctx.clipRect(clip);
    }
    for (size_t k = first; k < i; ++k) visitNode(children[k], ctx, world, opacity);
    if (clips) ctx.restore();
  };

  visitChildren(true);
  // The children drawn above left their own transform, opacity and colour in the context, so the
  // node's are set after them.
  ctx.setTransform(world);
  ctx.setOpacity(opacity);
  ctx.setColor(node->getColor());
  node->draw(ctx);
  visitChildren(false);

  if (gridded) {
    // Must match the push above: a return in between would leave later drawing in the group.
    cairo_pattern_t* drawn = cairo_pop_group(cr);
    compositeTiles(*grid, drawn, ctx);
    cairo_pattern_destroy(drawn);
    ctx.setTransform(world);
  }
}

bool checkedSize(const Size& window, int& w, int& h) {
  const double fw = std::round(window.width), fh = std::round(window.height);
  // Written as a negated test so that a NaN size, for which every comparison is false, is rejected
  // too.
  if (!(fw >= 1 && fh >= 1 && fw <= Image::kMaxSide && fh <= Image::kMaxSide)) {
    log("Renderer: cannot draw a %g x %g window", static_cast<double>(window.width), static_cast<double>(window.height));
    return false;
  }
  w = static_cast<int>(fw);
  h = static_cast<int>(fh);
  return true;
}

// The canvas frames are drawn on, kept from one frame to the next: a fresh
// window-sized buffer every frame costs more in page faults than the drawing.
cairo_surface_t* kept = nullptr;

cairo_surface_t* frameSurface(int w, int h) {
  if (kept && cairo_image_surface_get_width(kept) == w && cairo_image_surface_get_height(kept) == h) return kept;
  // A size change discards the old canvas and the frame on it. The returned surface still belongs
  // to `kept`, so callers must not destroy it.
  if (kept) cairo_surface_destroy(kept);
  kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(kept) != CAIRO_STATUS_SUCCESS) {
    log("Renderer: no %d x %d canvas", w, h);
    cairo_surface_destroy(kept);
    kept = nullptr;
  }
  return kept;
}

// Draws `root` over opaque black on the frame canvas; null when cairo fails.
cairo_surface_t* drawOnCanvas(Node* root, int w, int h) {
  cairo_surface_t* surface = frameSurface(w, h);
  if (!surface) return nullptr;
  cairo_t* cr = cairo_create(surface);
  // The kept canvas still shows the previous frame, which this paint covers.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  sweepTextureSurfaces();
  if (root) {
    DrawContext ctx(cr, static_cast<float>(h));
    Renderer::visit(root, ctx);
  }
  cairo_destroy(cr);
  return surface;
}

}  // namespace

void Renderer::visit(Node* node, DrawContext& ctx) {
  if (!node) return;
  AffineTransform parentToWorld;
  float opacity = 1;
  // A subtree drawn on its own still takes its ancestors' transform and opacity, but not their
  // visibility, clips or grids.
  if (Node* parent = node->getParent()) {
    parentToWorld = parent->getNodeToWorldTransform();
    for (Node* p = parent; p; p = p->getParent()) opacity *= p->getOpacity() / 255.0f;
  }
  ctx.save();
  visitNode(node, ctx, parentToWorld, opacity);
  ctx.restore();
}

void Renderer::purgeCachedData() {
  dropTextureSurfaces();
  if (kept) cairo_surface_destroy(kept);
  // Nulling the pointer makes the next drawing allocate a new canvas; until then readFrame()
  // fails.
  kept = nullptr;
}

bool Renderer::drawFrame(Node* root, const Size& window) {
  int w = 0, h = 0;
  if (!checkedSize(window, w, h)) return false;
  return drawOnCanvas(root, w, h) != nullptr;
}

bool Renderer::readFrame(Image* target) {
  if (!target || target->isEmpty()) {
    log("Renderer: no image to read the frame into");
    return false;
  }
  // The copy does not scale, so the target must have exactly the canvas size.
  if (!kept || cairo_image_surface_get_width(kept) != target->getWidth() ||
      cairo_image_surface_get_height(kept) != target->getHeight()) {
    log("Renderer: no %d x %d frame drawn to read", target->getWidth(), target->getHeight());
    return false;
  }
  copySurfaceToRgba(kept, target->getData());
  return true;
}

Image* Renderer::render(Node* root, const Size& window) {
  int w = 0, h = 0;
  if (!checkedSize(window, w, h)) return nullptr;
  cairo_surface_t* surface = drawOnCanvas(root, w, h);
  if (!surface) return nullptr;
  return imageFromSurface(surface);
}

bool Renderer::render(Node* root, Image* target) {
  if (!target || target->isEmpty()) {
    log("Renderer: no image to draw into");
    return false;
  }
  // The target's size sets the canvas size, so a size other than the window's replaces the kept
  // canvas and the last frame with it.
  if (!drawOnCanvas(root, target->getWidth(), target->getHeight())) return false;
  return readFrame(target);
}

}  // namespace kvt
