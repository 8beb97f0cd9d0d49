// The dress-up composer on the kit's doll scene: pictures by number, the
// exclusion rules of tops, dresses, bottoms, the coat, shoes and bags, the
// sparkles, and the face snapshot with its move onto the doll.
#include <gtest/gtest.h>

#include <string>

#include "kit/SaveFaceView.h"
#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/render/Image.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Each test follows the same path: store part numbers in the DataManager singleton d, call an add
// method on the view v, then read the sprites back through v and the numbers through d. The
// harness h boots the game first, because the view goes into the running scene. v and d are plain
// pointers that the fixture does not own, so a test that removes the view must give v a new one
// before using it again.
class DressUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the boot, so the value is already in place when the game starts.
    h.storeBool("yinsi_agree", true);
    // A failed boot leaves SetUp here with v and d still null; gtest then skips the test body, so
    // nothing dereferences them.
    ASSERT_TRUE(h.boot());
    h.advance(0.5);
    v = make();
    d = DataManager::getInstance();
  }
  // Builds a doll view and puts it in the current scene, which holds it from then on; the caller
  // gets a borrowed pointer. It does not touch v, so a test can have a second view up beside the
  // first.
  SaveFaceView* make() {
    SaveFaceView* view = SaveFaceView::create();
    Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/kit/zhuangban.csb", ALIGN_CENTER, SCALE_FULL, 680, 1210);
    view->addChild(ui);
    view->setUINode(ui);
    GameHarness::scene()->addChild(view, 100);
    return view;
  }
  // The cast checks nothing: path must name a node that really is a Sprite, or the helpers below
  // read the wrong type.
  Sprite* sprite(const char* path) { return static_cast<Sprite*>(v->part(path)); }
  // Compares pictures by resource name, not by pixels. A hidden sprite still has a name, so
  // visibility needs its own check.
  std::string image(const char* path) { return sprite(path)->getResourceName(); }
  // Reads the sprite's own visible flag. Opacity is separate: a sprite the coat has faded to 0
  // still counts as shown here.
  bool shown(const char* path) { return sprite(path)->isVisible(); }
  // Builds the path of a numbered picture: zb("yanjing2") gives
  // "zvq_1/zhuangban/zvq_yanjing2.png".
  static std::string zb(const std::string& name) { return "zvq_1/zhuangban/zvq_" + name + ".png"; }

  GameHarness h;
  SaveFaceView* v = nullptr;
  DataManager* d = nullptr;
};

