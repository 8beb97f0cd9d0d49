/*
 * Reads the order-weight table once and answers from it what a level orders, what the chef makes
 * and where an item first appears. loadData sends each line through decodeDingDanRow and stores
 * the row by its place in the file, index = level - 1, whatever label the line carries. Row
 * lookups for the chosen level go through getChosenRow to getRow, which supplies an empty row
 * where none exists. Pictures and prices do not come from the file but from the family table,
 * fixed values and the upgrade levels.
 */
#include "level/CaiManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <limits>
#include <new>

#include "kvt/base/Log.h"
#include "level/GuanKaManager.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "shell/CSVManager.h"
#include "shell/GameRand.h"

namespace {

// The item of each weight column, fields 1 to 66 of a data line.
const int32_t kColumnIds[] = {1,   2,   3,   4,   10,  11,  12,  13,  20,  21,  22,  23,  24,  25,  26,  30,  31,
                              32,  33,  34,  40,  41,  42,  43,  44,  50,  51,  52,  53,  54,  55,  56,  60,  61,
                              62,  63,  64,  70,  71,  72,  73,  74,  80,  81,  82,  83,  84,  90,  91,  92,  93,
                              94,  100, 101, 102, 103, 104, 110, 111, 112, 113, 114, 122, 125, 120, 121};

struct Family {
  int32_t base;
  int32_t tiers;
  int tierOnePrice;
  const char* image;  // the path up to the picture's number
  int imageOffset;    // picture number = tier + offset
};

// The order here is also the order of the chef's list, and so decides which dish getZhiZuoCai
// gives a slot. The ranges must not overlap, because familyOf takes the first that fits.
const Family kFamilies[] = {
    {1, 4, 5, "PNG/guanqia/zhangjie_1/shousi/haitaishousi_", 0},
    {10, 4, 8, "PNG/guanqia/zhangjie_1/shousi/shucaishousi_", 0},
    {20, 7, 15, "PNG/guanqia/zhangjie_1/shousi/sanwenyu_", 0},
    {30, 5, 6, "PNG/guanqia/zhangjie_2/shousi/rousongshousi_", 0},
    {40, 5, 8, "PNG/guanqia/zhangjie_2/shousi/jidanshousi_", 0},
    {50, 7, 15, "PNG/guanqia/zhangjie_2/shousi/manyushousi_", 0},
    {60, 5, 12, "PNG/guanqia/zhangjie_3/shousi/haidaishousi_", 1},
    {70, 5, 20, "PNG/guanqia/zhangjie_3/shousi/xiashousi_", 1},
    {80, 5, 80, "PNG/guanqia/zhangjie_3/shousi/yuzishousi_", 2},
    {90, 5, 60, "PNG/guanqia/zhangjie_4/shousi/beijibei_", 2},
    {100, 5, 24, "PNG/guanqia/zhangjie_4/shousi/xiangjiao_", 2},
    {110, 5, 80, "PNG/guanqia/zhangjie_4/shousi/longxia_", 2},
};

enum : int32_t { kJieMoJiang = 120, kShaLaJiang = 121, kTang = 122, kTangWan = 123, kWanZhongTang = 124, kYinLiao = 125 };

// Null for ids between or past the families, such as 5, 27 or 120. The pointer is into kFamilies,
// so callers may compare families by address.
const Family* familyOf(int32_t id) {
  for (const Family& f : kFamilies)
    if (id >= f.base && id < f.base + f.tiers) return &f;
  return nullptr;
}

// A weight field read as atoi reads it (white space, a sign, the leading
// digits; none reads as 0), but checked: `exact` is false when the field is
// anything but a sign and digits, and a number past the range of int64 is
// saturated instead of left undefined.
struct Weight {
  int64_t value = 0;
  bool exact = true;
};

// "+12abc" gives 12 with exact false, "-3" gives -3 and is exact, and "x" gives 0 with exact
// false.
Weight readWeight(const std::string& field) {
  Weight w;
  size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  w.exact = i == 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  size_t digits = i;
  while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
  if (digits == i || digits != field.size()) w.exact = false;
  if (digits == i) return w;
  uint64_t magnitude = 0;
  const std::from_chars_result read = std::from_chars(field.data() + i, field.data() + digits, magnitude);
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // On overflow from_chars leaves magnitude at 0, so without the error test a huge number would
  // read as 0. The limit also keeps the negation below inside int64.
  if (read.ec == std::errc::result_out_of_range || magnitude > limit) magnitude = limit;
  w.value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return w;
}

int shengJiLevel(const char* name) { return ShengJiManager::getInstance()->getShengJi(name).level; }

bool lists(const std::vector<CAI_DINGDAN_GAILV_STYLE>& row, int32_t id) {
  return std::any_of(row.begin(), row.end(), [id](const CAI_DINGDAN_GAILV_STYLE& e) { return e.caiId == id; });
}

}  // namespace

