/*
 * Creates a titled view, autoreleased, so callers must retain it to keep it.
 */
#include "kvt/app/GLView.h"

namespace kvt {

GLView* GLView::create(const std::string& title) {
  auto* v = new GLView();
  v->_title = title;
  v->autorelease();
  return v;
}

}  // namespace kvt