// Number in, picture out: a row stores n with its setter, runs the part's method without sparkles,
// then reads one sprite. The method takes no number itself, so the setter has to run first.
TEST_F(DressUp, PartsShowThePicturesOfTheirNumber) {
  // A method may dress several sprites, so a row names the one sprite it checks. Make-up hair has
  // two rows with the same setter and method, one for the front and one for the back.
  struct Case {
    const char* label;
    void (DataManager::*set)(int);
    void (*op)(SaveFaceView*);
    int n;
    const char* sprite;
    // A string rather than a pointer, because zb() returns a temporary that would be gone before
    // the loop reads it.
    std::string picture;
  };
  // The rows share one view and one set of numbers, so what earlier rows put on is still there for
  // later ones. The plain shoes row uses 0 on purpose: 0 names a real picture, xjw_xiezi0.png, and
  // the sprite must be visible with it.
  const Case cases[] = {
      {"eyes of the make-up face", &DataManager::setZhuangBanYanJing, [](SaveFaceView* s) { s->addHuaZhuangYanJing(false); }, 3,
       "face/yanjing", "zvq_6/huazhuang/zvq_tongkong3.png"},
      {"make-up hair", &DataManager::setZhuangBanTouFa, [](SaveFaceView* s) { s->addHuaZhuangTouFa(false); }, 2, "toufa",
       "zvq_6/huazhuang/zvq_toufa2_1.png"},
      {"its back", &DataManager::setZhuangBanTouFa, [](SaveFaceView* s) { s->addHuaZhuangTouFa(false); }, 2, "toufa_hou",
       "zvq_6/huazhuang/zvq_toufahou2_1.png"},
      {"doll hair", &DataManager::setZhuangBanTouFa, [](SaveFaceView* s) { s->addZhuangBanTouFa(false); }, 5, "nv/toufa_hou",
       "xjw_6/st/xjw_toufahou5.png"},
      {"sunglasses", &DataManager::setZhuangBanMoJing, [](SaveFaceView* s) { s->addZhuangBanMoJing(false); }, 2, "nv/mojing",
       zb("yanjing2")},
      {"bracelet", &DataManager::setZhuangBanShouZhuo, [](SaveFaceView* s) { s->addZhuangBanShouZhuo(false); }, 1, "nv/shouzhuo",
       zb("shoulian1")},
      {"hand item", &DataManager::setZhuangBanShouChi, [](SaveFaceView* s) { s->addZhuangBanShouChi(false); }, 4, "nv/shouchi",
       "qxv_5/zhuangban/qxv_caiqiu4.png"},
      {"socks", &DataManager::setZhuangBanWaZi, [](SaveFaceView* s) { s->addZhuangBanWaZi(false); }, 6, "nv/wazi",
       "jzx_5/jzx_zhuangban/jzx_wazi6.png"},
      {"plain shoes", &DataManager::setZhuangBanXieZi, [](SaveFaceView* s) { s->addZhuangBanXieZi(false); }, 0, "nv/xiezi",
       "xjw_6/st/xjw_xiezi0.png"},
      {"a coat's front for 7", &DataManager::setZhuangBanWaiTao, [](SaveFaceView* s) { s->addZhuangBanWaiTao(false); }, 7,
       "nv/waitao_qian", zb("waitaoqian7")},
  };
  // Starts before the first row so that a line logged by any of the calls fails the test.
  LogCapture log;
  for (const Case& c : cases) {
    (d->*c.set)(c.n);
    c.op(v);
    EXPECT_EQ(image(c.sprite), c.picture) << c.label;
    EXPECT_TRUE(shown(c.sprite)) << c.label;
  }
  // The message part runs only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  // Layers outside their lists are hidden: a coat 7 has no back layer.
  EXPECT_FALSE(shown("nv/waitao_hou"));
}

// Starts from top 3, dress 4 and bottom 0. Putting on the top turns the dress number to 0 and the
// bottom from 0 to 1, and the sprites of all three parts follow in the same call.
TEST_F(DressUp, ATopTakesOffTheDressAndBringsABottom) {
  d->setZhuangBanShangYi(3);
  d->setZhuangBanLianYiQun(4);
  d->setZhuangBanXiaYi(0);
  v->addZhuangBanShangYi(false);
  EXPECT_EQ(d->getZhuangBanLianYiQun(), 0);
  EXPECT_EQ(d->getZhuangBanXiaYi(), 1);
  EXPECT_FALSE(shown("nv/lianyiqun_hou"));
  EXPECT_FALSE(shown("nv/lianyiqun_qian"));
  // The main dress sprite is not emptied: it gets the picture of number 0, while the dress's back
  // and front layers are hidden.
  EXPECT_EQ(image("nv/lianyiqun"), zb("lianyi0"));
  EXPECT_EQ(image("nv/xiayi"), zb("xiayi1"));
  EXPECT_EQ(image("nv/shangyi"), zb("shangyi3"));
  EXPECT_FALSE(shown("nv/shangyi_hou")) << "3 is not in the back layer's list";
  EXPECT_FALSE(shown("nv/shangyi_qian"));
}

// The mirror of the rule for tops: bottom 2 with top 0 and dress 0 gives top 1. Top 1 has both a
// back and a front layer, unlike top 3 in the test above, so both must appear.
TEST_F(DressUp, ABottomBringsATop) {
  d->setZhuangBanXiaYi(2);
  d->setZhuangBanShangYi(0);
  d->setZhuangBanLianYiQun(0);
  v->addZhuangBanXiaYi(false);
  EXPECT_EQ(d->getZhuangBanShangYi(), 1);
  EXPECT_TRUE(shown("nv/shangyi_hou"));
  EXPECT_TRUE(shown("nv/shangyi_qian"));
  EXPECT_EQ(image("nv/shangyi_hou"), zb("shangyihou1"));
  EXPECT_EQ(image("nv/xiayi"), zb("xiayi2"));
}

