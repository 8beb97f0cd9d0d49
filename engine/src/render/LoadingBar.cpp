/*
 * Shows the share of a texture that matches a percentage, uncovering it from the left for
 * Direction::LEFT and from the right otherwise. setTexture takes a reference that is held until
 * the texture is replaced or the bar destroyed, and it resets the content size to that of the
 * texture.
 */
#include "kvt/render/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "kvt/base/Log.h"
#include "kvt/render/DrawContext.h"
#include "kvt/render/Texture.h"
#include "kvt/render/TextureCache.h"

namespace kvt {

LoadingBar::LoadingBar() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

LoadingBar::~LoadingBar() {
  if (_texture) _texture->release();
}

LoadingBar* LoadingBar::create() {
  auto* bar = new LoadingBar();
  bar->autorelease();
  return bar;
}

LoadingBar* LoadingBar::create(const std::string& textureFile, float percent) {
  return create(textureFile, Direction::LEFT, percent);
}

LoadingBar* LoadingBar::create(const std::string& textureFile, Direction direction, float percent) {
  LoadingBar* bar = create();
  // A failed load is only logged: the bar is still returned, and draw paints nothing until a
  // texture is set.
  bar->loadTexture(textureFile);
  bar->_direction = direction;
  bar->_percent = percent;
  return bar;
}

bool LoadingBar::loadTexture(const std::string& file) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  if (!texture) {
    log("LoadingBar: cannot load texture %s", file.c_str());
    return false;
  }
  setTexture(texture);
  return true;
}

void LoadingBar::setTexture(Texture* texture) {
  // Retaining first keeps the texture alive when the same one is set again.
  if (texture) texture->retain();
  if (_texture) _texture->release();
  _texture = texture;
  setContentSize(texture ? texture->getContentSize() : Size());
}

void LoadingBar::draw(DrawContext& ctx) {
  if (!_texture || !std::isfinite(_percent)) return;
  const float f = std::clamp(_percent, 0.0f, 100.0f) / 100.0f;
  if (f <= 0) return;
  const float tw = static_cast<float>(_texture->getWidth()), th = static_cast<float>(_texture->getHeight());
  const Size& size = getContentSize();
  if (_direction == Direction::LEFT) {
    ctx.drawImage(_texture, Rect(0, 0, tw * f, th), Rect(0, 0, size.width * f, size.height), 1, getColor());
  } else {
    // Source and target are cut by the same fraction, so the picture is uncovered, not squeezed:
    // at 25 percent a texture 200 wide is read from 150 to 200.
    ctx.drawImage(_texture, Rect(tw * (1 - f), 0, tw * f, th),
                    Rect(size.width * (1 - f), 0, size.width * f, size.height), 1, getColor());
  }
}

}  // namespace kvt
