#pragma once
// Every action kind in one include.
#include "kvt/action/Action.h"
#include "kvt/action/ActionManager.h"
#include "kvt/action/Animate.h"
#include "kvt/action/CompositeActions.h"
#include "kvt/action/EaseActions.h"
#include "kvt/action/InstantActions.h"
#include "kvt/action/IntervalActions.h"
