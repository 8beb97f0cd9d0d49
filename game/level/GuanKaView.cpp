/*
 * Runs one level of the game on screen, from building the chapter's scene to the win or fail
 * popup. After the scene and its skins are loaded, onRun fills the stations, hides the progress
 * icons and, after a delay, starts customer arrivals and any lesson due. Touches become drags or
 * taps; a drop is first checked against the customer's order by decodeShiWu and only then drawn by
 * decodePanZi, while the addZhiZuo methods add finished work to the goal count held by
 * guanKaXinXiView. isEnd, _started and _paused together decide whether input and rewards are still
 * accepted. addZhiZuoJieShu settles the result, and addFuHuo reopens a failed level in place.
 */
#include "level/GuanKaView.h"

#include <deque>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "level/CaiManager.h"
#include "level/CaiView.h"
#include "level/ChengGongView.h"
#include "level/GuKeView.h"
#include "level/GuKeXuQiuView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaXinXiView.h"
#include "level/ShiBaiView.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "platform/LanguageManager.h"
#include "platform/RewardVideoManager.h"
#include "shell/EffectLayer.h"
#include "shell/EffectManager.h"
#include "shell/GameRand.h"
#include "shell/ParManager.h"
#include "shell/ScreenManager.h"
#include "platform/SDKManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/PiFuManager.h"
#include "progression/RenWuManager.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "progression/XinXiManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/DataManager.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
// Seconds between two looks at whether a reward video is ready; addAuToShangCai_Hui repaints the
// button at this pace for as long as the level runs.
constexpr float kHuiInterval = 0.5f;
constexpr float kXinShouHoldDelay = 0.5f;
constexpr int kLastAnalyticsLevel = 30;
constexpr int kQuanBuJieShuLevel = 40;
constexpr const char* kShiBaiSound = "shibai.mp3";
constexpr const char* kShangCaiSound = "PNG/guanqia/shangcai.mp3";

int chosenLevel() { return GuanKaManager::getInstance()->getXuanZeGuanKa(); }
// Returns a fresh copy on each call, so changing it does not touch the level table. An unknown
// level gives the empty record, whose keys match none of the goals or limits tested below.
GUANKA_TYPE chosenRecord() { return GuanKaManager::getInstance()->getGuanKa(chosenLevel()); }

// Does nothing for a null node or one that is not a sprite, because the cast then gives null.
// Callers rely on this to pass lookups straight in when a chapter's scene may lack the node.
void setImage(Node* node, const std::string& image) {
  if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(image);
}

// The customer seated on `seat`, if any: the seat's first child.
GuKeView* customerOn(Node* seat) {
  // Only the first child is examined, so a customer must be the seat's first child to be found; a
  // seat whose first child is something else counts as empty.
  return seat->getChildren().empty() ? nullptr : dynamic_cast<GuKeView*>(seat->getChildren()[0]);
}

// Plate slots: where the first, second and third item sit by their count.
constexpr float kOneItemX = 100.3f;
constexpr float kTwoItemsX[2] = {68.6f, 132.1f};
// Only two places for three items: the third slot is not moved and keeps the x it already has. The
// first item shifts left as the plate fills, from 100.3 alone to 68.6 with two and 36.8 with
// three.
constexpr float kThreeItemsX[2] = {36.8f, 100.3f};
constexpr float kPanZiItemDrop = 40;
constexpr float kPanZiItemSeconds = 0.2f;

// The trash can: the lid slides open for 0.1 s, stays 0.4 s, slides back;
// the dish falls in over 0.5 s to half its size.
constexpr float kLidSeconds = 0.1f;
// Opening takes 0.1 s and the wait 0.4 s, so the lid starts back at 0.5 s, just when the falling
// dish lands. Change these together with kBinFallSeconds or the lid closes over a dish still in
// the air.
constexpr float kLidOpen = 0.4f;
constexpr float kBinFallSeconds = 0.5f;
constexpr float kBinScale = 0.5f;

// Coin and like flights.
constexpr const char* kJinBiImage = "PNG/guanqia/jb.png";
constexpr const char* kZanImage = "PNG/guanqia/zan.png";
constexpr const char* kFeiParticle = "particle_jjj.plist";
constexpr const char* kFeiSound = "jinbifei.mp3";
constexpr int kJinBiCount = 3;
constexpr float kFeiScale = 0.7f;
constexpr float kFeiGap = 50;
constexpr float kFeiFirst = 0.1f;
// Sprite k appears at 0.1 + 0.25 * k seconds, then hops for 0.6 s and flies for 0.5 s. The first
// of three coins therefore arrives at 1.2 s and the last at 1.7 s.
constexpr float kFeiStep = 0.25f;
constexpr float kFeiJumpSeconds = 0.6f;
constexpr float kFeiJumpHeight = 30;
constexpr float kFeiMoveSeconds = 0.5f;

// The automatic-serving button.
constexpr int kTutorialDone = 30;
// An opacity one step below full, which looks the same to the player but marks the button as not
// ready. onTouchEnded opens the video only at exactly 255, so no other code should fade this
// button.
constexpr uint8_t kBusy = 254;
constexpr const char* kGuangImage = "list_yes_1.png";
constexpr float kGuangScale = 1.5f;
constexpr float kPulseSmall = 0.55f;
constexpr float kPulseRest = 0.7f;
constexpr float kPulseRestZhangJie3 = 0.65f;