TEST_F(DressUp, ADressTakesOffTopAndBottom) {
  d->setZhuangBanShangYi(2);
  d->setZhuangBanXiaYi(5);
  v->addZhuangBanXiaYi(false);
  // Makes the later check on this layer mean something: it has to be visible before the dress can
  // be seen to hide it.
  ASSERT_TRUE(shown("nv/xiayi_hou"));
  d->setZhuangBanLianYiQun(5);
  // Top and bottom are set again because the call above applies its own rules to the numbers. Both
  // are non-zero just before the dress goes on, so the zeros found afterwards come from the dress.
  d->setZhuangBanShangYi(2);
  d->setZhuangBanXiaYi(3);
  v->addZhuangBanLianYiQun(false);
  EXPECT_EQ(d->getZhuangBanShangYi(), 0);
  EXPECT_EQ(d->getZhuangBanXiaYi(), 0);
  EXPECT_FALSE(shown("nv/shangyi_hou"));
  EXPECT_FALSE(shown("nv/shangyi_qian"));
  EXPECT_FALSE(shown("nv/xiayi_hou"));
  EXPECT_TRUE(shown("nv/lianyiqun_hou"));
  // The rule clears the other parts' numbers but must leave the dress's own.
  EXPECT_EQ(d->getZhuangBanLianYiQun(), 5);
}

TEST_F(DressUp, ACoatCoversTheTopAndDressLayersByOpacity) {
  // Only the back and front layers are listed; the main sprites of the top and the dress are not
  // part of this check.
  const char* layers[] = {"nv/shangyi_hou", "nv/shangyi_qian", "nv/lianyiqun_hou", "nv/lianyiqun_qian"};
  d->setZhuangBanLianYiQun(4);
  v->addZhuangBanLianYiQun(false);  // qian shown, hou hidden
  // Whether the layers fade depends on the coat's number: 3 sets their opacity to 0, while 2 and 0
  // below bring it back to 255.
  d->setZhuangBanWaiTao(3);
  v->addZhuangBanWaiTao(false);
  for (const char* l : layers) EXPECT_EQ(sprite(l)->getOpacity(), 0) << l;
  // The coat must not use the visible flag. If it did, taking the coat off could not tell a layer
  // it had covered from one the dress had hidden itself.
  EXPECT_TRUE(shown("nv/lianyiqun_qian"));
  EXPECT_FALSE(shown("nv/lianyiqun_hou"));
  for (int coat : {2, 0}) {
    d->setZhuangBanWaiTao(coat);
    v->addZhuangBanWaiTao(false);
    for (const char* l : layers) EXPECT_EQ(sprite(l)->getOpacity(), 255) << l << " coat " << coat;
    EXPECT_TRUE(shown("nv/lianyiqun_qian")) << "visibility is left as it was";
    EXPECT_FALSE(shown("nv/lianyiqun_hou"));
  }
  // After its pictures the coat applies the bottom's rule.
  d->setZhuangBanXiaYi(1);
  d->setZhuangBanShangYi(0);
  d->setZhuangBanWaiTao(1);
  v->addZhuangBanWaiTao(false);
  // The dress was set to 4 at the start of the test. With bottom 1 and top 0 stored, the coat call
  // alone takes the dress to 0 and the top to 1, just as putting on the bottom would.
  EXPECT_EQ(d->getZhuangBanLianYiQun(), 0);
  EXPECT_EQ(d->getZhuangBanShangYi(), 1);
}

