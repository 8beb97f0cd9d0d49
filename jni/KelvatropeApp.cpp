// The game's launch handler for the shared library an app loads: the engine's
// JNI natives (KelvatropeNative.nativeStart) start whichever Application
// exists, and this is the one.
#include "shell/AppDelegate.h"

namespace {
AppDelegate app;
}  // namespace