constexpr float kDragScale = 1.2f;

// The button names itself as the reward target and asks for the video; the
// video routing pays it through addAuToShangCai.
void openZiDongVideo(Node* button) {
  RewardVideoManager::getInstance()->setOpenLock(button);
  RewardVideoManager::getInstance()->onRewardVideoOpen();
}
}  // namespace

// Null whenever the main layer is showing some other screen, so callers have to check the result.
GuanKaView* GuanKaView::getRunning() { return dynamic_cast<GuanKaView*>(MainLayer::getInstance()->getUINode()); }

// --- building -----------------------------------------------------------------

void GuanKaView::loadZhangJie(int n) {
  // The chapter number picks the scene file: 3 loads kvt_csb/guanka3.csb, laid out for a 680 by
  // 1210 design and aligned to the bottom centre.
  Node* ui = ReaderManager::getActionNodeFromStudio("kvt_csb/guanka" + std::to_string(n) + ".csb", ALIGN_CENTER_BOTTOM,
                                                    SCALE_SMALL, true, 680, 1210);
  setUINode(ui);
  addChild(ui);
}

void GuanKaView::addZhangJiePiFu(int n) {
  // Skin 1 is used when no skin record belongs to this chapter. If several do, the last one in the
  // list decides.
  int s = 1;
  for (const PIFU_TYPE& p : PiFuManager::getInstance()->piFuList)
    if (p.zhangjie == n) s = p.shiyong;
  const int g = ShengJiManager::getInstance()->getShengJi(ShengJiEffects::getGuiDaoName(n)).level;
  const std::string dir = "PNG/guanqia/zhangjie_" + std::to_string(n) + "/";
  const std::string skin = std::to_string(s);
  setImage(getUIChild("pifu_xia"), dir + (n == 1 ? "bj/bj_di_" : "bj/bj_") + skin + ".png");
  setImage(getUIChild("pifu_shang"), dir + "bj/bj_shang_" + skin + ".png");
  // The 1 here is part of the file name and the skin number follows it, so skin 2 gives
  // bj_shang_12.png. Only chapter 3 has this second upper layer.
  if (n == 3) setImage(getUIChild("pifu_shang2"), dir + "bj/bj_shang_1" + skin + ".png");
  const std::string belt = ShengJiEffects::getGuiDaoImage(n, g);
  if (n == 2) {
    // Chapter 2 has three belts that share one upgrade, so all three get the same picture.
    for (const char* name : {"pifu_guidao1", "pifu_guidao2", "pifu_guidao3"}) setImage(getUIChild(name), belt);
  } else {
    setImage(getUIChild("pifu_guidao"), belt);
  }
}

// The order matters in places: the bar must exist before addKaiShi or addXinShou uses it, and the
// resting places of the lid and the button must be read before anything animates them.
void GuanKaView::onRun() {
  addPanZi();
  addJiang();
  addTang();
  addYinLiao();
  addInitCai();
  DataManager::getInstance()->setJinRuRenWu(0);
  guanKaXinXiView = GuanKaXinXiView::create();
  if (guanKaXinXiView) {
    addChild(guanKaXinXiView);
    // Moves the bar down by the height of the advertising banner so that the two do not overlap.
    guanKaXinXiView->setPositionY(-static_cast<float>(SDKManager::getInstance()->getBannerHeight()));
  }
  addZuoCaiEnd_DianZhang();
  if (Node* guke = getUIChild("guke"))
    for (Node* seat : guke->getChildren()) seat->setLocalZOrder(seat->getTag());
  if (Node* n = getUIChild("zuocai_jindu")) n->setVisible(false);
  if (Node* chi = getUIChild("chi_jindu"))
    for (Node* c : chi->getChildren()) c->setVisible(false);
  if (Node* n = getUIChild("tang_jindu")) n->setVisible(false);
  if (Node* icons = getUIChild("yinliao_jindu"))
    for (Node* c : icons->getChildren()) c->setVisible(false);
  if (Node* n = getUIChild("par_tangguo")) n->setVisible(false);
  // The lid's closed position is kept because addLaJiTong may interrupt a lid in mid-slide and
  // still has to send it back to the right place.
  if (Node* lid = getUIChild("lajitong_gaizi")) laJiTongGaiZiPos = lid->getPosition();
  runAction(Sequence::create(DelayTime::create(kKaiShiDelay), CallFunc::create([this] {
                               addKaiShi();
                               addXinShou();
                             })));
  const int chapter = ZhengJieManager::getInstance()->getCurrentZhangJie();
  // Uses of automatic serving for this level: 2 in chapters 1 and 2, 3 in chapters 3 and 4, and 4
  // from chapter 5 on.
  ziDongNum = chapter < 3 ? 2 : (chapter <= 4 ? 3 : 4);
  // Taken once: a later entrance starts from wherever a stopped jump left
  // the button.
  if (Node* button = getUIChild("zidong")) ziDongPos = button->getPosition();
  addAuToShangCai_Fei();
  // The call comes before the delay, so the button shows the right picture at once instead of
  // after the first half second.
  runAction(RepeatForever::create(
      Sequence::create(CallFunc::create([this] { addAuToShangCai_Hui(); }), DelayTime::create(kHuiInterval))));
}