// Putting on one kind clears the numbers of the other kinds. A kind whose number was already 0 is
// skipped, and its sprite is not redrawn.
TEST_F(DressUp, OneKindOfShoesAndOneKindOfBag) {
  d->setZhuangBanYunDongXie(1);
  d->setZhuangBanLiangXie(0);
  d->setZhuangBanXueZi(4);
  // The picture and the number disagree on purpose: the sprite shows 3 while the number is 0. If
  // the rule redrew each kind regardless, the sprite would end up with liangxie0.
  sprite("nv/liangxie")->setTexture(zb("liangxie3"));  // untouched by the rule
  d->setZhuangBanGaoGenXie(2);
  v->addZhuangBanGaoGenXie(false);
  EXPECT_EQ(d->getZhuangBanYunDongXie(), 0);
  EXPECT_EQ(d->getZhuangBanXueZi(), 0);
  EXPECT_EQ(d->getZhuangBanLiangXie(), 0);
  EXPECT_EQ(image("nv/yundongxie"), zb("yundongxie0"));
  EXPECT_EQ(image("nv/xuezi"), zb("xuezi0"));
  EXPECT_EQ(image("nv/liangxie"), zb("liangxie3"));
  EXPECT_EQ(image("nv/gaogenxie"), zb("gaogenxie2"));
  // The gaogenxie number is 2 from the step above, and must survive putting on plain shoes 3.
  d->setZhuangBanXieZi(3);
  v->addZhuangBanXieZi(false);
  EXPECT_EQ(d->getZhuangBanGaoGenXie(), 2) << "plain shoes take no part";

  d->setZhuangBanXieBeiBao(2);
  v->addZhuangBanXieBeiBao(false);
  EXPECT_TRUE(shown("nv/xiebeibao_hou"));
  // Only the number is stored, without calling the bag's own method, so the handbag's call has two
  // other bags to clear: 2 and 3 both become 0.
  d->setZhuangBanDaPaiPiBao(3);
  d->setZhuangBanShiShangShouBao(1);
  v->addZhuangBanShouBao(false);
  EXPECT_EQ(d->getZhuangBanXieBeiBao(), 0);
  EXPECT_EQ(d->getZhuangBanDaPaiPiBao(), 0);
  EXPECT_TRUE(shown("nv/shoubao"));
  EXPECT_TRUE(shown("nv/xiebeibao")) << "a cross-body bag of 0 keeps its main sprite";
  EXPECT_FALSE(shown("nv/xiebeibao_hou"));
  d->setZhuangBanShiShangShouBao(0);
  v->addZhuangBanShouBao(false);
  EXPECT_FALSE(shown("nv/shoubao")) << "a handbag of 0 hides its sprite";
}

TEST_F(DressUp, SparklesBigOrSmallOnTheMainSprite) {
  AudioEngine& audio = AudioEngine::getInstance();
  // Counts are compared with this starting value, so the layer need not be empty when the test
  // begins.
  const size_t before = EffectLayer::getInstance()->getChildrenCount();
  d->setZhuangBanXiaYi(2);
  v->addZhuangBanXiaYi(true);
  // Stops the test here if no sound was played, since back() on an empty list is undefined.
  ASSERT_FALSE(audio.getEffects().empty());
  EXPECT_EQ(audio.getEffects().back().file, "huanzhuang.mp3");
  d->setZhuangBanErHuan(1);
  v->addZhuangBanErHuan(true);
  EXPECT_EQ(audio.getEffects().back().file, "huanzhuang_duan.mp3");
  EXPECT_GT(EffectLayer::getInstance()->getChildrenCount(), before);
  // The count is compared, not the last file: a wrongly played sound would have the same name as
  // the one before it.
  const size_t effects = audio.getEffects().size();
  v->addZhuangBanErHuan(false);
  EXPECT_EQ(audio.getEffects().size(), effects);
}

