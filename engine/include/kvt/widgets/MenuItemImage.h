#pragma once
#include "kvt/widgets/MenuItem.h"

namespace kvt {

// A menu item drawn by image nodes: the normal one, and optionally one for the
// selected and one for the disabled state. Exactly one image shows at a time
// (a missing state image falls back to the normal one). The images become the
// item's children with anchor and position (0, 0); the item takes the normal
// image's content size.
class MenuItemImage : public MenuItem {
 public:
  // A null normal image gives an empty item (size 0) and a log line.
  static MenuItemImage* create(Node* normal, Node* selected, Node* disabled, Callback callback = nullptr);
  static MenuItemImage* create(Node* normal, Node* selected, Callback callback = nullptr);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return _normal; }
  Node* getSelectedImage() const { return _selectedImage; }
  Node* getDisabledImage() const { return _disabled; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool on) override;

 protected:
  MenuItemImage() = default;

 private:
  // Swaps one image slot: the old child goes, the new one joins.
  void replace(Node*& slot, Node* image, int z);
  void updateImages();

  Node* _normal = nullptr;         // children: the tree holds them
  Node* _selectedImage = nullptr;
  Node* _disabled = nullptr;
};

}  // namespace kvt
