#include "level/GuanKa5View.h"

GuanKa5View* GuanKa5View::create() { return createView<GuanKa5View>(); }
