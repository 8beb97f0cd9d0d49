#pragma once
// A view that can drag a copy of one of its nodes as a floating image on
// EffectLayer. The level screen and the counter dishes derive from it. It
// adds no behaviour of its own yet: a view built on it behaves as a
// BaseView.
#include "shell/BaseView.h"

class DropView : public BaseView {
 public:
  static DropView* create() { return createView<DropView>(); }

 protected:
  DropView() = default;
  friend class BaseView;
};
