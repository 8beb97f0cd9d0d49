#pragma once
// The items that can be ordered and served, and per level the order weights
// read from "PNG/cai.csv".
//
// Item ids: a sushi is its family's base plus its tier minus 1, in twelve
// families (1-4, 10-13, 20-26, 30-34, 40-44, 50-56, 60-64, 70-74, 80-84,
// 90-94, 100-104, 110-114); merging two equal dishes gives id + 1. 120 and
// 121 are the sauces "jiemojiang" and "shalajiang", 122 the soup as ordered,
// 123 and 124 the empty and the filled bowl, 125 the drink.
//
// The level-row operations read the chosen level (GuanKaManager). A level
// the file has no row for reads as an empty row (logged once per level):
// nothing is ordered, the chef makes nothing and no dish is new.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One order weight: an item id and its weight in percent (at least 1).
struct CAI_DINGDAN_GAILV_STYLE {
  int32_t caiId = 0;
  int32_t gaiLv = 0;
};

class CaiManager {
 public:
  static constexpr const char* kCaiFile = "PNG/cai.csv";

  // Created empty on first use, then loadData().
  static CaiManager* getInstance();

  // Appends one row per data line of "PNG/cai.csv"; a missing or empty
  // file adds none.
  void loadData();
  // The largest weight a field may give; a larger one is brought down to it
  // (and logged), so a row's sum stays far inside int.
  static constexpr int32_t kMaxGaiLv = 10000;

  // The entries of one data line (`line`, from 1, names it in the log):
  // field 0 is the level's label; fields 1 to 66 are the weights, read as
  // atoi reads them, of the 62 sushi ids in family order, then 122, 125,
  // 120, 121. A weight below 1 ("0", "x", "") gives no entry; fields after
  // the 66th are ignored. A field that is not just a sign and digits ("12abc",
  // " 8", "x") is read so too but logged, as is a weight above kMaxGaiLv;
  // one line per data line at most.
  static std::vector<CAI_DINGDAN_GAILV_STYLE> decodeDingDanRow(const std::vector<std::string>& fields, int line = 0);

  // A copy of the chosen level's row; the order bubble draws from it.
  std::vector<CAI_DINGDAN_GAILV_STYLE> getDingDanCaiList();
  // The ids of the chosen level's row, in row order.
  std::vector<int32_t> getGuanKaCaiList();
  // The chosen level's row lists `id`. Two dishes n merge only when it
  // lists n + 1.
  bool getIsGuanKaCai(int id);
  // The dishes the chef makes: for each family in family order, the
  // smallest of its ids the chosen level lists. Never sauces, soup or drink.
  std::vector<int32_t> getZhiZuoCaiList();
  // What the chef puts on counter slot `slot` (from 0): entry slot modulo
  // the list's length; 0 (no dish) when the level lists no dish.
  int32_t getZhiZuoCai(int slot);
  // a when 0 < a <= b, else b.
  int getZhiZuoCaiNum(int a, int b) const;
  // The number of items of a new order, drawn with gameRand() by the
  // chosen level: 1-2 early on, 2-3 at the end.
  int getGuanKaDianCaiNum();
  // The first level whose row lists `id`; 100 when none does.
  int getCaiChuXianDengJi(int id) const;
  // The image of an item; the soup as ordered (122) and unknown ids have
  // none.
  // The bowls and the drink show the picture of their upgrade's level.
  std::string getCaiImage(int id) const;
  // The price of an item: a sushi doubles with each tier; a sauce costs by
  // its upgrade's level; unknown ids cost 5.
  int getCaiJiaGe(int id) const;
  // After a first win: appends to jieSuoCaiList each item of the frontier
  // level's row that no earlier level lists and that the list does not
  // already hold. The list is cleared by the chapter screen when the player
  // opens the dish menu.
  void decodeJieSuoCai();

  // Row r (from 0) holds the order weights of level r + 1.
  std::vector<std::vector<CAI_DINGDAN_GAILV_STYLE>> dingDanGaiLvList;
  // The dishes the newest open level brings; not saved.
  std::vector<int32_t> jieSuoCaiList;

 private:
  CaiManager() = default;
  // The row of `level`; an empty row (logged once) when the file has none.
  const std::vector<CAI_DINGDAN_GAILV_STYLE>& getRow(int level);
  const std::vector<CAI_DINGDAN_GAILV_STYLE>& getChosenRow();
  std::set<int> _missingRows;
};
