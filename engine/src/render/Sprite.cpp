/*
 * Draws a rectangle of a texture, tinted and optionally flipped, at the node's content size.
 * Textures named by file come from the shared cache, and the name is remembered so that an
 * animation can read the current frame and set another.
 */
#include "kvt/render/Sprite.h"

#include "kvt/action/Animate.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawContext.h"
#include "kvt/render/Texture.h"
#include "kvt/render/TextureCache.h"

namespace kvt {

namespace {
// Installed before main, so that any Animate finds it; an Animate given its
// own pair, or a later setFrameAccess, still wins.
const bool kFrameAccessInstalled = [] {
  Animate::setFrameAccess(
      [](Node* node, const std::string& frame) {
        if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(frame);
      },
      [](const Node* node) {
        const auto* sprite = dynamic_cast<const Sprite*>(node);
        return sprite ? sprite->getResourceName() : std::string();
      });
  return true;
}();
}  // namespace

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
  if (_texture) _texture->release();
}

Sprite* Sprite::create() {
  auto* s = new Sprite();
  s->autorelease();
  return s;
}

Sprite* Sprite::create(const std::string& file) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  if (!texture) {
    log("Sprite: cannot create from %s", file.c_str());
    return nullptr;
  }
  Sprite* s = createWithTexture(texture);
  // Has to follow createWithTexture(), whose setTexture() clears the name.
  s->_resourceName = file;
  return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Sprite* s = create(file);
  // Set last, because assigning the texture selects the whole picture.
  if (s) s->setTextureRect(rect);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = create();
  s->setTexture(texture);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  Sprite* s = createWithTexture(texture);
  s->setTextureRect(rect);
  return s;
}

bool Sprite::setTexture(const std::string& file) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  // On failure the old texture, rectangle and name all stay as they were.
  if (!texture) {
    log("Sprite: cannot set texture %s", file.c_str());
    return false;
  }
  setTexture(texture);
  _resourceName = file;
  return true;
}

void Sprite::setTexture(Texture* texture) {
  if (texture) texture->retain();  // before the release: it may be the same texture
  if (_texture) _texture->release();
  _texture = texture;
  _resourceName.clear();
  // Any earlier sub-rectangle is dropped: a sprite showing 16 x 16 of its sheet becomes 64 x 32
  // when given a texture of that size.
  setTextureRect(texture ? Rect(Vec2(0, 0), texture->getContentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
  _rect = rect;
  // The content size follows the rectangle, so the sprite shows its pixels unscaled unless the
  // content size is changed afterwards; draw() then stretches the picture to fit.
  setContentSize(rect.size);
}

void Sprite::draw(DrawContext& ctx) {
  if (!_texture) return;
  const Size& size = getContentSize();
  ctx.drawImage(_texture, _rect, Rect(0, 0, size.width, size.height), 1, getColor(), _flipX, _flipY);
}

}  // namespace kvt
