/*
 * Hands out new cells already autoreleased, so a keeper must retain them.
 */
#include "kvt/widgets/TableViewCell.h"

namespace kvt {

TableViewCell* TableViewCell::create() {
  auto* c = new TableViewCell();
  c->autorelease();
  return c;
}

}  // namespace kvt