void GuanKaView::onEnter() {
  // Entry and exit are reported only up to level 30, with the level number inside the event name,
  // as in new_guanka_7_jinru.
  if (chosenLevel() <= kLastAnalyticsLevel)
    SDKManager::getInstance()->addFireBaseEvent("new_guanka_" + std::to_string(chosenLevel()) + "_jinru");
  GuanKaCaoZuoCaiView::onEnter();
}

void GuanKaView::onExit() {
  if (chosenLevel() <= kLastAnalyticsLevel)
    SDKManager::getInstance()->addFireBaseEvent("new_guanka_" + std::to_string(chosenLevel()) + "_likai");
  GuanKaCaoZuoCaiView::onExit();
}

// --- start and arrivals -------------------------------------------------------

void GuanKaView::addKaiShi() {
  // Cleared before the first customer is scheduled. _started turns true here as well, and from now
  // on a true isEnd blocks touches and rewards.
  isEnd = false;
  _started = true;
  if (guanKaXinXiView) guanKaXinXiView->addKaiShi();
  runAction(Sequence::create(DelayTime::create(kFirstGuKeDelay), CallFunc::create([this] {
                               addGuKe();
                               addGuKeShiJian();
                             })));
}

void GuanKaView::addGuKeShiJian() {
  const int level = chosenLevel();
  // Levels 31 to 50 use the late interval. The delay stands first in the repeated sequence, so the
  // second customer comes a full interval after the one addKaiShi seats directly, not together
  // with it.
  const float d = level >= 31 && level <= 50 ? kGuKeIntervalLate : kGuKeInterval;
  runAction(RepeatForever::create(Sequence::create(DelayTime::create(d), CallFunc::create([this] { addGuKe(); }))));
}

// At most one lesson starts per level, the first whose level and step both match. Each of the
// later lessons moves its step on before showing the hand, so the same branch does not match
// again. Steps 52, 55 and 58 set here are the ones onTouchBegan looks for to steer or end the
// lesson.
void GuanKaView::addXinShou() {
  XinShouManager* xs = XinShouManager::getInstance();
  const int level = chosenLevel();
  if (xs->getXinShouIndex() == 17) {
    // The merge lesson: the counter's animation holds while the hand shows
    // the first slot going onto the third.
    runAction(Sequence::create(DelayTime::create(kXinShouHoldDelay), CallFunc::create([this] {
                                 if (Node* ui = getUINode()) ui->pauseActionsAndTimers();
                                 Node* cai = getUIChild("cai");
                                 if (!cai || cai->getChildren().size() < 3) return;
                                 XinShouManager::getInstance()->addStep(cai->getChildren()[0], cai->getChildren()[2]);
                               })));
  } else if (level == 11 && xs->getZanTingXinShouIndex() == 48) {
    xs->setZanTingXinShouIndex(49);
    Node* bar = guanKaXinXiView ? guanKaXinXiView->getUINode() : nullptr;
    xs->addStepZanTing(bar ? bar->getChildByName("zanting") : nullptr);
  } else if (level == 21 && xs->getZhuTangXinShouIndex() == 51) {
    xs->setZhuTangXinShouIndex(52);
    xs->addStepZhuTang(getUIChild("tangguo"));
  } else if (level == 31 && xs->getYinLiaoXinShouIndex() == 54) {
    xs->setYinLiaoXinShouIndex(55);
    Node* cups = getUIChild("yinliao");
    xs->addStepYinLiao(cups && !cups->getChildren().empty() ? cups->getChildren()[0] : nullptr);
  } else if (level == 12 && xs->getJieMoJiangXinShouIndex() == 57) {
    xs->setJieMoJiangXinShouIndex(58);
    xs->addStepJieMoJiang(getUIChild("jiemojiang"));
  }
}

// --- the end ------------------------------------------------------------------

void GuanKaView::setTiaoJian(const std::string& key) {
  // One condition covers two events: with tiaojian_hu_reng the level fails on either tiaojian_reng
  // or tiaojian_hu. Any other condition has to equal the reported key exactly. The key itself, not
  // the condition, goes on to the popup as the reason.
  const std::string condition = chosenRecord().conditionKey;
  if (condition == "tiaojian_hu_reng") {
    if (key == "tiaojian_reng" || key == "tiaojian_hu") addShiBai(key);
    return;
  }
  if (key == condition) addShiBai(key);
}

void GuanKaView::addZhiZuoJieShu() {
  isEnd = true;
  // Stopping a bubble changes no list, but collect first all the same: the
  // walk must not see the list change under it.
  const std::vector<GuKeView*> seated = guKeList;
  for (GuKeView* g : seated) g->addGuKeJieShu();
  // Reaching the goal exactly is a win: 20 of 20 succeeds and 19 of 20 fails. The failure passes
  // an empty reason, since no special condition was broken.
  if (guanKaXinXiView && guanKaXinXiView->guoGuanNum >= guanKaXinXiView->guoGuanMax) {
    addChengGong();
  } else {
    addShiBai("");
  }
}

