#include "promo/CaiNiXiHuanView.h"

CaiNiXiHuanView* CaiNiXiHuanView::create() { return createView<CaiNiXiHuanView>(); }

void CaiNiXiHuanView::onRun() { setName(kName); }
