#include "progression/HomeView.h"

HomeView* HomeView::create() { return createView<HomeView>(); }
