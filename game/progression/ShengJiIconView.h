#pragma once
// One row of the upgrade list: the upgrade's picture for its level, a star
// per level reached and the next step's price, or "max". Its IconNum is the
// row's index in ShengJiManager's table and its ListView the owning
// ShengJiView.
#include "shell/ListIconView.h"

class ShengJiIconView : public ListIconView {
 public:
  static ShengJiIconView* create() { return createView<ShengJiIconView>(); }

  void onRun() override;
  // Opens the detail popup unless the row is at its maximum (or the
  // tutorial wants another row).
  void onClick(const kvt::Vec2& point) override;
  // Draws the row from its upgrade's current level; `pop` lets the star of
  // the step just bought grow in.
  void addIcon(bool pop);
  // The number of stars (the maximum level) of an upgrade, by name.
  static int getMaxLevel(const std::string& name);

 protected:
  ShengJiIconView() = default;
  friend class BaseView;
};