CaiManager* CaiManager::getInstance() {
  static CaiManager* instance = [] {
    CaiManager* m = new (std::nothrow) CaiManager();
    if (m) m->loadData();
    return m;
  }();
  return instance;
}

void CaiManager::loadData() {
  const std::vector<std::vector<std::string>> lines = CSVManager::getInstance()->getReadCSV(kCaiFile);
  if (lines.empty()) kvt::log("CaiManager: no order weights in \"%s\"", kCaiFile);
  int line = 1;
  // A row with no weights is stored too: leaving it out would shift the later levels by one.
  for (const std::vector<std::string>& fields : lines) dingDanGaiLvList.push_back(decodeDingDanRow(fields, line++));
}

std::vector<CAI_DINGDAN_GAILV_STYLE> CaiManager::decodeDingDanRow(const std::vector<std::string>& fields, int line) {
  std::vector<CAI_DINGDAN_GAILV_STYLE> row;
  // At most 67, so c runs to 66 and c - 1 stays inside kColumnIds; a short line just ends sooner.
  const size_t columns = std::min(fields.size(), std::size(kColumnIds) + 1);
  // A broken line is told once, by its first bad field and a count of the
  // rest: a garbled file must not turn into thousands of lines.
  size_t bad = 0, first = 0;
  Weight firstBad;
  for (size_t c = 1; c < columns; ++c) {
    const Weight w = readWeight(fields[c]);
    // An empty field is a blank cell: no weight, nothing to tell.
    const bool garbled = !w.exact && !fields[c].empty();
    // A negative weight such as "-5" is not reported: it is a proper number and simply gives no
    // entry below.
    const bool tooBig = w.value > kMaxGaiLv;
    if ((garbled || tooBig) && bad++ == 0) {
      first = c;
      firstBad = w;
    }
    // Cut down while still 64 bits wide, so the narrowing cannot change the value: 25000 is stored
    // as 10000.
    if (w.value >= 1)
      row.push_back({kColumnIds[c - 1], static_cast<int32_t>(std::min<int64_t>(w.value, kMaxGaiLv))});
  }
  if (bad > 0) {
    const std::string& f = fields[first];
    const std::string shown = f.size() > 24 ? f.substr(0, 24) + "..." : f;
    const int64_t used = std::clamp<int64_t>(firstBad.value, 0, kMaxGaiLv);
    kvt::log("CaiManager: \"%s\" data line %d, field %zu '%s' is %s, read as %lld (%zu bad fields on the line)",
             kCaiFile, line, first, shown.c_str(), firstBad.exact ? "out of range" : "not a number",
             static_cast<long long>(used), bad);
  }
  return row;
}

// The result refers into the list or to the shared empty row, so it must not be kept across a
// loadData, which may move the rows.
const std::vector<CAI_DINGDAN_GAILV_STYLE>& CaiManager::getRow(int level) {
  static const std::vector<CAI_DINGDAN_GAILV_STYLE> kNone;
  if (level >= 1 && static_cast<size_t>(level) <= dingDanGaiLvList.size())
    return dingDanGaiLvList[static_cast<size_t>(level - 1)];
  if (_missingRows.insert(level).second)
    kvt::log("CaiManager: level %d has no row in \"%s\"; it orders nothing", level, kCaiFile);
  return kNone;
}

const std::vector<CAI_DINGDAN_GAILV_STYLE>& CaiManager::getChosenRow() {
  return getRow(GuanKaManager::getInstance()->getXuanZeGuanKa());
}

std::vector<CAI_DINGDAN_GAILV_STYLE> CaiManager::getDingDanCaiList() { return getChosenRow(); }

std::vector<int32_t> CaiManager::getGuanKaCaiList() {
  std::vector<int32_t> ids;
  for (const CAI_DINGDAN_GAILV_STYLE& e : getChosenRow()) ids.push_back(e.caiId);
  return ids;
}

bool CaiManager::getIsGuanKaCai(int id) { return lists(getChosenRow(), id); }

std::vector<int32_t> CaiManager::getZhiZuoCaiList() {
  const std::vector<CAI_DINGDAN_GAILV_STYLE>& row = getChosenRow();
  std::vector<int32_t> dishes;
  for (const Family& f : kFamilies) {
    int32_t smallest = 0;
    // A row listing 3, 2, 21 and 120 gives 2 and 21: the sauce has no family and matches none. 0
    // can mark "none yet" because ids start at 1.
    for (const CAI_DINGDAN_GAILV_STYLE& e : row)
      if (familyOf(e.caiId) == &f && (smallest == 0 || e.caiId < smallest)) smallest = e.caiId;
    if (smallest != 0) dishes.push_back(smallest);
  }
  return dishes;
}

