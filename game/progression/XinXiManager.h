#pragma once
// The coin purse. The count has no bounds of its own and the purse never
// refuses: the buying screens compare a price with getJinBi() first.
// LocalManager loads it at start ("jinbi", default 100); every change
// through addJinBi / xiaoFeiJinBi is saved at once.
//
// While the chapter screen shows (the current scene is ZHANGJIE_SCENE and
// MainLayer's UI node is a ZhangJieView), a change also refreshes the HUD's
// coin label at once (ZhangJieView::xinXiView) and flies three coins
// from the node that caused it to the HUD's coin label "jinbi", one every
// 0.25 s from 0.1 s on, each with the sound "jinbifei.mp3" as it appears and
// 0.5 s on its way. A null node, another screen, or a chapter screen without
// that label gives no flight; the count is still changed and saved. Coins
// live on EffectLayer, so a screen switch that clears it ends them.
namespace kvt {
class Node;
}  // namespace kvt

class XinXiManager {
 public:
  static constexpr const char* kJinBiImage = "PNG/guanqia/jb.png";
  static constexpr const char* kJinBiParticle = "particle_jjj.plist";
  static constexpr const char* kJinBiSound = "jinbifei.mp3";

  static XinXiManager* getInstance();
  virtual ~XinXiManager() = default;

  // Plain accessors: no saving, no display.
  virtual int getJinBi() const { return _jinBi; }
  virtual void setJinBi(int value) { _jinBi = value; }

  // Earned or spent coins (`from` may be null): the count changes and is
  // saved, then the coins fly from `from` to the HUD label. Both directions
  // fly toward the label.
  void addJinBi(int amount, kvt::Node* from);
  void xiaoFeiJinBi(int amount, kvt::Node* from);
  // The three coins from `from` to the HUD label.
  void addJinBiFei(kvt::Node* from);
  // The three coins from the HUD label to `to`.
  void xiaoFeiJinBiFei(kvt::Node* to);

 private:
  XinXiManager() = default;
  void changeJinBi(int amount, kvt::Node* from);
  void addFei(kvt::Node* node, bool toLabel);
  int _jinBi = 0;
};
