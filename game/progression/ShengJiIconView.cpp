/*
 * Draws one upgrade as a list row and answers a tap on it. The owning list sets the row's IconNum
 * and then calls addIcon, which copies the record at that index from ShengJiManager and fills the
 * layout loaded by onRun. The row keeps no level of its own, so the detail popup calls addIcon
 * again after a purchase. onClick depends on that drawing, because it tells a finished row by the
 * visibility of "max".
 */
#include "progression/ShengJiIconView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiXinXiView.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

constexpr const char* kStarImage = "PNG/zhuye/shengji/xing.png";
constexpr const char* kGuiDao = "guidao_zhangjie";

Node* child(Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }

SHENGJI_TYPE rowOf(int index) {
  const auto& rows = ShengJiManager::getInstance()->shengJiList;
  // An index outside the table gives a default record: empty name, level 1 and all prices 0.
  if (index < 0 || index >= static_cast<int>(rows.size())) return SHENGJI_TYPE();
  return rows[static_cast<size_t>(index)];
}

// The chapter of a counter row ("guidao_zhangjie" N), else 0.
int guiDaoChapter(const std::string& name) {
  const std::string prefix = kGuiDao;
  // Exactly one character may follow the prefix: "guidao_zhangjie2" gives 2, while
  // "guidao_zhangjie12" and the bare prefix give 0.
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char c = name.back();
  return c >= '1' && c <= '5' ? c - '0' : 0;
}

}  // namespace

int ShengJiIconView::getMaxLevel(const std::string& name) {
  // These maxima must agree with the price table, where a row has one level more than it has
  // non-zero prices: "tuopan" costs 500, 2000 and 4000, hence 4.
  if (guiDaoChapter(name) || name == "tuopan") return 4;
  if (name == "zhizuoxiaolv") return 5;
  return 3;
}

void ShengJiIconView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/shengji_icon.csb", ALIGN_NONE, SCALE_NONE, 680, 1210);
  addChild(ui);
  setUINode(ui);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  if (Node* icon = child(ui, "icon")) setContentSize(icon->getContentSize());
  // Centres the layout in the content size, so this has to follow setContentSize above.
  ui->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void ShengJiIconView::addIcon(bool pop) {
  Node* frame = child(getUINode(), "icon");
  if (!frame) return;
  const SHENGJI_TYPE row = rowOf(getIconNum());
  const int level = row.level;
  // Everything optional starts hidden, so that only the star group and badge chosen below for this
  // row show.
  for (const char* name : {"xing2", "xing3", "xing4", "zhangjieming"})
    if (Node* n = frame->getChildByName(name)) n->setVisible(false);

  const std::string L = std::to_string(level);
  std::string picture;
  if (const int n = guiDaoChapter(row.name)) {
    if (auto* badge = dynamic_cast<Sprite*>(frame->getChildByName("zhangjieming"))) {
      badge->setVisible(true);
      badge->setTexture("PNG/zhuye/zhangjiekuang/zhuangjie_" + std::to_string(n) + ".png");
    }
    picture = "PNG/zhuye/shengji/guidaoshengji/zhangjie_" + std::to_string(n) + "/dengji_" + L + ".png";
  } else if (row.name == "jiemojiang") {
    picture = "PNG/zhuye/shengji/jimo_" + L + ".png";
  } else if (row.name == "shalajiang") {
    picture = "PNG/zhuye/shengji/shala_" + L + ".png";
  } else if (row.name == "weizengtang") {
    picture = "PNG/zhuye/shengji/tang_" + L + ".png";
  } else if (row.name == "yinliao") {
    picture = "PNG/zhuye/shengji/yinliao_" + L + ".png";
  } else if (row.name == "tuopan") {
    picture = "PNG/zhuye/shengji/panzi_" + L + ".png";
  } else if (row.name == "zhizuoxiaolv") {
    picture = "PNG/zhuye/shengji/chushishengji/chushidengji_xialu.png";
  }
  const int max = getMaxLevel(row.name);
  if (auto* sprite = dynamic_cast<Sprite*>(frame->getChildByName("icon")); sprite && !picture.empty())
    sprite->setTexture(picture);

  // Level 1 has no star, so a row has one star place fewer than levels: a maximum of 4 uses
  // "xing3".
  const std::string group = "xing" + std::to_string(max - 1);
  if (Node* stars = frame->getChildByName(group)) {
    stars->setVisible(true);
    const auto steps = stars->getChildren();
    for (size_t j = 0; j < steps.size(); ++j) {
      // Place j is filled from level j + 2 on. At level 3, places 0 and 1 get a star, and with
      // `pop` place 1 is the one that grows in.
      if (level < static_cast<int>(j) + 2) continue;
      Node* step = steps[j];
      // addIcon may run again on the same row; without this a redraw would stack a second star on
      // the first.
      step->removeAllChildren();
      Sprite* star = Sprite::create(kStarImage);
      if (!star) continue;
      star->setPosition(step->getContentSize().width / 2, step->getContentSize().height / 2);
      step->addChild(star);
      if (pop && static_cast<int>(j) == level - 2) {
        star->setScale(0);
        star->runAction(Sequence::create(DelayTime::create(0.5), EaseBackOut::create(ScaleTo::create(0.3, 1.0f))));
      }
    }
  }
  Node* price = frame->getChildByName("jiage");
  Node* top = frame->getChildByName("max");
  // The bounds 1 and 4 also keep the index level - 1 inside the four prices when the number is
  // written below.
  const bool more = level < max && level >= 1 && level <= 4;
  if (price) price->setVisible(more);
  if (top) top->setVisible(!more);
  if (more)
    if (auto* num = dynamic_cast<Label*>(child(price, "num")))
      num->setString(std::to_string(row.price[static_cast<size_t>(level - 1)]));
}

void ShengJiIconView::onClick(const Vec2&) {
  Node* top = child(child(getUINode(), "icon"), "max");
  if (top && top->isVisible()) return;
  XinShouManager* x = XinShouManager::getInstance();
  const int index = x->getXinShouIndex();
  // Up to index 29 a tap does nothing, except at 26 on the row with table index 0.
  if (index <= 29) {
    if (index != 26 || getIconNum() != 0) return;
    x->removeQuan();
  }
  ShengJiXinXiView* detail = ShengJiXinXiView::create();
  if (!detail) return;
  detail->addXinXi(getIconNum(), this);
  UiLayer::getInstance()->addSUINode(detail);
}
