/*
 * Shows a set of entries in a table inside the UI node's "quyu" area and steers each touch either
 * to that table or to the drag view. addIconView has to come first, because it creates _table, and
 * the slides and the knob do nothing without it. The table then fetches its cells through the data
 * source calls, which index into _icons, so a cell's index and an entry's place in that vector
 * must stay the same. onTouchBegan notes the point and the entry under the finger; onTouchMoved
 * either scrolls or pulls that entry out, and from then on a non-null getDropNode() sends the rest
 * of the touch to the onListDrop methods.
 */
#include "shell/ListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/TableViewCell.h"
#include "platform/CollectionManager.h"
#include "platform/RewardVideoManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {

constexpr const char* kTapSound = "doudou.mp3";
// The pulled-out copy pops to 120 % of its fitted size, upright, no streak.
constexpr float kDragScale = 1.2f;

bool iconIsLocked(ListIconView* icon) { return RewardVideoManager::getInstance()->getIconIsLock(icon); }

// An entry whose picture is fully transparent stands for an empty place.
bool pictureHidden(ListIconView* icon) {
  // An entry without a child named "icon" counts as visible, so it can still be tapped and
  // dragged. Only an opacity of exactly 0 hides it.
  Node* picture = icon->getChildByName("icon");
  return picture && picture->getOpacity() == 0;
}

}  // namespace

ListView::~ListView() {
  // The table may outlive this view for a moment in the autorelease pool; it
  // must not call back into it.
  if (_table) {
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
  }
}

// Without a UI node the scale is 1, so distances multiplied by it keep their design value.
float ListView::uiScale() const {
  Node* ui = getUINode();
  return ui ? ui->getScaleX() : 1.0f;
}

// --- building ---------------------------------------------------------------

void ListView::addIconView(const std::vector<ListIconView*>& icons, LIST_DIRECTION direction) {
  // On a rebuild the old table loses its callbacks before it is removed, so it cannot ask for
  // cells while _icons is being refilled.
  if (_table) {
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
    _table->removeFromParent();
    _table = nullptr;
  }
  _touchedIcon.reset(nullptr);
  _icons.clear();
  // Null entries are left out, which shifts the indices: {a, null, b} puts b at index 1.
  for (ListIconView* icon : icons)
    if (icon) _icons.emplace_back(icon);
  _direction = direction;

  Node* ui = getUINode();
  Node* quyu = ui ? ui->getChildByName("quyu") : nullptr;
  // From here on _icons is filled but _table is null, a state every later method has to accept;
  // getIconSize then returns the entry's own size.
  if (!quyu) {
    log("ListView: no list area \"quyu\"; the list shows nothing");
    return;
  }
  const float s = uiScale();
  TableView* table = TableView::create(this, quyu->getContentSize());
  table->setDirection(direction == LIST_VERTICAL ? ScrollView::Direction::VERTICAL
                                                 : ScrollView::Direction::HORIZONTAL);
  table->setPosition(0, 0);
  table->setDelegate(this);
  table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
  // The list forwards its own touches; the table's listener would see each
  // touch a second time.
  table->setTouchEnabled(false);
  quyu->addChild(table);
  // The two scales cancel: at a UI scale of 0.5, quyu gets 2 and the table 0.5, so the table is
  // drawn at 0.5 * 2 * 0.5 = 0.5, the UI node's own scale. The test keeps a zero scale out of the
  // division.
  if (s > 0) quyu->setScale(1 / s);
  table->setScale(s);
  // _table is set before reloadData because the reload calls back into this object: with a null
  // _table, getIconSize would skip the minimum cell length and decodeJinDu would leave the knob
  // where it is.
  _table = table;
  table->reloadData();
}

