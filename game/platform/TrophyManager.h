#pragma once
// The shelf of nine trophies the player can arrange. LocalManager loads and
// saves each trophy's position and open flag ("trophy" id "_x", "_y",
// "_open"); the trophy opened last is not saved.
#include <cstdint>
#include <vector>

struct TROPHY_TYPE {
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool open = false;
};

class TrophyManager {
 public:
  static TrophyManager* getInstance();
  virtual ~TrophyManager() = default;

  virtual int getNewOpenTrophy() const { return _newOpenTrophy; }
  virtual void setNewOpenTrophy(int id) { _newOpenTrophy = id; }

  // Trophies 1 to 9 in order, at (0, 0), all closed.
  std::vector<TROPHY_TYPE> trophyList;

 private:
  TrophyManager();
  int _newOpenTrophy = 0;
};
