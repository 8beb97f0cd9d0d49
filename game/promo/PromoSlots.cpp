/*
 * Supplies the spinner a slot shows while its icon is awaited, the call that moves it onto a slot,
 * and the picture that follows; only the texture is kept between calls, in the app entry passed
 * in.
 */
#include "promo/PromoSlots.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"
#include "promo/AppManager.h"

using namespace kvt;

namespace promo {

Sprite* makeSpinner() {
  Sprite* s = Sprite::create(kSpinnerImage);
  if (!s) return nullptr;
  s->setName(kSpinnerName);
  s->setScale(0.5f);
  s->runAction(RepeatForever::create(RotateBy::create(8, 360)));
  return s;
}

void placeOn(Node* node, Node* target) {
  if (!node || !target || !node->getParent() || !target->getParent()) return;
  // Positions are relative to the parent, so both nodes need one; world space links the two.
  const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
  node->setPosition(node->getParent()->convertToNodeSpace(world));
}

Sprite* addPicture(Node* slot, const APP_TYPE& app, float margin) {
  if (!slot || !app.image) return nullptr;
  // One texture per icon, whichever slot shows it first makes it.
  if (!app.texture) app.texture = Texture::createWithImage(app.image.get());
  Texture* texture = app.texture.get();
  // With margin 0, an empty texture would make the scale divide by zero.
  if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) return nullptr;
  Sprite* picture = Sprite::createWithTexture(texture);
  if (!picture) return nullptr;
  const Size box = slot->getContentSize();
  const Size own = picture->getContentSize();
  picture->setPosition(box.width / 2, box.height / 2);
  // A 190-wide picture with margin 10 in a 100-wide slot gets 100 / 200 = 0.5 and covers 95.
  picture->setScale(box.width / (own.width + margin), box.height / (own.height + margin));
  slot->addChild(picture, -1);
  return picture;
}

}  // namespace promo