int32_t CaiManager::getZhiZuoCai(int slot) {
  const std::vector<int32_t> dishes = getZhiZuoCaiList();
  if (dishes.empty()) return 0;
  const int n = static_cast<int>(dishes.size());
  // The second modulo brings a negative slot into range: with 3 dishes, slot -1 gives entry 2. An
  // empty list has to return earlier, since n = 0 would divide by zero.
  return dishes[static_cast<size_t>(((slot % n) + n) % n)];
}

int CaiManager::getZhiZuoCaiNum(int a, int b) const { return (a > 0 && a <= b) ? a : b; }

int CaiManager::getGuanKaDianCaiNum() {
  const int level = GuanKaManager::getInstance()->getXuanZeGuanKa();
  if (level <= 4) return gameRand() % 2 + 1;
  // Three remainders in ten give 3 items here, four in ten for levels 45-48.
  if (level >= 41 && level <= 44) return gameRand() % 10 >= 7 ? 3 : 2;
  if (level >= 45 && level <= 48) return gameRand() % 10 >= 6 ? 3 : 2;
  if (level >= 49) return gameRand() % 2 + 2;
  // Levels 5-40: one draw k of 1 to 10 against the band's two thresholds:
  // k up to `one` gives 1 item, up to `two` 2 items, above that 3.
  int one = 5, two = 9;  // 5-14
  // Tested from the highest band down, so each test needs just its lower bound. At level 20 the
  // thresholds are 3 and 7: k of 1-3 gives 1 item, 4-7 gives 2 and 8-10 gives 3.
  if (level >= 36) {
    one = 1, two = 7;
  } else if (level >= 25) {
    one = 2, two = 7;
  } else if (level >= 15) {
    one = 3, two = 7;
  }
  const int k = gameRand() % 10 + 1;
  if (k <= one) return 1;
  return k <= two ? 2 : 3;
}

int CaiManager::getCaiChuXianDengJi(int id) const {
  for (size_t r = 0; r < dingDanGaiLvList.size(); ++r)
    if (lists(dingDanGaiLvList[r], id)) return static_cast<int>(r) + 1;
  return 100;
}

std::string CaiManager::getCaiImage(int id) const {
  if (const Family* f = familyOf(id)) {
    // Id 82 is tier 3 of base 80; its offset of 2 makes it picture 5.
    const int tier = id - f->base + 1;
    return f->image + std::to_string(tier + f->imageOffset) + ".png";
  }
  switch (id) {
    case kJieMoJiang: return "PNG/guanqia/zhangjie_4/jiemojiang.png";
    case kShaLaJiang: return "PNG/guanqia/zhangjie_4/shalajiang.png";
    case kTangWan: return ShengJiEffects::getTangWanImage(shengJiLevel("weizengtang"));
    case kWanZhongTang: return ShengJiEffects::getWanZhongTangImage(shengJiLevel("weizengtang"));
    case kYinLiao: return ShengJiEffects::getYinLiaoImage(shengJiLevel("yinliao"));
    default: return std::string();
  }
}

int CaiManager::getCaiJiaGe(int id) const {
  // Id 22 is two tiers above base 20: 15 << 2 = 60. The dearest, 84 and 114, reach 80 << 4 = 1280.
  if (const Family* f = familyOf(id)) return f->tierOnePrice << (id - f->base);
  switch (id) {
    case kJieMoJiang: return ShengJiEffects::getJiangJiaGe(shengJiLevel("jiemojiang"));
    case kShaLaJiang: return ShengJiEffects::getJiangJiaGe(shengJiLevel("shalajiang"));
    case kTang: return 30;
    case kYinLiao: return 50;
    default: return 5;  // the bowls and anything unknown
  }
}

// Works on the level from getTongGuanGuanKa, not on the chosen one.
void CaiManager::decodeJieSuoCai() {
  const int level = GuanKaManager::getInstance()->getTongGuanGuanKa().id;
  const std::vector<CAI_DINGDAN_GAILV_STYLE>& row = getRow(level);
  // Rows 0 to level - 2 are the earlier levels, so level 3 checks rows 0 and 1. The max keeps
  // level 0 from turning into a huge unsigned count, and the min stops at the rows the file has.
  const size_t earlier = std::min(dingDanGaiLvList.size(), static_cast<size_t>(std::max(level - 1, 0)));
  for (const CAI_DINGDAN_GAILV_STYLE& e : row) {
    bool seen = false;
    for (size_t r = 0; r < earlier && !seen; ++r) seen = lists(dingDanGaiLvList[r], e.caiId);
    // A second first-win pass over the same row (level 50 stays the
    // frontier) must not list its dishes twice.
    if (!seen && std::find(jieSuoCaiList.begin(), jieSuoCaiList.end(), e.caiId) == jieSuoCaiList.end())
      jieSuoCaiList.push_back(e.caiId);
  }
}
