#pragma once
// Internal: hands a new action to the autorelease pool, the way create() and
// clone() return them.
namespace kvt::detail {

template <class T>
T* autoreleased(T* object) {
  object->autorelease();
  return object;
}

}  // namespace kvt::detail
