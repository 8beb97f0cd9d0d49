/*
 * Holds an image's pixels at four bytes each, either copied at once from a decoded Image or, for a
 * PNG file, left on disk with only the header's size read. The first getPixel inside the bounds
 * then runs decodePending, which fills the buffer from the stored path. Width and height are
 * therefore known before any pixel is decoded.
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
  _pending = false;
  _width = image->getWidth();
  _height = image->getHeight();
  _path = image->getFilePath();
  ++_generation;
  return true;
}

bool Texture::initWithPngFile(const std::string& path) {
  int width = 0, height = 0;
  if (!Image::readPngSize(path, &width, &height)) return false;
  _data.clear();
  _data.shrink_to_fit();
  _pending = true;
  _width = width;
  _height = height;
  _path = path;
  ++_generation;
  return true;
}

// The flag is cleared before decoding, so a failing file is tried once; the zeroed buffer still
// matches the size.
void Texture::decodePending() const {
  _pending = false;
  Image image;
  if (image.initWithImageFile(_path) && image.getWidth() == _width && image.getHeight() == _height) {
    image.moveDataTo(&_data);
    return;
  }
  // A failed decode has been logged by the image, naming the file.
  if (!image.isEmpty())
    log("Texture: %s is now %dx%d, not the %dx%d its header gave; drawn transparent", _path.c_str(),
        image.getWidth(), image.getHeight(), _width, _height);
  _data.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
}

Color4B Texture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
  if (_pending) decodePending();
  // Pixel (2, 1) of a texture 10 wide starts at byte (1 * 10 + 2) * 4 = 48.
  const uint8_t* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace kvt
