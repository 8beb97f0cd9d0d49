#include "level/GuanKa1View.h"

GuanKa1View* GuanKa1View::create() { return createView<GuanKa1View>(); }
