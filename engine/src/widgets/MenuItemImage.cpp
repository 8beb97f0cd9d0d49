/*
 * Shows one of up to three child nodes to match the item's state. The image setters go through
 * replace, which swaps the child in its slot, and state changes go through the overrides below;
 * both end in updateImages, which picks the visible child.
 */
#include "kvt/widgets/MenuItemImage.h"

#include "kvt/base/Log.h"

namespace kvt {

MenuItemImage* MenuItemImage::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  auto* m = new MenuItemImage();
  m->setCallback(std::move(callback));
  if (!normal) log("MenuItemImage: no normal image; the item is empty");
  m->setNormalImage(normal);
  m->setSelectedImage(selected);
  m->setDisabledImage(disabled);
  m->autorelease();
  return m;
}

MenuItemImage* MenuItemImage::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

void MenuItemImage::replace(Node*& slot, Node* image, int z) {
  if (image == slot) return;
  // Checked before the old child is removed, so a refused image leaves the slot as it was. It also
  // means one node cannot fill two slots.
  if (image && image->getParent()) {
    log("MenuItemImage: an image already has a parent; not used");
    return;
  }
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    addChild(image, z);
  }
  updateImages();
}

void MenuItemImage::setNormalImage(Node* image) {
  replace(_normal, image, 0);
  // Only the normal image sets the item's size; larger selected or disabled images do not widen
  // it.
  setContentSize(_normal ? _normal->getContentSize() : Size());
}
void MenuItemImage::setSelectedImage(Node* image) { replace(_selectedImage, image, 0); }
void MenuItemImage::setDisabledImage(Node* image) { replace(_disabled, image, 0); }

void MenuItemImage::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemImage::setEnabled(bool on) {
  MenuItem::setEnabled(on);
  updateImages();
}

void MenuItemImage::updateImages() {
  Node* shown = _normal;
  // A disabled item without a disabled image shows the normal one, even while selected.
  if (!isEnabled() && _disabled) shown = _disabled;
  else if (isEnabled() && isSelected() && _selectedImage) shown = _selectedImage;
  for (Node* img : {_normal, _selectedImage, _disabled})
    if (img) img->setVisible(img == shown);
}

}  // namespace kvt