void ListView::playEndSlideStart() {
  if (!_table) return;
  _table->reloadData();
  const Vec2 lo = _table->getMinContainerOffset(), hi = _table->getMaxContainerOffset();
  const bool vertical = _direction == LIST_VERTICAL;
  // A 1000 high content in a 400 high view has offsets from -600 to 0. Filled top down, a vertical
  // list shows its first entry at the minimum, -600, while a horizontal one shows its first entry
  // at the maximum, hence the swap.
  _table->setContentOffset(vertical ? hi : lo);
  _table->setContentOffsetInDuration(vertical ? lo : hi, static_cast<float>(kSlideTime));
}

void ListView::playStartSlideEnd() {
  if (!_table) return;
  _table->reloadData();
  _table->setContentOffset(_table->getMinContainerOffset());
  _table->setContentOffsetInDuration(_table->getMaxContainerOffset(), static_cast<float>(kSlideTime));
}

void ListView::playStartSlideNum(float fraction) {
  if (!_table) return;
  _table->reloadData();
  const Vec2 lo = _table->getMinContainerOffset(), hi = _table->getMaxContainerOffset();
  _table->setContentOffset(lo);
  Node* c = _table->getContainer();
  Vec2 to = lo;
  // With offsets from -600 to 0 and a content 1000 high, a fraction of 0.3 stops at -600 + 300 =
  // -300; 0.8 would give 200 and is held at 0.
  if (_direction == LIST_VERTICAL)
    to.y = std::min(hi.y, lo.y + fraction * c->getContentSize().height * c->getScaleY());
  else
    to.x = std::min(hi.x, lo.x + fraction * c->getContentSize().width * c->getScaleX());
  _table->setContentOffsetInDuration(to, static_cast<float>(kSlideTime));
}

Vec2 ListView::getListMinContentOffset() const { return _table ? _table->getMinContainerOffset() : Vec2(); }

Size ListView::getIconSize(ssize_t idx) const {
  if (idx < 0 || idx >= static_cast<ssize_t>(_icons.size())) return Size();
  const Size icon = _icons[static_cast<size_t>(idx)]->getContentSize();
  if (!_table) return icon;
  const Node* quyu = _table->getParent();
  const Size area = quyu ? quyu->getContentSize() : _table->getViewSize();
  // The cell spans the whole area across the scroll axis and is at least kMinCellLength along it:
  // an 80 x 60 entry in a vertical list 300 wide gets a 300 x 100 cell.
  if (_direction == LIST_VERTICAL) return Size(area.width, std::max(icon.height, kMinCellLength));
  return Size(std::max(icon.width, kMinCellLength), area.height);
}

// --- data source and delegate ----------------------------------------------

Size ListView::tableCellSizeForIndex(TableView*, ssize_t idx) { return getIconSize(idx); }

ssize_t ListView::numberOfCellsInTableView(TableView*) {
  // The table asks on every scroll step: the knob follows.
  decodeJinDu();
  return static_cast<ssize_t>(_icons.size());
}

TableViewCell* ListView::tableCellAtIndex(TableView* table, ssize_t idx) {
  // A cell already on display is handed back as it is; building a second one would pull the entry
  // out of the first and leave it empty.
  if (TableViewCell* shown = table->cellAtIndex(idx)) return shown;
  TableViewCell* cell = TableViewCell::create();
  const Size size = getIconSize(idx);
  cell->setContentSize(size);
  if (idx < 0 || idx >= static_cast<ssize_t>(_icons.size())) return cell;
  // The reference in _icons keeps the entry alive between leaving its old cell and joining the new
  // one.
  ListIconView* icon = _icons[static_cast<size_t>(idx)].get();
  // Without cleanup: the entry's running actions go on in its new cell.
  icon->removeFromParentAndCleanup(false);
  cell->addChild(icon);
  icon->setPosition(size.width / 2, size.height / 2);
  return cell;
}

