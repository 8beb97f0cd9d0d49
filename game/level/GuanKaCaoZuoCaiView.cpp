/*
 * Lays out the counter's dishes and runs the chef who replaces the ones taken. A cycle looks for
 * an emptied slot, works for the upgrade's time, puts the slot's base dish back and starts the
 * next cycle. When nothing is empty the chef goes idle and the loop ends, so addZuoCai_DianZhang
 * has to be called again after a slot empties. isZhiZuo keeps two cycles from overlapping.
 */
#include "level/GuanKaCaoZuoCaiView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "level/CaiView.h"
#include "level/GuanKaManager.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr const char* kPanZiImage = "PNG/guanqia/zhangjie_1/panzi.png";
constexpr const char* kQieSound = "qie.mp3";
constexpr float kZuoCaiJinDuScale = 0.4f;
// Levels 11 to 20 show the small plates under the dishes larger.
constexpr float kPanZiScaleLevels11To20 = 1.2f;
}  // namespace

void GuanKaCaoZuoCaiView::addInitCai() {
  Node* cai = getUIChild("cai");
  if (!cai) return;
  CaiManager* caiManager = CaiManager::getInstance();
  const std::vector<int32_t> list = caiManager->getZhiZuoCaiList();
  const int chapter = getZhangJieClass();
  const int belt = chapter >= 1 ? ShengJiManager::getInstance()->getShengJi(ShengJiEffects::getGuiDaoName(chapter)).level : 0;
  const int level = GuanKaManager::getInstance()->getXuanZeGuanKa();
  int i = 0;
  for (Node* slot : cai->getChildren()) {
    Sprite* plate = Sprite::create(kPanZiImage);
    if (plate) {
      if (level >= 11 && level <= 20) plate->setScale(kPanZiScaleLevels11To20);
      slot->addChild(plate);
    }
    if (CaiView* dish = CaiView::create()) {
      dish->setName("cai");
      slot->addChild(dish);
      // With three base dishes the fourth slot (i = 3) gets the first again, 3 % 3 = 0. The test
      // for an empty list avoids a modulo by zero.
      const int id = list.empty() ? 0 : list[static_cast<size_t>(i) % list.size()];
      dish->setCaiStyle(id);
      // The initial style is what the chef restores later, whatever the slot has shown in between.
      dish->setInitCaiStyle(id);
      dish->addCai();
    }
    slot->setVisible(ShengJiEffects::getIsGuiDaoShown(i + 1, belt));
    ++i;
  }
}

void GuanKaCaoZuoCaiView::setChefAnimation(const char* suffix) {
  Node* ren = getUIChild("ren");
  if (!ren) return;
  const int c = ZhengJieManager::getInstance()->getCurrentZhangJie();
  Node* anim = ReaderManager::getActionNodeFromStudio("kvt_csb/guanka" + std::to_string(c) + suffix, ALIGN_NONE,
                                                      SCALE_NONE, true, 680, 1210);
  // Only the picture below "ren" is swapped. The cycle's timer runs on "ren" itself, so changing
  // the animation does not cut it off.
  ren->removeAllChildren();
  ren->addChild(anim);
}

void GuanKaCaoZuoCaiView::addZuoCaiEnd_DianZhang() { setChefAnimation("_ren_zhanli_animate.csb"); }

Node* GuanKaCaoZuoCaiView::firstEmptySlot() const {
  Node* cai = getUIChild("cai");
  if (!cai) return nullptr;
  for (Node* slot : cai->getChildren())
    if (slot->isVisible() && slot->getOpacity() != 255) return slot;
  return nullptr;
}

void GuanKaCaoZuoCaiView::addZuoCai_DianZhang() {
  if (isEnd || isZhiZuo) return;
  if (!firstEmptySlot()) {
    addZuoCaiEnd_DianZhang();
    return;
  }
  setChefAnimation("_ren_gongzuo_animate.csb");
  isZhiZuo = true;
  const float t =
      static_cast<float>(ShengJiEffects::getZhiZuoShiJian(ShengJiManager::getInstance()->getShengJi("zhizuoxiaolv").level));
  SoundManager::getInstance()->playLoopEffect(kQieSound);
  if (Node* ren = getUIChild("ren")) {
    // isZhiZuo stays set through the short pause and is cleared right before the next call, which
    // would otherwise return at its first test.
    ren->runAction(Sequence::create(DelayTime::create(t), CallFunc::create([this] {
                                      SoundManager::getInstance()->stopLoopEffect(kQieSound);
                                      addShangCai_DianZhang();
                                    }),
                                    DelayTime::create(kNextCycleDelay), CallFunc::create([this] {
                                      isZhiZuo = false;
                                      addZuoCai_DianZhang();
                                    })));
  }
  runJinDu(getUIChild("zuocai_jindu"), kZuoCaiJinDuScale, t, t / 100);
}

// The slot is looked up again when the work is done, so the dish goes to the first one empty by
// then. If the level ended meanwhile, nothing is refilled.
void GuanKaCaoZuoCaiView::addShangCai_DianZhang() {
  if (isEnd) return;
  Node* slot = firstEmptySlot();
  if (!slot) return;
  if (auto* dish = dynamic_cast<CaiView*>(slot->getChildByName("cai"))) {
    dish->setCaiStyle(dish->getInitCaiStyle());
    Node* from = getUIChild("xinshousi");
    dish->addCaiXinZhiZuo(from ? from->convertToWorldSpaceAR(Vec2(0, 0)) : dish->convertToWorldSpaceAR(Vec2(0, 0)));
  }
  // Marks the slot full even if it holds no CaiView; otherwise the next cycle would pick the same
  // slot again.
  slot->setOpacity(255);
}
