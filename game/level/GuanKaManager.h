#pragma once
// The fifty levels, the chosen level and what the last win changed. The
// table is built in code on first use; LocalManager loads each record's
// passed flag into it at start and saves them all whenever one changes.
// Levels come in five chapters of ten (1-10, 11-20, ... 41-50).
#include <cstdint>
#include <string>
#include <vector>

// One level; copied by value everywhere.
struct GUANKA_TYPE {
  int32_t id = 0;
  std::string text;  // the goal in words; descriptive only
  bool passed = false;
  std::string limitKey;  // "zong_ren" (customers) or "zong_shijian" (seconds)
  int32_t limit = 0;
  std::string goalKey;  // "guoguan_ren", "guoguan_jinbi", "guoguan_liaoli" or "guoguan_zan"
  int32_t goal = 0;
  std::string conditionKey;  // "" or "tiaojian_likai"
};

class GuanKaManager {
 public:
  static GuanKaManager* getInstance();
  virtual ~GuanKaManager() = default;

  // Appends the fifty records, ids 1 to 50, none passed. Run once, by the
  // first getInstance.
  void initGuanKa();

  virtual int getXuanZeGuanKa() const { return _xuanZeGuanKa; }
  virtual void setXuanZeGuanKa(int id) { _xuanZeGuanKa = id; }
  virtual bool getIsNewGuanKa() const { return _isNewGuanKa; }
  virtual void setIsNewGuanKa(bool value) { _isNewGuanKa = value; }
  virtual bool getIsTongGuan() const { return _isTongGuan; }
  virtual void setIsTongGuan(bool value) { _isTongGuan = value; }

  // A copy of the first record with this id; the empty record (id 0, no
  // keys, limit and goal 0) when none has it.
  GUANKA_TYPE getGuanKa(int id) const;
  // A copy of the frontier level: the first record not passed or with id 50
  // or more, so the lowest level not yet won, and level 50 once all before
  // it are won. An empty table gives the empty record.
  GUANKA_TYPE getTongGuanGuanKa() const;
  // Records a won level. Every win advances achievement 1 and tasks 1 to 3
  // and saves both. The first win of a level also marks it passed and saves
  // every flag, raises the new-level flag, collects the dishes the newly
  // opened level brings, and after levels 10, 20, 30, 40 opens the next
  // chapter; after level 50 it raises the all-clear flag and reports the
  // last chapter done. A repeat win changes nothing more.
  void changeGuanKa(int id);

  // The level table, ids 1 to 50 in order.
  std::vector<GUANKA_TYPE> guanKaList;

 private:
  GuanKaManager() = default;
  int _xuanZeGuanKa = 1;
  bool _isNewGuanKa = false;
  bool _isTongGuan = false;
};
