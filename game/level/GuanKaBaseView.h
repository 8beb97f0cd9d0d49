#pragma once
// The first layer of the level screen: its three flags and its information
// bar. The whole chain and the level's clock are described in GuanKaView.h.
#include <string>

#include "shell/DropView.h"

class GuanKaXinXiView;

class GuanKaBaseView : public DropView {
 public:
  virtual bool getIsZhiZuo() const { return isZhiZuo; }
  virtual void setIsZhiZuo(bool v) { isZhiZuo = v; }
  virtual bool getIsEnd() const { return isEnd; }
  virtual void setIsEnd(bool v) { isEnd = v; }
  virtual bool getIsFuHuo() const { return isFuHuo; }
  virtual void setIsFuHuo(bool v) { isFuHuo = v; }

  // The information bar, a child of this view for its whole life (so it is
  // not owned here); null until onRun creates it.
  GuanKaXinXiView* guanKaXinXiView = nullptr;

  // The chapter whose view this is: 1 to 5 for GuanKa1View to GuanKa5View,
  // 0 for a view of no chapter class. Some level rules ask for it (the
  // counter's belt upgrade, the drink icons' size).
  virtual int getZhangJieClass() const { return 0; }

  // A direct child of the UI node (the chapter's scene file), or null.
  kvt::Node* getUIChild(const std::string& name) const;

 protected:
  GuanKaBaseView() = default;

  // A timer's progress icon: shown, grows to `scale` in 0.1 s, waits, shrinks
  // back in 0.1 s, over `seconds` in all; its bar (first child) starts at 0 %
  // and gains 1 % a hundred times, once every `step` seconds.
  static void runJinDu(kvt::Node* icon, float scale, float seconds, float step);

  bool isZhiZuo = false;  // the chef is making a dish
  bool isEnd = true;      // not running: before the start and after the decision
  bool isFuHuo = false;   // revived once in this visit
};
