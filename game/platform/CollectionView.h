#pragma once
// The card collection popup: twelve "card" children of its scene file, each
// showing its own picture when its card is open and the back
// "collect/card_0.png" otherwise, with sparkles on up to two open cards. A
// tap on an open card enlarges a copy of it ("selectView") over a dimming
// sprite ("huiceng"); a second tap sends it back. "close" removes the popup.
#include "shell/SUIView.h"

class CollectionView : public SUIView {
 public:
  static CollectionView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  CollectionView() = default;
  friend class BaseView;

 private:
  void showCard(kvt::Node* card);
  void hideCard(kvt::Node* card);
};