// Stops work first, then sends the customers out, then shows the popup after a wait. isEnd is set
// at once, so input is already closed during that wait.
void GuanKaView::addShiBai(const std::string& reason) {
  clearDongZuo();
  isEnd = true;
  // Sending a customer out takes it off guKeList; gather the seated ones
  // before any of them leaves.
  std::vector<GuKeView*> seated;
  if (Node* guke = getUIChild("guke"))
    for (Node* seat : guke->getChildren())
      if (GuKeView* g = customerOn(seat)) seated.push_back(g);
  for (GuKeView* g : seated) {
    // Leaving can take the customer off its seat and drop the last reference to it; this one keeps
    // the object alive until the loop body is finished with it.
    RefPtr<GuKeView> keep(g);
    g->stopAllActions();
    if (Node* bubble = g->getChildByName("xuqiu")) bubble->removeFromParent();
    g->addLiKai(false);
  }
  // With nobody seated there is no leaving to watch, so a separate delay is used.
  const float wait = seated.empty() ? kShiBaiDelayEmpty : kShiBaiDelay;
  runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this, reason] {
                               ShiBaiView* popup = ShiBaiView::create();
                               if (!popup) return;
                               UiLayer::getInstance()->addSUINode(popup);
                               const int num = guanKaXinXiView ? guanKaXinXiView->guoGuanNum : 0;
                               const int coins = guanKaXinXiView ? guanKaXinXiView->getJinBi() : 0;
                               // The popup is given a tenth of the coins earned, rounded down: 57
                               // coins give 5.
                               popup->addInfo(num, coins / 10);
                               // The flag is true until addFuHuo has run in this view and false
                               // afterwards, which lets the popup tell a first failure from one
                               // after a revival.
                               popup->addFuHuoBtn(reason, !isFuHuo);
                               SoundManager::getInstance()->playEffect(kShiBaiSound);
                             })));
}

// Pays the coins in full and records the win before the popup is created, so a popup that cannot
// be built costs the player nothing.
void GuanKaView::addChengGong() {
  clearDongZuo();
  const int coins = guanKaXinXiView ? guanKaXinXiView->getJinBi() : 0;
  const int level = chosenLevel();
  {
    // The payout and the win it pays for are saved together: a kill between
    // them must neither keep the coins of a level still to be won nor lose them.
    const kvt::Settings::Batch payout;
    XinXiManager::getInstance()->addJinBi(coins, nullptr);
    if (level == kQuanBuJieShuLevel) DataManager::getInstance()->setGuanKaQuanBuJieShu(true);
    GuanKaManager::getInstance()->changeGuanKa(level);
  }
  ChengGongView* popup = ChengGongView::create();
  if (!popup) return;
  UiLayer::getInstance()->addSUINode(popup);
  popup->addInfo(coins);
}

void GuanKaView::clearDongZuo() {
  // Stops an icon and its first child, since both may carry actions, and then hides it. A missing
  // icon is skipped, because not every chapter has every station.
  auto stopIcon = [](Node* icon) {
    if (!icon) return;
    icon->stopAllActions();
    if (!icon->getChildren().empty()) icon->getChildren()[0]->stopAllActions();
    icon->setVisible(false);
  };
  stopIcon(getUIChild("zuocai_jindu"));
  if (Node* chi = getUIChild("chi_jindu"))
    for (Node* c : chi->getChildren()) stopIcon(c);
  stopIcon(getUIChild("tang_jindu"));
  if (Node* icons = getUIChild("yinliao_jindu"))
    for (Node* c : icons->getChildren()) stopIcon(c);
  if (Node* ren = getUIChild("ren")) ren->stopAllActions();
  addZuoCaiEnd_DianZhang();
}

void GuanKaView::addFuHuo() {
  // addShiBai has already sent the seated customers away, so the list starts empty again. It left
  // the repeating arrival timer running, which is why none is started here.
  guKeList.clear();
  const std::string limitKey = chosenRecord().limitKey;
  if (guanKaXinXiView) {
    // Extends whichever limit the level uses, seconds or customers, and leaves the goal count as
    // it was. changeXinXi follows further down so that the bar picks up the larger limit.
    if (limitKey == "zong_shijian") guanKaXinXiView->zongNum += kFuHuoSeconds;
    if (limitKey == "zong_ren") guanKaXinXiView->zongNum += kFuHuoGuKe;
  }
  isEnd = false;
  isFuHuo = true;
  if (guanKaXinXiView) guanKaXinXiView->changeXinXi();
  isZhiZuo = false;
  addZuoCai_DianZhang();
  if (getUIChild("yinliao_jindu")) {
    if (Node* cups = getUIChild("yinliao"))
      for (Node* cup : cups->getChildren())
        if (cup->isVisible() && cup->getOpacity() != 255) addJiaYinLiao(cup);
  }
}

// --- pause --------------------------------------------------------------------

void GuanKaView::onPause(bool fromSelf) {
  _paused = true;
  // A held dish, bottle, bowl or cup is let go before the tree freezes, so no drag stays half done
  // across the pause.
  cancelDrops();
  std::deque<Node*> queue;
  if (fromSelf) {
    queue.push_back(this);
  } else {
    // Without fromSelf the view's own actions keep running, among them the arrival timer and the
    // delayed popups; only the nodes below it stop.
    for (Node* c : getChildren()) queue.push_back(c);
  }
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop_front();
    n->pauseActionsAndTimers();
    for (Node* c : n->getChildren()) queue.push_back(c);
  }
}

void GuanKaView::onResume() {
  _paused = false;
  // Starts from the view itself whichever way onPause was called, and visits every descendant, as
  // the pause did.
  std::deque<Node*> queue{this};
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop_front();
    n->resume();
    for (Node* c : n->getChildren()) queue.push_back(c);
  }
}

