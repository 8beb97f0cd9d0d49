#include "platform/MapView.h"

MapView* MapView::create() { return createView<MapView>(); }
