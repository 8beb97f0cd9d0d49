#pragma once
// The shelf of nine trophies the player can arrange. LocalManager loads and
// saves each trophy's position and open flag ("trophy" id "_x", "_y",
// "_open"); the trophy opened last (not yet celebrated) is not saved.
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

  // A copy of the trophy; an unknown id answers that id at (0, 0), closed.
  TROPHY_TYPE getTrophy(int id) const;
  // Every entry of that id takes (x, y), saved after each.
  void changeTrophyPosition(int id, int x, int y);
  // Opens a closed trophy, marks it the one to celebrate and saves; an open
  // one is left as it is.
  void openTrophy(int id);
  // With a trophy waiting to be celebrated, adds its TrophyOpenView to
  // UiLayer and answers true; else false and nothing is added.
  bool getIsNewOpenTrophy();

  // Trophies 1 to 9 in order, at (0, 0), all closed.
  std::vector<TROPHY_TYPE> trophyList;

 private:
  TrophyManager();
  int _newOpenTrophy = 0;
};