// Every part's sparkles, with its number at 1: big ones (the long sound and
// four particles from the sprite's corner) or small ones (the short sound and
// one particle at the sprite), on the part's main sprite.
TEST_F(DressUp, EveryPartSparklesBigOrSmallOnItsMainSprite) {
  // Plain functions, not pointers to members: GCC's UBSan misreads a call
  // through a member-function pointer held in a table as a bad object.
  using Op = void (*)(SaveFaceView*, bool);
  // main is both the path of the sprite the sparkles must sit on and the label of the row in
  // failure messages.
  struct Case {
    const char* main;
    void (DataManager::*set)(int);
    Op op;
    bool big;
  };
  // The five rows marked big are make-up hair, top, dress, bottom and coat. Hair has two rows with
  // one setter but different sizes: big on "toufa", small on "nv/toufa".
  const Case cases[] = {
      {"face/yanjing", &DataManager::setZhuangBanYanJing, [](SaveFaceView* s, bool p) { s->addHuaZhuangYanJing(p); }, false},
      {"toufa", &DataManager::setZhuangBanTouFa, [](SaveFaceView* s, bool p) { s->addHuaZhuangTouFa(p); }, true},
      {"nv/toufa", &DataManager::setZhuangBanTouFa, [](SaveFaceView* s, bool p) { s->addZhuangBanTouFa(p); }, false},
      {"nv/toushi", &DataManager::setZhuangBanTouShi, [](SaveFaceView* s, bool p) { s->addZhuangBanTouShi(p); }, false},
      {"nv/erhuan", &DataManager::setZhuangBanErHuan, [](SaveFaceView* s, bool p) { s->addZhuangBanErHuan(p); }, false},
      {"nv/xianglian", &DataManager::setZhuangBanXiangLian, [](SaveFaceView* s, bool p) { s->addZhuangBanXiangLian(p); }, false},
      {"nv/shangyi", &DataManager::setZhuangBanShangYi, [](SaveFaceView* s, bool p) { s->addZhuangBanShangYi(p); }, true},
      {"nv/lianyiqun", &DataManager::setZhuangBanLianYiQun, [](SaveFaceView* s, bool p) { s->addZhuangBanLianYiQun(p); }, true},
      {"nv/xiayi", &DataManager::setZhuangBanXiaYi, [](SaveFaceView* s, bool p) { s->addZhuangBanXiaYi(p); }, true},
      {"nv/waitao", &DataManager::setZhuangBanWaiTao, [](SaveFaceView* s, bool p) { s->addZhuangBanWaiTao(p); }, true},
      {"nv/shouchi", &DataManager::setZhuangBanShouChi, [](SaveFaceView* s, bool p) { s->addZhuangBanShouChi(p); }, false},
      {"nv/xiezi", &DataManager::setZhuangBanXieZi, [](SaveFaceView* s, bool p) { s->addZhuangBanXieZi(p); }, false},
      {"nv/yundongxie", &DataManager::setZhuangBanYunDongXie, [](SaveFaceView* s, bool p) { s->addZhuangBanYunDongXie(p); }, false},
      {"nv/gaogenxie", &DataManager::setZhuangBanGaoGenXie, [](SaveFaceView* s, bool p) { s->addZhuangBanGaoGenXie(p); }, false},
      {"nv/liangxie", &DataManager::setZhuangBanLiangXie, [](SaveFaceView* s, bool p) { s->addZhuangBanLiangXie(p); }, false},
      {"nv/xuezi", &DataManager::setZhuangBanXueZi, [](SaveFaceView* s, bool p) { s->addZhuangBanXueZi(p); }, false},
      {"nv/wazi", &DataManager::setZhuangBanWaZi, [](SaveFaceView* s, bool p) { s->addZhuangBanWaZi(p); }, false},
      {"nv/xiebeibao", &DataManager::setZhuangBanXieBeiBao, [](SaveFaceView* s, bool p) { s->addZhuangBanXieBeiBao(p); }, false},
      {"nv/shoubao", &DataManager::setZhuangBanShiShangShouBao, [](SaveFaceView* s, bool p) { s->addZhuangBanShouBao(p); }, false},
      {"nv/pibao", &DataManager::setZhuangBanDaPaiPiBao, [](SaveFaceView* s, bool p) { s->addZhuangBanPiBao(p); }, false},
      {"nv/mojing", &DataManager::setZhuangBanMoJing, [](SaveFaceView* s, bool p) { s->addZhuangBanMoJing(p); }, false},
      {"nv/shouzhuo", &DataManager::setZhuangBanShouZhuo, [](SaveFaceView* s, bool p) { s->addZhuangBanShouZhuo(p); }, false},
  };
  AudioEngine& audio = AudioEngine::getInstance();
  EffectLayer* layer = EffectLayer::getInstance();
  for (const Case& c : cases) {
    // Adds the part's path to failures inside this pass, which would otherwise all point at the
    // same lines.
    SCOPED_TRACE(c.main);
    (d->*c.set)(1);
    // Taken afresh for each row, because the sounds and particles of earlier rows are still
    // counted.
    const size_t sounds = audio.getEffects().size();
    const size_t particles = layer->getChildrenCount();
    c.op(v, true);
    // Exactly one more sound: a top or a bottom may also change other parts through the exclusion
    // rules, and those must stay silent.
    ASSERT_EQ(audio.getEffects().size(), sounds + 1) << "one sparkle, on this part only";
    EXPECT_EQ(audio.getEffects().back().file, c.big ? "huanzhuang.mp3" : "huanzhuang_duan.mp3");
    ASSERT_EQ(layer->getChildrenCount(), particles + (c.big ? 4u : 1u));
    Node* main = v->part(c.main);
    // The two cases start in different spaces. The big one converts the sprite's own origin, its
    // corner; the small one takes the sprite's position, which is in its parent's space, so the
    // parent does the converting.
    const Vec2 from = c.big ? main->convertToWorldSpace(Vec2())
                            : main->getParent()->convertToWorldSpace(main->getPosition());
    // The last child is the newest particle; of the four big ones, only that one's position is
    // compared.
    const Vec2 at = layer->getChildren().back()->getPosition();
    EXPECT_NEAR(at.x, layer->convertToNodeSpace(from).x, 1e-3);
    EXPECT_NEAR(at.y, layer->convertToNodeSpace(from).y, 1e-3);
    // Without sparkles: no sound, no particle.
    c.op(v, false);
    // The silent call must add nothing to the totals of the call before it: still one sound, and
    // still four particles or one.
    EXPECT_EQ(audio.getEffects().size(), sounds + 1);
    EXPECT_EQ(layer->getChildrenCount(), particles + (c.big ? 4u : 1u));
  }
}

