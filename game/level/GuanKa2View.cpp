#include "level/GuanKa2View.h"

GuanKa2View* GuanKa2View::create() { return createView<GuanKa2View>(); }
