#include "KitStage.h"

#include <cstdio>
#include <memory>

#include "kit/ColorManager.h"
#include "kit/DrawManager.h"
#include "kit/EatManager.h"
#include "kit/MoveToolView.h"
#include "kit/SaveFaceView.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "shell/BaseView.h"
#include "shell/DataManager.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

namespace host {

namespace {

constexpr double kFirstAt = 8.0;
constexpr double kEvery = 2.5;

// A full-window stage holding one kit scene, drawn above whatever screen runs.
class KitStage : public BaseView {
 public:
  static KitStage* create() { return createView<KitStage>(); }
  void onRun() override {}
  // Claims every touch, like a kit screen would.
  bool onTouchBegan(kvt::Touch*, kvt::Event*) override { return true; }

 protected:
  KitStage() = default;
  friend class BaseView;
};

kvt::Node* load(BaseView* view, const char* file) {
  kvt::Node* ui = ReaderManager::getNodeFromStudio(file, ALIGN_CENTER, SCALE_FULL, 680, 1210);
  view->addChild(ui);
  view->setUINode(ui);
  return ui;
}

// A picture pixel (x from the left, y from the top, as drawn) in world space.
kvt::Vec2 onPicture(kvt::Node* sprite, float x, float y) {
  return sprite->convertToWorldSpace(kvt::Vec2(x, sprite->getContentSize().height - y));
}

void colouring(BaseView* stage) {
  kvt::Node* ui = load(stage, "kvt_csb/kit/tuse.csb");
  auto* picture = dynamic_cast<kvt::Sprite*>(ui->getChildByName("huaban"));
  ColorManager* c = ColorManager::getInstance();
  c->addColorImage(picture, "kit/tuse/xianhua.png");
  if (!picture) return;
  const struct {
    float x, y;
    kvt::Color3B colour;
  } fills[] = {
      {300, 292, {120, 190, 255}},  // the plate's rim
      {120, 470, {225, 245, 255}},  // its well
      {215, 485, {250, 250, 240}},  // rice
      {195, 417, {255, 120, 80}},   // salmon, between its stripes
      {235, 417, {255, 150, 110}},
      {365, 417, {255, 120, 80}},
      {405, 417, {255, 150, 110}},
      {385, 485, {250, 250, 240}},
      {300, 517, {30, 80, 50}},     // the roll's seaweed
      {300, 537, {250, 250, 240}},
      {300, 565, {255, 160, 60}},
      {300, 177, {200, 140, 80}},   // chopsticks
      {300, 231, {200, 140, 80}},
      {100, 100, {255, 210, 60}},   // the sun
      {440, 690, {240, 240, 255}},  // a cloud
  };
  for (const auto& f : fills) c->drawColor(onPicture(picture, f.x, f.y), f.colour);
  c->drawCircleColor(onPicture(picture, 40, 400), {255, 230, 240});  // the table
}

void brushing(BaseView* stage) {
  kvt::Node* ui = load(stage, "kvt_csb/kit/shua.csb");
  auto* plate = dynamic_cast<kvt::Sprite*>(ui->getChildByName("panzi"));
  if (!plate) return;
  DrawManager* d = DrawManager::getInstance();
  // Two wipes over the upper left: the rest of the plate stays dirty.
  for (int row = 0; row < 2; ++row) {
    const float y = 135 + 60.f * row;
    d->onDrawBegan(onPicture(plate, 70, y));
    for (int x = 70; x <= 250; x += 12)
      d->drawImage(plate, onPicture(plate, static_cast<float>(x), y + 10 * (x % 24 ? 1 : -1)), "kit/shua/zang.png",
                   "kit/shua/ganjing.png", DRAW_COPY, 28, true);
    d->onDrawEnd();
  }
}

void eating(BaseView* stage) {
  kvt::Node* ui = load(stage, "kvt_csb/kit/chi.csb");
  auto* roll = dynamic_cast<kvt::Sprite*>(ui->getChildByName("shiwu"));
  if (!roll) return;
  const kvt::Vec2 bites[] = {{270, 60}, {240, 30}, {30, 160}, {250, 240}};
  for (const kvt::Vec2& b : bites) {
    kvt::RefPtr<kvt::Touch> t(kvt::Touch::create(1, onPicture(roll, b.x, b.y)));
    EatManager::getInstance()->onEat(roll, "kit/chi/juan.png", t.get(), 30);
  }
}

void tray(BaseView* stage) {
  kvt::Sprite* bg = kvt::Sprite::create("kit/shua/bg.png");
  if (bg) {
    const kvt::Size win = kvt::Director::getInstance()->getWinSize();
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setScale(win.width / bg->getContentSize().width, win.height / bg->getContentSize().height);
    stage->addChild(bg);
  }
  MoveToolView* t = MoveToolView::create();
  load(t, "kvt_csb/kit/tool.csb");
  t->setMaxPage(2);
  t->setCurrentPage(1);
  stage->addChild(t);
  t->initPage(true);
  t->initTool();
  kvt::Node* page = t->getToolNode() ? t->getToolNode()->getChildByName("tool1") : nullptr;
  t->onDecodeHeZiState(page ? page->getChildByName("hezi1_guan") : nullptr);  // a box opens
}

void dressUp(BaseView* stage) {
  SaveFaceView* v = SaveFaceView::create();
  load(v, "kvt_csb/kit/zhuangban.csb");
  stage->addChild(v);
  DataManager* d = DataManager::getInstance();
  // Make-up first: eyes and hair on the mirror face, which is then put on
  // the doll.
  d->setZhuangBanYanJing(2);
  v->addHuaZhuangYanJing(false);
  d->setZhuangBanTouFa(4);
  v->addHuaZhuangTouFa(false);
  v->onSaveFace();
  v->addSaveFace();
  // Then the clothes: a top brings a skirt; a coat, heels, a bag and more.
  v->addZhuangBanTouFa(false);
  d->setZhuangBanShangYi(5);
  v->addZhuangBanShangYi(false);
  d->setZhuangBanXiaYi(3);
  v->addZhuangBanXiaYi(false);
  d->setZhuangBanWaiTao(2);
  v->addZhuangBanWaiTao(false);
  d->setZhuangBanGaoGenXie(7);
  v->addZhuangBanGaoGenXie(false);
  d->setZhuangBanWaZi(8);
  v->addZhuangBanWaZi(false);
  d->setZhuangBanShiShangShouBao(4);
  v->addZhuangBanShouBao(false);
  d->setZhuangBanTouShi(1);
  v->addZhuangBanTouShi(false);
  d->setZhuangBanErHuan(3);
  v->addZhuangBanErHuan(false);
  d->setZhuangBanXiangLian(4);
  v->addZhuangBanXiangLian(false);
  d->setZhuangBanShouZhuo(6);
  v->addZhuangBanShouZhuo(true);  // the last choice sparkles
}

using Builder = void (*)(BaseView*);

Builder builderFor(const std::string& name) {
  if (name == "tuse") return colouring;
  if (name == "shua") return brushing;
  if (name == "chi") return eating;
  if (name == "tool") return tray;
  if (name == "zhuangban") return dressUp;
  return nullptr;
}

// Each stage covers the window, so a new one simply goes on top; the old
// ones stay (a freed one's address could come back for the next, and the
// host's picture taker tells popups apart by address).
void show(Builder build, int order) {
  KitStage* stage = KitStage::create();
  if (!stage) return;
  build(stage);
  UiLayer::getInstance()->addChild(stage, 50 + order);
}

}  // namespace

bool scheduleKitStages(const std::vector<std::string>& stages) {
  std::vector<Builder> builders;
  for (const std::string& s : stages) {
    Builder b = builderFor(s);
    if (!b) {
      std::fprintf(stderr, "play: no kit stage '%s' (tuse, shua, chi, tool, zhuangban)\n", s.c_str());
      return false;
    }
    builders.push_back(b);
  }
  static int owner = 0;  // a scheduling target that lives for the run
  kvt::Scheduler* scheduler = kvt::Director::getInstance()->getScheduler();
  for (size_t i = 0; i < builders.size(); ++i) {
    const Builder b = builders[i];
    const int order = static_cast<int>(i);
    scheduler->schedule([b, order](float) { show(b, order); }, &owner, 0, 0, static_cast<float>(kFirstAt + kEvery * i), false,
                        "kit stage " + std::to_string(i));
  }
  return true;
}

}  // namespace host