// Drags live in two places: this view holds the one for bottles, bowls and cups, while each dish
// on the counter holds its own. Both have to be cancelled.
void GuanKaView::cancelDrops() {
  cancelDrop();
  if (Node* counter = getUIChild("cai"))
    for (Node* slot : counter->getChildren())
      if (auto* dish = dynamic_cast<CaiView*>(slot->getChildByName("cai"))) dish->cancelDrop();
}

// Before addKaiShi has run, isEnd is ignored, so the player can already move things while the
// level is waiting to start. After that a decided level refuses every drag and tap.
bool GuanKaView::getIsDropOpen() const { return !_paused && !(_started && isEnd); }

// --- serving and goals --------------------------------------------------------

bool GuanKaView::decodeShiWu(int seat, int dish, int sauce) {
  // Walks a copy, so a customer leaving guKeList during the call cannot upset the loop.
  const std::vector<GuKeView*> listed = guKeList;
  for (GuKeView* g : listed) {
    if (!g->getParent() || g->getParent()->getTag() != seat) continue;
    auto* bubble = dynamic_cast<GuKeXuQiuView*>(g->getChildByName("xuqiu"));
    // A customer without an order bubble refuses quietly. The error sound below is for a wrong
    // item or a seat with no customer.
    if (!bubble) return false;
    if (bubble->decodeShiWu(dish, sauce)) {
      SoundManager::getInstance()->playEffect(kShangCaiSound);
      return true;
    }
  }
  SoundManager::getInstance()->playAddError();
  SDKManager::getInstance()->onZhen();
  return false;
}

void GuanKaView::decodePanZi(int seat, int dish, int sauce) {
  XinShouManager* xs = XinShouManager::getInstance();
  // The lesson step is handled before the plate is looked up, so the scene resumes and the hand
  // disappears even when nothing can be drawn.
  if (xs->getXinShouIndex() == 4) {
    SDKManager::getInstance()->addFireBaseEvent("xinshou1_tuoshousi");
    if (Node* ui = getUINode()) ui->resume();
    xs->setXinShouIndex(5);
    xs->removeQuan();
  }
  Node* plate = getPanZi(seat);
  if (!plate) return;
  Node* slot = nullptr;
  for (Node* s : plate->getChildren()) {
    // A slot's visibility is its only record of being filled: the first hidden one takes the item.
    // With none hidden the method returns and draws nothing.
    if (!s->isVisible()) {
      slot = s;
      break;
    }
  }
  if (!slot) return;
  slot->setVisible(true);
  CaiManager* cai = CaiManager::getInstance();
  Sprite* item = nullptr;
  if (dish == 125) {
    item = Sprite::create(cai->getCaiImage(125));
    if (item) {
      item->setAnchorPoint(Vec2(0.5f, 0));
      item->setScale(0.8f);
      item->setPosition(Vec2(0, -23));
    }
  } else if (dish == 122) {
    // Dish 122, the soup, has no picture of its own here: it is built from image 123 with image
    // 124 placed on it.
    item = Sprite::create(cai->getCaiImage(123));
    if (item) {
      item->setScale(0.67f);
      if (Sprite* soup = Sprite::create(cai->getCaiImage(124))) {
        soup->setPosition(Vec2(42.4f, 44.3f));
        item->addChild(soup);
      }
    }
  } else {
    item = Sprite::create(cai->getCaiImage(dish));
    if (sauce >= 1) {
      if (Sprite* j = Sprite::create(cai->getCaiImage(sauce))) {
        j->setPosition(Vec2(-12, -13));
        // The sauce gets order 1 so that it stays above the dish, which is added later at the
        // default order. It shows in place at once while the dish drops the last 40 units.
        slot->addChild(j, 1);
      }
    }
  }
  if (item) {
    slot->addChild(item);
    const Vec2 at = item->getPosition();
    item->setPosition(at + Vec2(0, kPanZiItemDrop));
    item->runAction(MoveTo::create(kPanZiItemSeconds, at));
  }
  std::vector<Node*> shown;
  for (Node* s : plate->getChildren())
    if (s->isVisible()) shown.push_back(s);
  // Spacing depends on how many slots are showing now, so earlier items move aside each time
  // another is added.
  if (shown.size() == 1) {
    shown[0]->setPositionX(kOneItemX);
  } else if (shown.size() == 2) {
    shown[0]->setPositionX(kTwoItemsX[0]);
    shown[1]->setPositionX(kTwoItemsX[1]);
  } else if (shown.size() == 3) {
    shown[0]->setPositionX(kThreeItemsX[0]);
    shown[1]->setPositionX(kThreeItemsX[1]);
  }
}

