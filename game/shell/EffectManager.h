#pragma once
// Ready-made node animations. Each preset is one call that builds an action
// sequence from fixed durations and factors and runs it on the node; nothing
// is remembered afterwards.
//
// `sx`, `sy` are the node's normal scale, supplied by the caller. The presets
// that begin by stopping the node's actions (playToFlatToInit,
// playBySmallToBig, playByBigToSmall, addToBigUI, removeToBigUI) cancel any
// running animation of it, a for-ever swing or pulse included; the others
// run beside whatever already runs. "For ever" lasts until the node's actions
// are stopped or the node is removed.
//
// A null node does nothing (one log line).
namespace kvt {
class Node;
class Sprite;
}  // namespace kvt

class EffectManager {
 public:
  static EffectManager* getInstance();

  // Button squash: (1.1 sx, 0.7 sy), (0.9 sx, 1.1 sy), (sx, sy), 0.1 s each.
  void playToFlatToInit(kvt::Node* node, float sx, float sy);
  // From scale 0 to (sx, sy), back-out, 0.5 s.
  void playBySmallToBig(kvt::Node* node, float sx, float sy);
  // From (sx, sy) to 0, back-in, 0.5 s.
  void playByBigToSmall(kvt::Node* node, float sx, float sy);
  // Shown, from scale 0 to 1, back-out, 0.5 s.
  void addToBigUI(kvt::Node* node);
  // To scale 0, back-in, 0.5 s; the node stays where it is.
  void removeToBigUI(kvt::Node* node);
  // Swing for ever between -15 and 15 degrees, 0.5 s each way.
  void playShake(kvt::Node* node);
  // A 50 high jump in place over 0.5 s, `n` times (0: for ever).
  void playJump(kvt::Node* node, unsigned n);
  // Pulse for ever: to 0.9, to 1.1, 0.5 s each.
  void playScale(kvt::Node* node);
  // The "new" badge "new_flag" at the top centre of the node's box, swinging
  // between 30 and -30 degrees, 0.7 s each way; replaces an earlier one.
  // Null when the image is missing.
  kvt::Sprite* addNewFloag(kvt::Node* node, float sx, float sy);
  // A check mark "duigou" at the bottom centre with the button squash, and
  // the small completion burst without sound.
  void addDuiGou(kvt::Node* node, float sx, float sy);
  // Blink for ever: hidden for d, shown for 0.1 s, with d one of 1.5, 1.6
  // and 1.7 s, drawn once per call.
  void addZhaYan(kvt::Node* node);
  // Grows to 1.2, waits, then shrinks back to 1 while turning a full circle.
  void addPinTu(kvt::Node* node);
  // Tool entrance: slides in from 680 to its left (x below 340) or right,
  // back-out over 0.6 s, then swings. The 680 and 340 are the design width
  // and its half, unscaled.
  void addToolEffect(kvt::Node* node);
  // Tool exit: slides 680 out to the same side, back-out over 1 s, then hides.
  void removeToolEffect(kvt::Node* node);
  // Black page fade over the whole window on EffectLayer: in 0.5 s, 1 s held,
  // out 0.5 s, then gone.
  void addZhuanChang();
  // Camera flash over the whole window on EffectLayer, with its click.
  void addPrintScreen();

 private:
  EffectManager() = default;
};
