#pragma once
// The global button layer between MainLayer and UiLayer. It is built at start
// and hidden, and every screen switch leaves it hidden, so no screen shows its
// buttons. The buttons themselves come later; the calls other parts of the
// game make on it are here already.
#include "kvt/scene/Layer.h"

class ButtonLayer : public kvt::Layer {
 public:
  static ButtonLayer* getInstance();

  // Shows or hides the "next" button.
  virtual void setNextVisible(bool visible);
  bool getNextVisible() const { return _nextVisible; }
  // Called by every screen build; the layer stays hidden.
  virtual void changeScene();
  // A drag started or ended: the buttons slide out of the way and back.
  virtual void onDropStartAction();
  virtual void onDropEndAction();

 protected:
  ButtonLayer();

 private:
  bool _nextVisible = false;
};