void GuanKaView::addLaJiTong(Node* node) {
  if (Node* lid = getUIChild("lajitong_gaizi")) {
    // A second dish can arrive while the lid is still moving. Stopping the old run and moving to
    // fixed places derived from laJiTongGaiZiPos keeps the lid from drifting.
    lid->stopAllActions();
    lid->runAction(Sequence::create(MoveTo::create(kLidSeconds, laJiTongGaiZiPos + Vec2(lid->getContentSize().width, 0)),
                                    DelayTime::create(kLidOpen), MoveTo::create(kLidSeconds, laJiTongGaiZiPos)));
  }
  Node* bin = getUIChild("lajitong");
  // A copy falls into the bin, so the thrown node itself stays with the caller.
  Sprite* copy = node ? getAllChildCopy(node) : nullptr;
  if (!bin || !copy) return;
  const Size size = bin->getContentSize();
  const int chapter = getZhangJieClass();
  float x = 0, y = 0;
  if (chapter == 3 || chapter == 5) {
    // The landing spot is a random share of the bin's size, to keep dishes from piling on one
    // point. Here that is 41 to 57 percent across and 37 to 62 percent up; the other chapters use
    // 37 to 63 and 18 to 46.
    x = size.width * static_cast<float>(41 + gameRand() % 17) / 100;
    y = size.height * static_cast<float>(37 + gameRand() % 26) / 100;
  } else {
    x = size.width * static_cast<float>(37 + gameRand() % 27) / 100;
    y = size.height * static_cast<float>(18 + gameRand() % 29) / 100;
  }
  bin->addChild(copy);
  copy->setPosition(Vec2(x, y + size.height));
  copy->runAction(Spawn::create(MoveTo::create(kBinFallSeconds, Vec2(x, y)), ScaleTo::create(kBinFallSeconds, kBinScale)));
}

void GuanKaView::addFei(const char* image, int count, Node* from, const char* to) {
  EffectLayer* layer = EffectLayer::getInstance();
  Node* bar = guanKaXinXiView ? guanKaXinXiView->getUINode() : nullptr;
  Node* goal = bar ? bar->getChildByName(to) : nullptr;
  const Vec2 start = from ? from->convertToWorldSpaceAR(Vec2(0, 0)) : Vec2(0, 0);
  // Start and goal sit in different node trees, so both pass through world coordinates before the
  // effect layer's own. Without a goal node the sprites end at the start point.
  const Vec2 end = goal ? goal->convertToWorldSpaceAR(Vec2(0, 0)) : start;
  const float fit = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  for (int k = 0; k < count; ++k) {
    Sprite* s = Sprite::create(image);
    if (!s) continue;
    layer->addChild(s);
    s->setScale(fit * kFeiScale);
    const Vec2 at = layer->convertToNodeSpace(start + Vec2(kFeiGap * static_cast<float>(k), 0));
    s->setPosition(at);
    if (ParticleSystem* trail = ParManager::getInstance()->addNodeParticle(kFeiParticle, s)) trail->setLocalZOrder(-1);
    s->setVisible(false);
    // Each sprite stays hidden until its turn, hops twice on the spot, flies to the bar and then
    // removes itself, so nobody has to keep track of it.
    s->runAction(Sequence::create(
        DelayTime::create(kFeiFirst + kFeiStep * static_cast<float>(k)), CallFuncN::create([](Node* n) {
          n->setVisible(true);
          SoundManager::getInstance()->playEffect(kFeiSound);
        }),
        JumpTo::create(kFeiJumpSeconds, at, kFeiJumpHeight, 2), MoveTo::create(kFeiMoveSeconds, layer->convertToNodeSpace(end)),
        RemoveSelf::create()));
  }
}

void GuanKaView::addZhiZuoRen() {
  // The level's goal count rises only when customers are what the level asks for, while the
  // achievements and tasks below advance on every level.
  if (guanKaXinXiView && chosenRecord().goalKey == "guoguan_ren") {
    guanKaXinXiView->guoGuanNum += 1;
    guanKaXinXiView->changeXinXi();
  }
  for (int id : {12, 13, 14, 15}) ChengJiuManager::getInstance()->changeChengJiu(id, 1);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  for (int id : {4, 5, 6}) RenWuManager::getInstance()->changeRenWu(id, 1);
  LocalManager::getInstance()->writeLocal_RenWu();
}

void GuanKaView::addZhiZuoJinBi(int coins, Node* from) {
  if (!guanKaXinXiView) return;
  if (chosenRecord().goalKey == "guoguan_jinbi") {
    SoundManager::getInstance()->playEffect("jinbi.mp3");
    guanKaXinXiView->guoGuanNum += coins;
    guanKaXinXiView->changeXinXi();
    addFei(kJinBiImage, kJinBiCount, from, "guoguan_jinbi");
  }
  // The level's takings grow whatever the goal is, since addChengGong pays them out at the end.
  // The flight is always three coins, however large the sum.
  guanKaXinXiView->setJinBi(guanKaXinXiView->getJinBi() + coins);
  for (int id : {10, 11, 12}) RenWuManager::getInstance()->changeRenWu(id, coins);
  LocalManager::getInstance()->writeLocal_RenWu();
}

void GuanKaView::addZhiZuoLiaoLi(int items) {
  if (guanKaXinXiView && chosenRecord().goalKey == "guoguan_liaoli") {
    guanKaXinXiView->guoGuanNum += items;
    guanKaXinXiView->changeXinXi();
  }
  for (int id : {19, 20, 21}) ChengJiuManager::getInstance()->changeChengJiu(id, items);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  for (int id : {7, 8, 9}) RenWuManager::getInstance()->changeRenWu(id, 1);
  LocalManager::getInstance()->writeLocal_RenWu();
}

