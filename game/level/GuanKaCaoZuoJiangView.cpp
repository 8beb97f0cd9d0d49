#include "level/GuanKaCaoZuoJiangView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "level/GuanKaManager.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "shell/ParManager.h"

using namespace kvt;

namespace {
int shengJi(const char* name) { return ShengJiManager::getInstance()->getShengJi(name).level; }

void setImage(Node* node, const std::string& image) {
  if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(image);
}

// The salad sauce comes with level 15.
constexpr int kShaLaJiangFirstLevel = 15;
constexpr float kYinLiaoJinDuScale = 0.15f;
constexpr float kYinLiaoJinDuScaleZhangJie4 = 0.25f;
}  // namespace

void GuanKaCaoZuoJiangView::addJiang() {
  if (Node* n = getUIChild("jiemojiang")) setImage(n, ShengJiEffects::getJiangImage("jiemojiang", shengJi("jiemojiang")));
  if (Node* n = getUIChild("shalajiang")) {
    setImage(n, ShengJiEffects::getJiangImage("shalajiang", shengJi("shalajiang")));
    if (GuanKaManager::getInstance()->getXuanZeGuanKa() < kShaLaJiangFirstLevel) n->setVisible(false);
  }
}

void GuanKaCaoZuoJiangView::addTang() {
  Node* pot = getUIChild("tangguo");
  if (!pot) return;
  const int w = shengJi("weizengtang");
  setImage(pot, ShengJiEffects::getTangGuoImage(w));
  Node* tang = getUIChild("tang");
  if (!tang) return;
  int place = 0;
  for (Node* bowl : tang->getChildren()) {
    ++place;
    setImage(bowl, ShengJiEffects::getTangWanImage(w));
    if (!bowl->getChildren().empty()) setImage(bowl->getChildren()[0], ShengJiEffects::getWanZhongTangImage(w));
    const bool shown = ShengJiEffects::getIsTangWanShown(place, w);
    bowl->setVisible(shown);
    if (shown) bowl->setOpacity(0);
  }
}

void GuanKaCaoZuoJiangView::addYinLiao() {
  Node* cups = getUIChild("yinliao");
  if (!cups) return;
  const int y = shengJi("yinliao");
  int place = 0;
  for (Node* cup : cups->getChildren()) {
    ++place;
    setImage(cup, ShengJiEffects::getYinLiaoImage(y));
    cup->setVisible(ShengJiEffects::getIsYinLiaoShown(place, y));
  }
}

void GuanKaCaoZuoJiangView::addZhuTang() {}

void GuanKaCaoZuoJiangView::addJiaYinLiao(Node* cup) {
  if (!cup) return;
  const float t = static_cast<float>(ShengJiEffects::getYinLiaoShiJian(shengJi("yinliao")));
  cup->runAction(Sequence::create(DelayTime::create(t), CallFuncN::create([](Node* c) {
                                    c->setOpacity(255);
                                    ParManager::getInstance()->addWanChengXiaoParticle(c, true);
                                  })));
  Node* icons = getUIChild("yinliao_jindu");
  if (!icons) return;
  const bool zhangJie4 = getZhangJieClass() == 4;
  runJinDu(icons->getChildByTag(cup->getTag()), zhangJie4 ? kYinLiaoJinDuScaleZhangJie4 : kYinLiaoJinDuScale, t,
           t / 100);
}
