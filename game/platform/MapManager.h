#pragma once
// The ten places of the map screen. Their state lives in memory only; nothing
// in the game opens a place, so every place stays closed in play.
#include <cstdint>
#include <vector>

struct MAP_TYPE {
  int32_t id = 0;
  bool open = false;
  bool buy = false;
};

class MapManager {
 public:
  static MapManager* getInstance();
  virtual ~MapManager() = default;

  virtual int getNewOpenMap() const { return _newOpenMap; }
  virtual void setNewOpenMap(int id) { _newOpenMap = id; }
  virtual int getCurrentMap() const { return _currentMap; }
  virtual void setCurrentMap(int id) { _currentMap = id; }

  // A copy of the place; an unknown id answers that id, closed, not bought.
  MAP_TYPE getMap(int id) const;
  // Opens a closed place and remembers it as the one opened last.
  void openMap(int id);
  // Buys an open place; a closed one stays unbought.
  void openBuyMap(int id);

  // Places 1 to 10 in order.
  std::vector<MAP_TYPE> mapList;

 private:
  MapManager();
  int _newOpenMap = 0;
  int _currentMap = 0;
};
