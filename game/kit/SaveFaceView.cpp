/*
 * Dresses a figure from the numbers held in DataManager and carries a snapshot of a face onto it.
 * A constant table ties each part's number to its sprites and picture names, and apply sets
 * textures and visibility from it. The public operations expect the number to be stored already:
 * they apply their part, and some then clear or fill in other parts by storing a new number and
 * calling that part's own operation without a particle. onSaveFace renders the face node into a
 * texture that outlives the view, and addSaveFace moves it onto the figure.
 */
#include "kit/SaveFaceView.h"

#include <cstdint>
#include <string>

#include "kvt/base/Log.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "shell/DataManager.h"
#include "shell/ParManager.h"
#include "shell/ScreenManager.h"

namespace {

using Getter = int (DataManager::*)() const;
using Setter = void (DataManager::*)(int);

// The numbers for which a layer gets its picture and is shown, as bits.
constexpr uint32_t only(std::initializer_list<int> ns) {
  // Each number must lie in 0 to 31, or the shift is undefined. only({5, 6}) gives 0x20 | 0x40 =
  // 0x60.
  uint32_t m = 0;
  for (int n : ns) m |= 1u << n;
  return m;
}
// Bit 0 is set here, so such a layer asks for a picture at number 0 too; kOneAndUp clears that bit
// and the layer is hidden at 0.
constexpr uint32_t kAlways = 0xffffffffu;
constexpr uint32_t kOneAndUp = 0xfffffffeu;

// An extra sprite that goes with a part's main one. A row's empty {} leaves path null, and apply
// then skips the layer.
struct Layer {
  const char* path = nullptr;  // null: the part has no such layer
  const char* prefix = nullptr;
  const char* suffix = ".png";
  uint32_t shown = 0;
};

// The strong reference to the face snapshot (DataManager's handle is weak).
kvt::RefPtr<kvt::RenderTexture>& keptFace() {
  // Allocated once and never deleted, so no destructor drops the reference at program exit. All
  // views share this one snapshot.
  static kvt::RefPtr<kvt::RenderTexture>* face = new kvt::RefPtr<kvt::RenderTexture>();
  return *face;
}

std::string picture(const char* prefix, int n, const char* suffix) {
  return std::string(prefix) + std::to_string(n) + suffix;
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// It also means that a kAlways layer is hidden from number 32 up.
bool listed(uint32_t mask, int n) { return n >= 0 && n < 32 && (mask >> n) & 1u; }

DataManager* data() { return DataManager::getInstance(); }

}  // namespace

// One row of the table. The rows fill it by position, so a field added or moved here must be
// followed in each of them. big only goes to the particle call.
struct SaveFaceView::Part {
  Getter get;
  Setter set;
  const char* main;
  const char* prefix;
  const char* suffix;
  Layer back;
  Layer front;
  bool big;
  // The handbag's own sprite is shown only for a handbag of 1 and up.
  bool mainOnlyFromOne;
};

namespace {

using P = SaveFaceView::Part;

#define KVT_ZB(name) "zvq_1/zhuangban/zvq_" name

// This sprite is a child of "face", so the snapshot onSaveFace takes includes it; "toufa" in the
// next row lies outside that node and is not drawn into it.
const P kYanJing{&DataManager::getZhuangBanYanJing, &DataManager::setZhuangBanYanJing, "face/yanjing",
                 "zvq_6/huazhuang/zvq_tongkong", ".png", {}, {}, false, false};
const P kHuaZhuangTouFa{&DataManager::getZhuangBanTouFa, &DataManager::setZhuangBanTouFa, "toufa",
                        "zvq_6/huazhuang/zvq_toufa", "_1.png",
                        {"toufa_hou", "zvq_6/huazhuang/zvq_toufahou", "_1.png", kAlways}, {}, true, false};
// Reads the same number as kHuaZhuangTouFa but dresses the nodes under "nv", so one stored choice
// appears in both places, each with its own pictures. Storing a number updates neither until its
// operation is called.
const P kTouFa{&DataManager::getZhuangBanTouFa, &DataManager::setZhuangBanTouFa, "nv/toufa", "xjw_6/st/xjw_toufa",
               ".png", {"nv/toufa_hou", "xjw_6/st/xjw_toufahou", ".png", kAlways}, {}, false, false};
const P kTouShi{&DataManager::getZhuangBanTouShi, &DataManager::setZhuangBanTouShi, "nv/toushi", KVT_ZB("toushi"),
                ".png", {}, {}, false, false};
const P kErHuan{&DataManager::getZhuangBanErHuan, &DataManager::setZhuangBanErHuan, "nv/erhuan", KVT_ZB("erhuan"),
                ".png", {}, {}, false, false};
const P kXiangLian{&DataManager::getZhuangBanXiangLian, &DataManager::setZhuangBanXiangLian, "nv/xianglian",
                   KVT_ZB("xianglian"), ".png", {}, {}, false, false};
// The masks list the numbers that have each extra picture: 3 has neither, 7 has a back but no
// front, the others from 1 to 8 have both. A new number needs its bit here or its layers stay
// hidden.
const P kShangYi{&DataManager::getZhuangBanShangYi, &DataManager::setZhuangBanShangYi, "nv/shangyi",
                 KVT_ZB("shangyi"), ".png",
                 {"nv/shangyi_hou", KVT_ZB("shangyihou"), ".png", only({1, 2, 4, 5, 6, 7, 8})},
                 {"nv/shangyi_qian", KVT_ZB("shangyiqian"), ".png", only({1, 2, 4, 5, 6, 8})}, true, false};
const P kLianYiQun{&DataManager::getZhuangBanLianYiQun, &DataManager::setZhuangBanLianYiQun, "nv/lianyiqun",
                   KVT_ZB("lianyi"), ".png",
                   {"nv/lianyiqun_hou", KVT_ZB("lianyihou"), ".png", only({2, 3, 5, 6, 8})},
                   {"nv/lianyiqun_qian", KVT_ZB("lianyiqian"), ".png", only({2, 3, 4, 5, 6, 8})}, true, false};
const P kXiaYi{&DataManager::getZhuangBanXiaYi, &DataManager::setZhuangBanXiaYi, "nv/xiayi", KVT_ZB("xiayi"),
               ".png", {"nv/xiayi_hou", KVT_ZB("xiayihou"), ".png", only({5, 6})}, {}, true, false};
// Number 2 is the one with a back layer and no front, and addZhuangBanWaiTao also treats it apart
// when it sets opacity.
const P kWaiTao{&DataManager::getZhuangBanWaiTao, &DataManager::setZhuangBanWaiTao, "nv/waitao", KVT_ZB("waitao"),
                ".png", {"nv/waitao_hou", KVT_ZB("waitaohou"), ".png", only({2, 4, 6})},
                {"nv/waitao_qian", KVT_ZB("waitaoqian"), ".png", only({1, 3, 4, 5, 6, 7, 8})}, true, false};
const P kShouChi{&DataManager::getZhuangBanShouChi, &DataManager::setZhuangBanShouChi, "nv/shouchi",
                 "qxv_5/zhuangban/qxv_caiqiu", ".png", {}, {}, false, false};
const P kXieZi{&DataManager::getZhuangBanXieZi, &DataManager::setZhuangBanXieZi, "nv/xiezi", "xjw_6/st/xjw_xiezi",
               ".png", {}, {}, false, false};
const P kYunDongXie{&DataManager::getZhuangBanYunDongXie, &DataManager::setZhuangBanYunDongXie, "nv/yundongxie",
                    KVT_ZB("yundongxie"), ".png", {}, {}, false, false};
const P kGaoGenXie{&DataManager::getZhuangBanGaoGenXie, &DataManager::setZhuangBanGaoGenXie, "nv/gaogenxie",
                   KVT_ZB("gaogenxie"), ".png", {}, {}, false, false};
const P kLiangXie{&DataManager::getZhuangBanLiangXie, &DataManager::setZhuangBanLiangXie, "nv/liangxie",
                  KVT_ZB("liangxie"), ".png", {}, {}, false, false};
const P kXueZi{&DataManager::getZhuangBanXueZi, &DataManager::setZhuangBanXueZi, "nv/xuezi", KVT_ZB("xuezi"),
               ".png", {}, {}, false, false};
const P kWaZi{&DataManager::getZhuangBanWaZi, &DataManager::setZhuangBanWaZi, "nv/wazi",
              "jzx_5/jzx_zhuangban/jzx_wazi", ".png", {}, {}, false, false};
const P kXieBeiBao{&DataManager::getZhuangBanXieBeiBao, &DataManager::setZhuangBanXieBeiBao, "nv/xiebeibao",
                   KVT_ZB("beibao"), ".png", {"nv/xiebeibao_hou", KVT_ZB("beibaohou"), ".png", kOneAndUp}, {},
                   false, false};
const P kShouBao{&DataManager::getZhuangBanShiShangShouBao, &DataManager::setZhuangBanShiShangShouBao,
                 "nv/shoubao", KVT_ZB("shoudai"), ".png", {}, {}, false, true};
const P kPiBao{&DataManager::getZhuangBanDaPaiPiBao, &DataManager::setZhuangBanDaPaiPiBao, "nv/pibao",
               KVT_ZB("pibao"), ".png", {}, {}, false, false};
// The picture name differs from the node name: "nv/mojing" shows the yanjing pictures, while
// kYanJing shows the tongkong ones.
const P kMoJing{&DataManager::getZhuangBanMoJing, &DataManager::setZhuangBanMoJing, "nv/mojing", KVT_ZB("yanjing"),
                ".png", {}, {}, false, false};
const P kShouZhuo{&DataManager::getZhuangBanShouZhuo, &DataManager::setZhuangBanShouZhuo, "nv/shouzhuo",
                  KVT_ZB("shoulian"), ".png", {}, {}, false, false};

#undef KVT_ZB

int value(const P& p) { return (data()->*p.get)(); }

}  // namespace

// Walks down from the UI node one name per slash: "nv/shangyi_hou" looks for "nv", then for
// "shangyi_hou" inside it. A missing step, or no UI node at all, ends the walk with a log line and
// null, which callers must expect.
kvt::Node* SaveFaceView::part(const char* path) const {
  kvt::Node* node = getUINode();
  const std::string s(path);
  size_t from = 0;
  while (node) {
    const size_t slash = s.find('/', from);
    node = node->getChildByName(s.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  if (!node) kvt::log("SaveFaceView: no \"%s\" in the UI node", path);
  return node;
}

// Brings one part's sprites in line with its stored number without changing any number. A sprite
// that is missing or of another type is skipped and the rest are still updated, but without the
// main one there is no particle.
void SaveFaceView::apply(const Part& p, bool particle) {
  const int n = value(p);
  auto* main = dynamic_cast<kvt::Sprite*>(part(p.main));
  if (main) {
    // For the parts without mainOnlyFromOne, 0 names a picture like any other number: ShangYi 0
    // asks for zvq_shangyi0.png.
    if (!p.mainOnlyFromOne || n >= 1) main->setTexture(picture(p.prefix, n, p.suffix));
    if (p.mainOnlyFromOne) main->setVisible(n >= 1);
  }
  for (const Layer* layer : {&p.back, &p.front}) {
    if (!layer->path) continue;
    auto* sprite = dynamic_cast<kvt::Sprite*>(part(layer->path));
    if (!sprite) continue;
    const bool shown = listed(layer->shown, n);
    // Set only when shown, so a number outside the mask never asks for a picture: ShangYi 7 loads
    // zvq_shangyihou7.png and just hides the front layer.
    if (shown) sprite->setTexture(picture(layer->prefix, n, layer->suffix));
    sprite->setVisible(shown);
  }
  if (particle && main) ParManager::getInstance()->addHuanZhuangParticle(main, p.big);
}

// The parts from here to ShouZhuo exclude nothing and change no other number. XieZi is among them:
// it is not in kShoes, so choosing it leaves those shoes on.
void SaveFaceView::addHuaZhuangYanJing(bool particle) { apply(kYanJing, particle); }
void SaveFaceView::addHuaZhuangTouFa(bool particle) { apply(kHuaZhuangTouFa, particle); }
void SaveFaceView::addZhuangBanTouFa(bool particle) { apply(kTouFa, particle); }
void SaveFaceView::addZhuangBanTouShi(bool particle) { apply(kTouShi, particle); }
void SaveFaceView::addZhuangBanErHuan(bool particle) { apply(kErHuan, particle); }
void SaveFaceView::addZhuangBanXiangLian(bool particle) { apply(kXiangLian, particle); }
void SaveFaceView::addZhuangBanShouChi(bool particle) { apply(kShouChi, particle); }
void SaveFaceView::addZhuangBanXieZi(bool particle) { apply(kXieZi, particle); }
void SaveFaceView::addZhuangBanWaZi(bool particle) { apply(kWaZi, particle); }
void SaveFaceView::addZhuangBanMoJing(bool particle) { apply(kMoJing, particle); }
void SaveFaceView::addZhuangBanShouZhuo(bool particle) { apply(kShouZhuo, particle); }

// ShangYi replaces LianYiQun and needs a XiaYi. At 0 it returns early, so taking it off brings
// nothing back and leaves XiaYi alone.
void SaveFaceView::addZhuangBanShangYi(bool particle) {
  apply(kShangYi, particle);
  if (data()->getZhuangBanShangYi() < 1) return;
  if (data()->getZhuangBanLianYiQun() >= 1) {
    // The number is stored before the operation is called, because that operation reads it. At 0
    // it only redraws and returns; still at 1 or more it would clear ShangYi in turn.
    data()->setZhuangBanLianYiQun(0);
    addZhuangBanLianYiQun(false);
  }
  if (data()->getZhuangBanXiaYi() <= 0) {
    // The nested call ends by itself: bottomRule finds LianYiQun at 0 and ShangYi at 1 or more, so
    // it has nothing left to change.
    data()->setZhuangBanXiaYi(1);
    addZhuangBanXiaYi(false);
  }
}

// LianYiQun stands in for both ShangYi and XiaYi, so each that is on goes to 0. Setting LianYiQun
// back to 0 does not restore them.
void SaveFaceView::addZhuangBanLianYiQun(bool particle) {
  apply(kLianYiQun, particle);
  if (data()->getZhuangBanLianYiQun() < 1) return;
  if (data()->getZhuangBanShangYi() >= 1) {
    data()->setZhuangBanShangYi(0);
    addZhuangBanShangYi(false);
  }
  if (data()->getZhuangBanXiaYi() >= 1) {
    data()->setZhuangBanXiaYi(0);
    addZhuangBanXiaYi(false);
  }
}

namespace {
// The bottom's rule, which the coat applies too.
void bottomRule(SaveFaceView* v) {
  // Without a XiaYi nothing is forced, so a WaiTao can go over a LianYiQun. With one, LianYiQun
  // goes and a missing ShangYi becomes 1; a ShangYi taken off on its own therefore returns at the
  // next XiaYi or WaiTao call.
  if (data()->getZhuangBanXiaYi() < 1) return;
  if (data()->getZhuangBanLianYiQun() >= 1) {
    data()->setZhuangBanLianYiQun(0);
    v->addZhuangBanLianYiQun(false);
  }
  if (data()->getZhuangBanShangYi() <= 0) {
    data()->setZhuangBanShangYi(1);
    v->addZhuangBanShangYi(false);
  }
}
}  // namespace

void SaveFaceView::addZhuangBanXiaYi(bool particle) {
  apply(kXiaYi, particle);
  bottomRule(this);
}

void SaveFaceView::addZhuangBanWaiTao(bool particle) {
  const int coat = data()->getZhuangBanWaiTao();
  // A coat other than these covers the top's and the dress's own layers;
  // which of them are visible stays as the top and the dress set it.
  const uint8_t opacity = coat == 0 || coat == 2 ? 255 : 0;
  // Opacity is separate from visibility, and apply never touches it. A ShangYi changed under
  // WaiTao 3 thus keeps its layers at opacity 0, and they can be seen again when WaiTao goes to 0
  // or 2.
  for (const char* layer : {"nv/shangyi_hou", "nv/shangyi_qian", "nv/lianyiqun_hou", "nv/lianyiqun_qian"})
    if (kvt::Node* n = part(layer)) n->setOpacity(opacity);
  apply(kWaiTao, particle);
  bottomRule(this);
}

namespace {
// One kind of a group at a time: the others that are on go to 0, in order.
void onlyOne(const P* const* kinds, size_t count, const P* chosen, SaveFaceView* v,
             void (SaveFaceView::*const* ops)(bool)) {
  // Taking a kind off leaves the others alone, which also ends the nested calls. With XueZi 2
  // chosen while GaoGenXie is 4, GaoGenXie is stored as 0 and its operation redraws it, then
  // returns here.
  if (value(*chosen) < 1) return;
  for (size_t i = 0; i < count; ++i) {
    // Compared by address, so chosen must point to the very row listed in kinds, not to a copy.
    if (kinds[i] == chosen || value(*kinds[i]) < 1) continue;
    (data()->*kinds[i]->set)(0);
    (v->*ops[i])(false);
  }
}
// Kinds and operations are matched by index: kShoeOps must keep the order of kShoes, and kBagOps
// that of kBags. The counts 4 and 3 in the calls below must follow any change in length.
const P* const kShoes[] = {&kYunDongXie, &kGaoGenXie, &kLiangXie, &kXueZi};
void (SaveFaceView::*const kShoeOps[])(bool) = {&SaveFaceView::addZhuangBanYunDongXie,
                                               &SaveFaceView::addZhuangBanGaoGenXie,
                                               &SaveFaceView::addZhuangBanLiangXie, &SaveFaceView::addZhuangBanXueZi};
const P* const kBags[] = {&kXieBeiBao, &kShouBao, &kPiBao};
void (SaveFaceView::*const kBagOps[])(bool) = {&SaveFaceView::addZhuangBanXieBeiBao,
                                              &SaveFaceView::addZhuangBanShouBao, &SaveFaceView::addZhuangBanPiBao};
}  // namespace

void SaveFaceView::addZhuangBanYunDongXie(bool particle) {
  apply(kYunDongXie, particle);
  onlyOne(kShoes, 4, &kYunDongXie, this, kShoeOps);
}
void SaveFaceView::addZhuangBanGaoGenXie(bool particle) {
  apply(kGaoGenXie, particle);
  onlyOne(kShoes, 4, &kGaoGenXie, this, kShoeOps);
}
void SaveFaceView::addZhuangBanLiangXie(bool particle) {
  apply(kLiangXie, particle);
  onlyOne(kShoes, 4, &kLiangXie, this, kShoeOps);
}
void SaveFaceView::addZhuangBanXueZi(bool particle) {
  apply(kXueZi, particle);
  onlyOne(kShoes, 4, &kXueZi, this, kShoeOps);
}
void SaveFaceView::addZhuangBanXieBeiBao(bool particle) {
  apply(kXieBeiBao, particle);
  onlyOne(kBags, 3, &kXieBeiBao, this, kBagOps);
}
void SaveFaceView::addZhuangBanShouBao(bool particle) {
  apply(kShouBao, particle);
  onlyOne(kBags, 3, &kShouBao, this, kBagOps);
}
void SaveFaceView::addZhuangBanPiBao(bool particle) {
  apply(kPiBao, particle);
  onlyOne(kBags, 3, &kPiBao, this, kBagOps);
}

void SaveFaceView::onSaveFace() {
  kvt::Node* face = part("face");
  if (!face) return;
  // The old snapshot is let go before the new one is made, so if creation fails addSaveFace finds
  // nothing and does no work.
  keptFace().reset();
  data()->setSaveFace(nullptr);
  const kvt::Size win = kvt::Director::getInstance()->getWinSize();
  kvt::RenderTexture* rt = kvt::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                                      kvt::RenderTexture::PixelFormat::RGBA8888);
  if (!rt) return;
  // DataManager's handle does not keep the texture alive; this reference does, after the view is
  // gone and until the next onSaveFace.
  keptFace().reset(rt);
  data()->setSaveFace(rt);
  rt->begin();
  rt->visit(face);
  rt->end();
  const kvt::Vec2 world = face->getParent() ? face->getParent()->convertToWorldSpace(face->getPosition())
                                            : face->getPosition();
  // The texture covers the whole window, with the face drawn at its place on screen. Anchoring at
  // that place makes the snapshot's position mean the face's own: a face at (160, 600) in a 640 x
  // 800 window gives (0.25, 0.75).
  rt->getSprite()->setAnchorPoint(kvt::Vec2(world.x / win.width, world.y / win.height));
  ScreenManager* screen = ScreenManager::getInstance();
  const kvt::Size size = face->getContentSize();
  // Records the face's size on screen instead of the window's; addSaveFace divides by it to fit
  // the snapshot into its box.
  rt->setContentSize(
      kvt::Size(size.width * screen->getScreenNodeScaleX(face), size.height * screen->getScreenNodeScaleY(face)));
  rt->setPosition(-win.width, -win.height);
  addChild(rt);
}

void SaveFaceView::addSaveFace() {
  kvt::RenderTexture* rt = data()->getSaveFace();
  if (!rt) return;
  kvt::Node* face = part("nv/face");
  if (!face) return;
  // On a repeated call the snapshot itself is among these children; the reference in keptFace
  // keeps it alive through the removal.
  face->removeAllChildren();
  // The snapshot still sits where it was taken (out of sight on the view
  // that took it, maybe this one); a node has one parent, so it moves.
  kvt::RefPtr<kvt::RenderTexture> keep(rt);
  if (rt->getParent()) rt->removeFromParentAndCleanup(false);
  const kvt::Size box = face->getContentSize();
  const kvt::Size shot = rt->getContentSize();
  rt->setPosition(box.width / 2, box.height / 2);
  // Each axis is fitted on its own, so a box of other proportions stretches the face: a 200 x 200
  // snapshot in a 300 x 240 box gets scales 1.5 and 1.2. A zero size leaves the scale as it was
  // and avoids the division.
  if (shot.width > 0 && shot.height > 0) rt->setScale(box.width / shot.width, box.height / shot.height);
  face->addChild(rt);
}