void ListView::tableCellTouched(TableView*, TableViewCell* cell) {
  const ssize_t idx = cell ? cell->getIdx() : -1;
  if (idx < 0 || idx >= static_cast<ssize_t>(_icons.size())) return;
  RefPtr<ListIconView> tapped = _icons[static_cast<size_t>(idx)];
  // The empty place is tested before the lock, so a tap on it does not ask for a video either.
  if (pictureHidden(tapped.get())) return;
  if (iconIsLocked(tapped.get())) {
    RewardVideoManager::getInstance()->onClickIconLock(tapped.get());
    return;
  }
  // The tap may rebuild the list or close it: work on a copy and keep this
  // view alive until the marks are set.
  RefPtr<Node> keep(this);
  const std::vector<RefPtr<ListIconView>> icons = _icons;
  CollectionManager::getInstance()->openCollect();
  tapped->onClick(_startPoint);
  SoundManager::getInstance()->playEffect(kTapSound);
  for (const RefPtr<ListIconView>& icon : icons) icon->onClickEffect(icon == tapped);
}

// --- sliding and the knob ---------------------------------------------------

Vec2 ListView::hiddenOffset() const {
  // A vertical list hides one background width to the right, a horizontal one a background height
  // below: 200 wide at scale 0.8 gives (160, 0). Without "bg" the offset is zero, so the list
  // stays in place and only its visibility changes.
  Node* ui = getUINode();
  Node* bg = ui ? ui->getChildByName("bg") : nullptr;
  if (!bg) return Vec2();
  if (_direction == LIST_VERTICAL) return {bg->getContentSize().width * ui->getScaleX(), 0};
  return {0, -bg->getContentSize().height * ui->getScaleY()};
}

void ListView::setListVisible(bool visible) {
  if (!_table) return;
  Node* ui = getUINode();
  clearEvent(true);
  if (ui) ui->stopAllActions();
  // The callbacks hold the view weakly: a strong reference would tie the view to an action that it
  // runs itself.
  WeakRef<ListView> self(this);
  if (visible) {
    setVisible(true);
    // Only the first showing jumps to the hidden offset. Later ones start from the current
    // position, so a slide-out can be turned round halfway without a jump.
    if (!_positioned) {
      setPosition(hiddenOffset());
      _positioned = true;
    }
    // This also drops the callback of a slide-out still running, which would otherwise hide the
    // list just shown.
    stopAllActions();
    runAction(Sequence::create(MoveTo::create(kSlideTime, Vec2()), CallFunc::create([self] {
                                 if (ListView* v = self.get()) v->clearEvent(false);
                               })));
  } else {
    stopAllActions();
    // The list turns invisible 0.6 s after the call, 0.1 s of delay plus the slide. This branch
    // does not call clearEvent(false); the end of the next slide-in does.
    runAction(Sequence::create(DelayTime::create(0.1), MoveTo::create(kSlideTime, hiddenOffset()),
                               CallFunc::create([self] {
                                 if (ListView* v = self.get()) v->setVisible(false);
                               })));
  }
}

void ListView::decodeJinDu() {
  Node* ui = getUINode();
  if (!ui || !_table) return;
  Node* knob = ui->getChildByName("jindu");
  Node* track = ui->getChildByName("jindu_tiao");
  if (!knob || !track) return;
  const float trackH = track->getContentSize().height * track->getScaleY();
  const float knobH = knob->getContentSize().height * knob->getScaleY();
  const float travel = trackH - knobH;
  const float minY = _table->getMinContainerOffset().y;
  float v = 0;
  // With a track of 400 and a knob of 40 the travel is 360. At minY = -600, an offset of -600
  // gives 0 (top), -300 gives -180 (middle) and 0 gives -360 (bottom). The clamp holds the knob on
  // the track when the table is pulled past its ends, and needs a knob no longer than the track.
  // Content that fits has minY >= 0 and leaves the knob at the top.
  if (minY < 0) v = std::clamp(travel * (minY - _table->getContentOffset().y) / -minY, -travel, 0.0f);
  knob->setPositionY(track->getPositionY() + trackH * 0.5f - knobH * 0.5f + v);
}