void GuanKaView::addZhiZuoZan(int likes, Node* from) {
  // Unlike the other counters, likes advance their achievements only on levels whose goal is
  // likes. One sprite flies for each like.
  if (!guanKaXinXiView || likes <= 0 || chosenRecord().goalKey != "guoguan_zan") return;
  guanKaXinXiView->guoGuanNum += likes;
  guanKaXinXiView->changeXinXi();
  for (int id : {16, 17, 18}) ChengJiuManager::getInstance()->changeChengJiu(id, likes);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  addFei(kZanImage, likes, from, "guoguan_zan");
}

// --- automatic serving --------------------------------------------------------

void GuanKaView::addAuToShangCai_Fei() {
  Node* ui = getUINode();
  if (ui) ui->removeChildByName("guang");
  Node* button = getUIChild("zidong");
  if (!button) return;
  // Puts the button back to a known state first, because this runs again after every use and may
  // interrupt the jump or the pulse. It then stays hidden during the early tutorial or when no use
  // is left.
  button->stopAllActions();
  button->setVisible(false);
  button->setPosition(ziDongPos);
  if (XinShouManager::getInstance()->getXinShouIndex() < kTutorialDone || ziDongNum < 1) return;
  button->setPosition(ziDongPos + Vec2(kZiDongAway, 0));
  // The count is captured by value, so the badge shows the number that held when this entrance was
  // scheduled.
  const int uses = ziDongNum;
  button->runAction(Sequence::create(
      DelayTime::create(kZiDongDelay), CallFuncN::create([uses](Node* b) {
        b->setVisible(true);
        if (Node* pao = b->getChildByName("pao"))
          setImage(pao->getChildByName("shu"), "PNG/ui/" + std::to_string(std::clamp(uses, 1, 4)) + ".png");
      }),
      EaseSineOut::create(JumpTo::create(kZiDongJumpSeconds, ziDongPos, kZiDongJumpHeight, 1)),
      CallFuncN::create([this](Node* b) {
        Node* root = getUINode();
        if (!root) return;
        root->removeChildByName("guang");
        if (Sprite* glow = Sprite::create(kGuangImage)) {
          glow->setName("guang");
          glow->setScale(kGuangScale);
          glow->setPosition(b->getPosition());
          root->addChild(glow, 1);
          glow->runAction(RepeatForever::create(
              Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360), CallFuncN::create([](Node* g) {
                                 // Back to 0, which looks the same as 360, so every round of the
                                 // glow starts from the same angle.
                                 g->setRotation(0);
                               }))));
        }
        // The glow was added at order 1, so order 2 keeps the button in front of it.
        b->setLocalZOrder(2);
        const float rest = getZhangJieClass() == 3 ? kPulseRestZhangJie3 : kPulseRest;
        b->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1, kPulseSmall), ScaleTo::create(1, rest))));
      })));
}

void GuanKaView::addAuToShangCai_Hui() {
  Node* button = getUIChild("zidong");
  if (!button) return;
  const bool zh = LanguageManager::getInstance()->getCurrentLanguage() == 1;
  if (SDKManager::getInstance()->isRewardVideoLoader()) {
    button->setOpacity(255);
    setImage(button, zh ? "PNG/ui/anzw.png" : "PNG/ui/anyw.png");
  } else {
    button->setOpacity(kBusy);
    setImage(button, zh ? "PNG/ui/anzwh.png" : "PNG/ui/anywh.png");
  }
}

void GuanKaView::addAuToShangCai() {
  // A reward that arrives after the level was decided, or with no use left,
  // serves nothing: it would pay orders the decision has already closed.
  if ((_started && isEnd) || ziDongNum < 1) {
    kvt::log("automatic serving refused: level decided or no use left");
    return;
  }
  // The use is taken before the button is rebuilt, because addAuToShangCai_Fei reads ziDongNum for
  // the badge and to decide whether the button returns at all.
  ziDongNum -= 1;
  addAuToShangCai_Fei();
  SoundManager::getInstance()->playEffect(kShangCaiSound);
  const std::vector<GuKeView*> listed = guKeList;
  for (GuKeView* g : listed) {
    RefPtr<GuKeView> keep(g);
    auto* bubble = dynamic_cast<GuKeXuQiuView*>(g->getChildByName("xuqiu"));
    if (!bubble || !g->getParent()) continue;
    const int seat = g->getParent()->getTag();
    for (size_t i = 0; i < bubble->xuQiuList.size(); ++i) {
      if (bubble->xuQiuList[i].isDone) continue;
      // Marked done before the calls below, so that none of them finds the item still open. The
      // item is drawn from the order's own dish and sauce numbers, without going through
      // decodeShiWu.
      bubble->xuQiuList[i].isDone = true;
      const XUQIU_TYPE item = bubble->xuQiuList[i];
      decodePanZi(seat, item.caiStyle, item.jiangStyle);
      bubble->addDuiGou(static_cast<int>(i));
      bubble->addShiWuXinQing();
      bubble->addJieShu();
    }
  }
}

// --- touches ------------------------------------------------------------------

