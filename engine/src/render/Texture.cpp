/*
 * Holds its own copy of an image's pixels, so the image may be destroyed once it is loaded.
 */
#include "kvt/render/Texture.h"

#include "kvt/base/Log.h"
#include "kvt/render/Image.h"

namespace kvt {

Texture* Texture::createWithImage(const Image* image) {
  auto* texture = new Texture();
  if (!texture->initWithImage(image)) {
    texture->release();
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

bool Texture::initWithImage(const Image* image) {
  if (!image) {
    log("Texture: no image to make a texture from");
    return false;
  }
  _data.assign(image->getData(), image->getData() + image->getDataLen());
  _width = image->getWidth();
  _height = image->getHeight();
  _path = image->getFilePath();
  // Counts the loads, so new pixels under the same pointer can be told from the old ones.
  ++_generation;
  return true;
}

Color4B Texture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
  // Four bytes per pixel, row by row: at width 10, pixel (3, 2) starts at byte 92.
  const uint8_t* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace kvt
