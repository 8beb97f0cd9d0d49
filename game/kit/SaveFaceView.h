#pragma once
// The dress-up composer: a doll made of layered sprites. The screen that uses
// it sets the UI node to a scene holding, by name:
//  - on the UI node: the make-up face "face" (with its eyes "yanjing"),
//    "toufa" and "toufa_hou" (its hair);
//  - under "nv" (the doll): "face", "toufa", "toufa_hou", "toushi", "erhuan",
//    "xianglian", "shangyi", "shangyi_hou", "shangyi_qian", "lianyiqun",
//    "lianyiqun_hou", "lianyiqun_qian", "xiayi", "xiayi_hou", "waitao",
//    "waitao_hou", "waitao_qian", "shouchi", "xiezi", "yundongxie",
//    "gaogenxie", "liangxie", "xuezi", "wazi", "xiebeibao", "xiebeibao_hou",
//    "shoubao", "pibao", "mojing", "shouzhuo".
// "_hou" is the layer behind the body, "_qian" the layer in front.
//
// The choices are DataManager's ZhuangBan* numbers (0 none, 1 and up a
// picture). Each part operation shows the part's pictures for its number,
// optionally with the dress-change sparkles, then applies the rules of which
// parts exclude each other, by setting the other part's number and running
// its operation without sparkles:
//  - a top takes off a dress and puts on a bottom (1) if there is none;
//  - a dress takes off top and bottom;
//  - a bottom (and the coat, after its pictures) takes off a dress and puts
//    on a top (1) if there is none;
//  - a coat other than 0 and 2 makes the top and dress layers transparent;
//  - one kind of shoes (sneakers, heels, sandals, boots) and one kind of bag
//    (cross-body, handbag, designer) at a time.
//
// The face snapshot: onSaveFace draws the make-up face into a window-sized
// render texture, kept as DataManager's SaveFace (this module holds the one
// strong reference, so the picture outlives the view that took it, until the
// next snapshot); addSaveFace moves it onto the doll's face.
#include "kvt/base/Ref.h"
#include "shell/BaseView.h"

namespace kvt {
class RenderTexture;
}

class SaveFaceView : public BaseView {
 public:
  static SaveFaceView* create() { return createView<SaveFaceView>(); }

  void addHuaZhuangYanJing(bool particle);
  void addHuaZhuangTouFa(bool particle);
  void addZhuangBanTouFa(bool particle);
  void addZhuangBanTouShi(bool particle);
  void addZhuangBanErHuan(bool particle);
  void addZhuangBanXiangLian(bool particle);
  void addZhuangBanShangYi(bool particle);
  void addZhuangBanLianYiQun(bool particle);
  void addZhuangBanXiaYi(bool particle);
  void addZhuangBanWaiTao(bool particle);
  void addZhuangBanShouChi(bool particle);
  void addZhuangBanXieZi(bool particle);
  void addZhuangBanYunDongXie(bool particle);
  void addZhuangBanGaoGenXie(bool particle);
  void addZhuangBanLiangXie(bool particle);
  void addZhuangBanXueZi(bool particle);
  void addZhuangBanWaZi(bool particle);
  void addZhuangBanXieBeiBao(bool particle);
  void addZhuangBanShouBao(bool particle);
  void addZhuangBanPiBao(bool particle);
  void addZhuangBanMoJing(bool particle);
  void addZhuangBanShouZhuo(bool particle);

  void onSaveFace();
  void addSaveFace();

  // The sprite at a name path below the UI node ("nv/face"); null (and a log
  // line) when it is missing.
  kvt::Node* part(const char* path) const;

 protected:
  SaveFaceView() = default;
  friend class BaseView;

 public:
  struct Part;

 private:
  // Shows one part's pictures for its current number, then its sparkles.
  void apply(const Part& p, bool particle);
};
