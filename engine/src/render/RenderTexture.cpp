/*
 * Offers an offscreen cairo canvas that nodes can be drawn on and that a child sprite shows.
 * Drawing between begin() and end() shares one cairo context and changes only the canvas; end()
 * copies the pixels into the texture the sprite uses, so nothing new shows before it.
 */
#include "kvt/render/RenderTexture.h"

#include <cairo.h>

#include <algorithm>

#include "CairoPixels.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawContext.h"
#include "kvt/render/Image.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"

namespace kvt {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat, unsigned) {
  auto* rt = new RenderTexture();
  if (!rt->init(width, height)) {
    rt->release();
    return nullptr;
  }
  rt->autorelease();
  return rt;
}

bool RenderTexture::init(int width, int height) {
  if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
    log("RenderTexture: cannot make a %d x %d canvas", width, height);
    return false;
  }
  _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through an error surface, not a null pointer, so the status must be
  // checked.
  if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
    log("RenderTexture: no memory for a %d x %d canvas", width, height);
    cairo_surface_destroy(_surface);
    _surface = nullptr;
    return false;
  }
  _width = width;
  _height = height;
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
  _texture = new Texture();
  // Must come before the sprite is made, because the sprite takes its rectangle from the texture's
  // size at that moment.
  refreshTexture();
  _sprite = Sprite::createWithTexture(_texture);
  addChild(_sprite);
  return true;
}

RenderTexture::~RenderTexture() {
  if (_cr) cairo_destroy(_cr);
  if (_surface) cairo_surface_destroy(_surface);
  if (_texture) _texture->release();
}

void RenderTexture::refreshTexture() {
  Image image;
  if (!image.initWithRawData(_width, _height, nullptr)) return;
  copySurfaceToRgba(_surface, image.getData());
  // The same Texture object is refilled, so the sprite's pointer stays valid.
  _texture->initWithImage(&image);
}

void RenderTexture::begin() {
  // A second begin() without an end() keeps drawing on the open context.
  if (_cr) return;
  sweepTextureSurfaces();
  _cr = cairo_create(_surface);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  cairo_t* cr = _cr ? _cr : cairo_create(_surface);
  cairo_save(cr);
  // SOURCE replaces the pixels, alpha included; with the default operator, clearing to alpha 0
  // would leave the old drawing in place.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                        std::clamp(a, 0.0f, 1.0f));
  cairo_paint(cr);
  cairo_restore(cr);
  if (cr != _cr) cairo_destroy(cr);
}

void RenderTexture::visit(Node* node) {
  if (!node) return;
  cairo_t* cr = _cr;
  if (!cr) {
    log("RenderTexture: visit outside begin/end; the sprite shows it after the next end()");
    cr = cairo_create(_surface);
  }
  {
    // The inner scope ends the DrawContext before the cairo context it draws on is destroyed.
    DrawContext ctx(cr, static_cast<float>(_height));
    Renderer::visit(node, ctx);
  }
  if (cr != _cr) cairo_destroy(cr);
}

void RenderTexture::end() {
  if (_cr) {
    cairo_destroy(_cr);
    _cr = nullptr;
  }
  // Runs even without a begin(), which is how a clear or visit made outside the pair reaches the
  // sprite.
  refreshTexture();
}

Image* RenderTexture::newImage() const {
  cairo_surface_flush(_surface);
  return imageFromSurface(_surface);
}

bool RenderTexture::saveToFile(const std::string& path) const {
  Image* image = newImage();
  if (!image || !image->saveToFile(path)) {
    log("RenderTexture: cannot save to %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace kvt