TEST_F(DressUp, TheFaceSnapshotIsTakenAndPutOnTheDoll) {
  Node* dollFace = v->part("nv/face");
  // Must come before the first onSaveFace(), while there is no snapshot to put on; the call then
  // has to leave the doll's face without children.
  v->addSaveFace();  // nothing taken yet
  EXPECT_EQ(dollFace->getChildrenCount(), 0u);

  v->onSaveFace();
  RenderTexture* shot = DataManager::getInstance()->getSaveFace();
  ASSERT_NE(shot, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(shot->getPixelsWide(), static_cast<int>(win.width));
  EXPECT_EQ(shot->getPixelsHigh(), static_cast<int>(win.height));
  EXPECT_EQ(shot->getParent(), v);
  // One whole window to the left and below, which keeps the canvas out of sight while it hangs on
  // the view.
  EXPECT_EQ(shot->getPosition(), Vec2(-win.width, -win.height));
  Node* face = v->part("face");
  const Vec2 world = face->getParent()->convertToWorldSpace(face->getPosition());
  // The anchor is the face's place as a fraction of the window. In a window 1000 wide with the
  // face at x = 250, it is 0.25, so the large canvas is positioned by the face and not by its own
  // middle.
  EXPECT_NEAR(shot->getSprite()->getAnchorPoint().x, world.x / win.width, 1e-5);
  EXPECT_NEAR(shot->getSprite()->getAnchorPoint().y, world.y / win.height, 1e-5);
  ScreenManager* s = ScreenManager::getInstance();
  // The content size is that of the face on screen, not that of the window-sized canvas. The
  // scaling onto the doll further down divides by it.
  EXPECT_NEAR(shot->getContentSize().width, face->getContentSize().width * s->getScreenNodeScaleX(face), 1e-3);
  EXPECT_NEAR(shot->getContentSize().height, face->getContentSize().height * s->getScreenNodeScaleY(face), 1e-3);
  // The face was drawn: the canvas holds its skin at the face's place.
  RefPtr<Image> pixels(shot->newImage());
  // World y runs up and image rows run down, so y is flipped; the added 40 then moves 40 rows
  // below the face's position. With a height of 1000 and y = 600, the row read is 440.
  const Color4B skin = pixels->getPixel(static_cast<int>(world.x), static_cast<int>(win.height - world.y) + 40);
  EXPECT_EQ(skin.a, 255);

  // A second snapshot releases the first; the first stays on its view.
  WeakRef<RenderTexture> first(shot);
  // Read while DataManager still holds the snapshot, so a drop of exactly one shows that it gave
  // up its own reference and nothing else did.
  const uint32_t refs = shot->getReferenceCount();
  v->onSaveFace();
  RenderTexture* second = DataManager::getInstance()->getSaveFace();
  // The first snapshot is still alive on its view, so a new one cannot have the same address by
  // chance.
  ASSERT_NE(second, shot);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getReferenceCount(), refs - 1);
  EXPECT_EQ(first->getParent(), v);

  // The view that took it goes; the snapshot lives on and moves onto another
  // view's doll, off its old parent first.
  v->removeFromParent();
  // v points to a removed view from here until make() below replaces it, so it must not be used in
  // between.
  h.frames(1);
  EXPECT_FALSE(first) << "the released one went with its view";
  ASSERT_EQ(DataManager::getInstance()->getSaveFace(), second);
  v = make();
  Node* otherFace = v->part("nv/face");
  // Gives the doll's face a child of its own, so that the count of 1 below shows the old children
  // were cleared and not merely that one was added.
  Node* stray = Node::create();
  otherFace->addChild(stray);
  LogCapture log;
  v->addSaveFace();
  EXPECT_EQ(second->getParent(), otherFace);
  ASSERT_EQ(otherFace->getChildrenCount(), 1u) << "its old children are removed";
  EXPECT_EQ(second->getPosition(), Vec2(otherFace->getContentSize().width / 2, otherFace->getContentSize().height / 2));
  // Stretches the snapshot to fill the doll's face: a face 100 wide and a snapshot with content
  // 200 wide give a scale of 0.5.
  EXPECT_NEAR(second->getScaleX(), otherFace->getContentSize().width / second->getContentSize().width, 1e-5);
  EXPECT_NEAR(second->getScaleY(), otherFace->getContentSize().height / second->getContentSize().height, 1e-5);
  // Putting it on again (it now sits on this doll) moves nothing wrongly.
  v->addSaveFace();
  // This time the snapshot is itself among the children being cleared, so it has to survive its
  // own removal and go back on as the only child.
  EXPECT_EQ(second->getParent(), otherFace);
  EXPECT_EQ(otherFace->getChildrenCount(), 1u);
  EXPECT_TRUE(log.lines().empty());
}

// The host's way: the face is taken and put on the doll of the same view,
// which still holds the snapshot as its child; then another view, while the
// first is still up, takes it onto its own doll.
TEST_F(DressUp, TheSnapshotMovesOffTheViewStillHoldingIt) {
  // Covers both moves below, so a complaint logged about a node that still has a parent would be
  // caught.
  LogCapture log;
  v->onSaveFace();
  RenderTexture* shot = DataManager::getInstance()->getSaveFace();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->getParent(), v);
  v->addSaveFace();
  Node* face = v->part("nv/face");
  EXPECT_EQ(shot->getParent(), face) << "the made-up face is on the doll";
  EXPECT_EQ(face->getChildrenCount(), 1u);

  SaveFaceView* other = make();
  // This view never took a snapshot: it gets the one the first view left in DataManager, which is
  // shared by both.
  other->addSaveFace();
  EXPECT_EQ(shot->getParent(), other->part("nv/face"));
  EXPECT_EQ(face->getChildrenCount(), 0u);
  // Turns each logged line into its own failure with its text, so all of them are reported and not
  // just the first.
  for (const std::string& line : log.lines()) ADD_FAILURE() << line;
}

}  // namespace