// --- touch ------------------------------------------------------------------

void ListView::listenAt(int priority) {
  // The previous listener goes first, so entering again does not leave two that both handle a
  // touch.
  dropTouchListener();
  EventListenerTouchOneByOne* l = makeTouchListener();
  setTouchListener(l);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, priority);
}

void ListView::onEnter() {
  listenAt(kTouchPriority);
  Node::onEnter();
}

void ListView::onExit() {
  dropTouchListener();
  // The touch that would end the drag no longer comes.
  cancelDrop();
  // Released here once and forgotten, so the next addIconView has nothing
  // left to release.
  _touchedIcon.reset(nullptr);
  // The table stays, and its cells now have indices past the end of _icons; the range checks in
  // the callbacks ignore them.
  _icons.clear();
  BaseView::onExit();
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
  if (_table && _table->onTouchBegan(touch, event)) {
    _startPoint = touch->getLocation();
    _touchedIcon.reset(nullptr);
    if (TableViewCell* cell = _table->getTouchedCell()) {
      const ssize_t idx = cell->getIdx();
      if (idx >= 0 && idx < static_cast<ssize_t>(_icons.size())) _touchedIcon.reset(_icons[static_cast<size_t>(idx)].get());
    }
    return true;
  }
  // The touch that closes the list is not claimed, so it can still reach listeners behind it.
  if (_isClickClose) setListVisible(false);
  return false;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
  if (getDropNode()) {
    onListDropMoved(touch);
    return;
  }
  if (!_table) return;
  ListIconView* icon = _touchedIcon.get();
  // An entry with a negative getIconNum() stays in the list, as does an empty place; their touches
  // only scroll.
  if (_isDroped && icon && !pictureHidden(icon) && icon->getIconNum() >= 0) {
    const Vec2 p = touch->getLocation();
    const float across = _direction == LIST_VERTICAL ? std::fabs(p.x - _startPoint.x) : std::fabs(p.y - _startPoint.y);
    // The distance counts from where the touch began, not from the last move: at a UI scale of 0.5
    // the finger must be more than 30 away.
    if (across > kDropDistance * uiScale() && !iconIsLocked(icon)) {
      // The touched cell is cleared before the table's touch is ended, so that the table does not
      // take the pull for a tap.
      _table->setTouchedCell(nullptr);
      _table->onTouchEnded(touch, event);  // its scrolling stops
      onListDropBegan(touch);
      return;
    }
  }
  _table->onTouchMoved(touch, event);
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
  if (getDropNode()) {
    onListDropEnded(touch);
    return;
  }
  _touchedIcon.reset(nullptr);
  // The release point is stored before the table ends the touch, since a tap reported from there
  // passes _startPoint on to onClick.
  _startPoint = touch->getLocation();
  if (_table) _table->onTouchEnded(touch, event);
}

// A plain entry is dragged as a copy of itself with its children; one built
// on a background ("icon_bg") as the picture it shows.
void ListView::onListDropBegan(Touch* touch) {
  ListIconView* icon = _touchedIcon.get();
  if (!icon) return;
  // Setting the drop node is what switches onTouchMoved and onTouchEnded to the drag; the table
  // has already been told that its touch is over.
  setDropNode(icon);
  const std::string file = icon->getChildByName("icon_bg") ? icon->getFileName() : std::string();
  onDropBegin(touch, file, false, 0, kDragScale, false);
}

void ListView::onListDropMoved(Touch* touch) { onDropMove(touch); }

// Nothing takes the entry: the copy vanishes at once and the entry shows
// again in its place when the (hidden) copy has flown back, 0.3 s later.
void ListView::onListDropEnded(Touch* touch) {
  if (Sprite* image = getDropingView()) image->setVisible(false);
  onDropEnd(touch, false);
}
