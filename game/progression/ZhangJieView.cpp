#include "progression/ZhangJieView.h"

ZhangJieView* ZhangJieView::create() { return createView<ZhangJieView>(); }