bool GuanKaView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  if (!touch || !getIsDropOpen() || isDropping()) return false;
  const Vec2 p = touch->getLocation();
  XinShouManager* xs = XinShouManager::getInstance();
  Node* pot = getUIChild("tangguo");
  // During the soup lesson only the pot responds, and everything else is refused until it is
  // tapped.
  if (xs->getZhuTangXinShouIndex() == 52) {
    if (pot && pot->getOpacity() == 255 && getIsClickNode(pot, p)) {
      setClickNode(pot);
      return true;
    }
    return false;
  }
  // For the drink and sauce lessons any touch just closes the hand and saves the progress. That
  // touch is used up, so it does not also start a drag.
  if (xs->getYinLiaoXinShouIndex() == 55 || xs->getJieMoJiangXinShouIndex() == 58) {
    if (xs->getYinLiaoXinShouIndex() == 55) xs->setYinLiaoXinShouIndex(56);
    else xs->setJieMoJiangXinShouIndex(59);
    xs->removeQuan();
    LocalManager::getInstance()->writeLocal_XinShou2();
    return false;
  }
  for (const char* name : {"jiemojiang", "shalajiang"}) {
    Node* bottle = getUIChild(name);
    if (bottle && getIsClickNode(bottle, p)) {
      setDropNode(bottle);
      onDropBegin(touch, std::string("PNG/guanqia/zhangjie_4/") + name + ".png", true, 0, kDragScale, false);
      return true;
    }
  }
  if (Node* tang = getUIChild("tang")) {
    for (Node* bowl : tang->getChildren()) {
      if (!getIsClickNode(bowl, p)) continue;
      setDropNode(bowl);
      onDropBegin(touch, "", false, 0, kDragScale, false);
      return true;
    }
  }
  // A pot below full opacity is still cooking and cannot be pressed.
  if (pot && pot->getOpacity() == 255 && getIsClickNode(pot, p)) {
    setClickNode(pot);
    return true;
  }
  if (Node* cups = getUIChild("yinliao")) {
    for (Node* cup : cups->getChildren()) {
      if (!getIsClickNode(cup, p)) continue;
      setDropNode(cup);
      onDropBegin(touch, "", false, 0, kDragScale, false);
      return true;
    }
  }
  Node* button = getUIChild("zidong");
  if (button && getIsClickNode(button, p)) {
    setClickNode(button);
    return true;
  }
  return false;
}

void GuanKaView::onTouchMoved(Touch* touch, Event*) {
  if (getDropNode()) onDropMove(touch);
}

void GuanKaView::dropOnLevel(Touch* touch) {
  Node* drop = getDropNode();
  Sprite* image = getDropingView();
  if (!drop || !image || !getIsDropOpen()) return;
  // The spot tested is not the finger but a point up and to the left of it, offset by a share of
  // the dragged picture's scaled size, so that it matches where the picture appears.
  const Vec2 point = touch->getLocation() + Vec2(-CaiView::kDropPoint * image->getContentSize().width * image->getScaleX(),
                                                 CaiView::kDropPoint * image->getContentSize().height * image->getScaleY());
  const std::string& name = drop->getName();
  if (name == "jiemojiang" || name == "shalajiang") {
    Node* counter = getUIChild("cai");
    if (!counter) return;
    for (Node* slot : counter->getChildren()) {
      auto* dish = dynamic_cast<CaiView*>(slot->getChildByName("cai"));
      // Sauce needs a real dish without sauce. A dish that fails the test is passed over and the
      // search goes on, and only the first match is changed.
      if (!dish || !getIsClickNode(dish, point) || dish->getCaiStyle() == 0 || dish->getJiangStyle() != 0) continue;
      dish->setJiangStyle(name == "jiemojiang" ? 120 : 121);
      dish->addCai();
      ParManager::getInstance()->addWanChengXiaoParticle(slot, true);
      return;
    }
    return;
  }
  Node* parent = drop->getParent();
  const std::string group = parent ? parent->getName() : "";
  if (group != "tang" && group != "yinliao") return;
  const int item = group == "tang" ? 122 : 125;
  Node* plates = getUIChild("panzi");
  if (!plates) return;
  for (Node* plate : plates->getChildren()) {
    if (!getIsClickNode(plate, point)) continue;
    // The order is checked before anything is used up, so a refused item leaves its bowl or cup
    // full.
    if (!decodeShiWu(plate->getTag(), item, 0)) return;
    // Opacity 0 is how a bowl or cup is marked empty. A cup starts its own refill below, while a
    // bowl waits until the pot is tapped again.
    drop->setOpacity(0);
    image->setVisible(false);
    decodePanZi(plate->getTag(), item, 0);
    if (item == 125) addJiaYinLiao(drop);
    return;
  }
}

void GuanKaView::onTouchEnded(Touch* touch, Event*) {
  if (!touch) return;
  if (getDropNode()) {
    // Has to run before onDropEnd, since it still needs the drop node and the dragged picture.
    dropOnLevel(touch);
    onDropEnd(touch, false);
    return;
  }
  Node* click = getClickNode();
  if (!click) return;
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  // Checked again because the level may have ended or been paused between press and release. The
  // click sound has already played by then.
  if (!getIsDropOpen()) return;
  if (click->getName() == "tangguo") {
    addZhuTang();
    XinShouManager* xs = XinShouManager::getInstance();
    if (xs->getZhuTangXinShouIndex() == 52) {
      xs->setZhuTangXinShouIndex(53);
      xs->removeQuan();
      LocalManager::getInstance()->writeLocal_XinShou2();
    }
  } else if (click->getName() == "zidong" && click->getOpacity() == 255) {
    openZiDongVideo(click);
  }
}
