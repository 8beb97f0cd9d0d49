#pragma once
// The map screen (scene 3): ten places, children "level" and "step" of the
// map's scene file tagged with their place id, and a "flag" on the current
// place. A tap on an open place makes it current, zooms the map 1.2 times
// about it in 0.5 s and bursts a particle on it 0.5 s later; the screen then
// takes no more touches. Places are opened by MapManager only.
#include "shell/BaseView.h"

class MapView : public BaseView {
 public:
  static MapView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Puts the flag on the current place, if there is one.
  void addCurrentMap();
  void onSeleteScene(kvt::Node* node);
  void addAction() {}
  void changeFlag() {}

 protected:
  MapView() = default;
  friend class BaseView;
};
