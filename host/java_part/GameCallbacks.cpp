#include "java_part/SimulatedJava.h"

namespace host {

// The game's native callbacks the Java part can make. Each entry forwards to
// the C++ entry point behind the exported JNI function of the same name.
CallbackTable gameCallbacks() {
  CallbackTable t;
  return t;
}

}  // namespace host
