#include "level/GuanKa4View.h"

GuanKa4View* GuanKa4View::create() { return createView<GuanKa4View>(); }
