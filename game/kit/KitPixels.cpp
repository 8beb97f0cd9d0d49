#include "kit/KitPixels.h"

#include <new>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"

namespace kit {

bool isRGBA(const kvt::Image* image) {
  if (!image || image->isEmpty()) return false;
  const size_t need = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight()) * 4;
  return image->getDataLen() >= need;
}

bool loadImage(kvt::Image* image, const std::string& file) {
  if (!image) return false;
  const std::string path = kvt::FileUtils::getInstance().fullPathForFilename(file);
  if (path.empty()) {
    kvt::log("kit: no picture %s", file.c_str());
    return false;
  }
  return image->initWithImageFile(path);
}

kvt::RefPtr<kvt::Image> loadNewImage(const std::string& file) {
  kvt::RefPtr<kvt::Image> image(new (std::nothrow) kvt::Image());
  if (!image) return {};
  image->release();  // the RefPtr holds the only reference
  if (!loadImage(image.get(), file)) return {};
  if (!isRGBA(image.get())) {
    kvt::log("kit: %s is not an RGBA picture", file.c_str());
    return {};
  }
  return image;
}

void showImage(kvt::Sprite* sprite, const kvt::Image* image) {
  if (!sprite || !image) return;
  kvt::Texture* shown = sprite->getTexture();
  // A texture only this sprite holds (one an earlier refresh made: the file's
  // own texture is also held by the texture cache) is refilled in place. That
  // is a new picture for the sprite all the same (the texture's generation
  // moves on, so the renderer redraws it), without a fresh 3.7 MB buffer and
  // its page faults on every stroke of a phone-sized picture.
  if (shown && shown->getReferenceCount() == 1) {
    shown->initWithImage(image);
    sprite->setTexture(shown);
    return;
  }
  kvt::Texture* texture = kvt::Texture::createWithImage(image);
  if (texture) sprite->setTexture(texture);
}

ShownVersion shownVersion(const kvt::Sprite* sprite) {
  const kvt::Texture* t = sprite ? sprite->getTexture() : nullptr;
  return {t, t ? t->getGeneration() : 0};
}

}  // namespace kit
