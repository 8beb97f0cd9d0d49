#pragma once
// The card reveal: a turning light behind the card holder "core" for 4 s,
// then the holder spins and flies with its trail "particle" to the global
// button layer's home button, shrinking, and the view removes itself a
// second later. addCollectCard puts a card's picture into the holder.
#include "shell/BaseView.h"

class CollectCardView : public BaseView {
 public:
  static CollectCardView* create();

  void onRun() override;
  void addCollectCard(int id);

  static constexpr double kShowTime = 4.0;
  static constexpr double kFlyTime = 1.0;

 protected:
  CollectCardView() = default;
  friend class BaseView;
};
