#pragma once
// The card collection: twelve cards, all closed at first. LocalManager loads
// and saves their open flags ("collection" id "_open").
#include <cstdint>
#include <vector>

struct COLLECT_TYPE {
  int32_t id = 0;
  int32_t value = 0;
  bool open = false;
};

class CollectionManager {
 public:
  static CollectionManager* getInstance();

  // A copy of the card; an unknown id answers that id, worth 0, closed.
  COLLECT_TYPE getCollect(int id) const;
  // Called when a list item or a tool is tapped; cards open nowhere yet.
  void openCollect() {}

  // Cards 1 to 12 in order, worth 5 + 100 x (id - 1), all closed.
  std::vector<COLLECT_TYPE> collectList;

 private:
  CollectionManager();
};
