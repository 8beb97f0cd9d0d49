#pragma once
// The base of the level's start, success and failure popups: the goal intro
// (a small bubble, the scene file "kvt_csb/kaishi_jieshao.csb" added as the
// child "ui_jieshao", that explains the limit, goal or condition icon the
// player taps) and the pause and resume of the level under the popup.
//
// A tap on an icon opens its bubble, a tap on another icon replaces it, a tap
// elsewhere closes it; hidden icons are never hit.
#include <string>

#include "kvt/base/Geometry.h"
#include "shell/SUIView.h"

class JieShaoView : public SUIView {
 public:
  static constexpr const char* kBubbleFile = "kvt_csb/kaishi_jieshao.csb";
  static constexpr const char* kBubbleName = "ui_jieshao";
  static constexpr float kBubbleGrow = 0.5f;

  // The goal intro for a touch at a world point.
  void onClickInfo(const kvt::Vec2& point);
  // The bubble for an icon by its name; a name without a text does nothing.
  void decodeJieShao(kvt::Node* node);
  // Replaces the bubble: none when `node` is null, else one above the node
  // showing `text`.
  void addJieShao(const std::string& text, kvt::Node* node);
  // Pause or resume the level under the popup, when the level shows.
  void onPause();
  void onResume();

  // The goal count shown on the failure popup's reached icons.
  virtual int getHuoDe() const { return 0; }

 protected:
  JieShaoView() = default;
  friend class BaseView;
};
