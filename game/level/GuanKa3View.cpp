#include "level/GuanKa3View.h"

GuanKa3View* GuanKa3View::create() { return createView<GuanKa3View>(); }
