#pragma once
// A list shown as a popup: its listener takes the popup priority (-2 minus
// the popup index, SUIView) in place of the list's -1, and counts as a popup.
#include "shell/ListView.h"

class ListSUIView : public ListView {
 public:
  static ListSUIView* create() { return createView<ListSUIView>(); }
  void onEnter() override;

 protected:
  ListSUIView() = default;
  friend class BaseView;
};
