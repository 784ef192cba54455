/// \file
/// How the installation is paced: one step per timer tick, armed by a private message to the
/// main window, nine steps in all (one per component, then the uninstaller's).
#pragma once
#include <windows.h>

#include "state/setup_state.h"

const UINT_PTR SETUP_TIMER_ID = 1;
const UINT SETUP_TIMER_PERIOD_MS = 125;
const DWORD SETUP_LAST_STEP = COMPONENT_COUNT;  // the uninstaller's step, after one per component
const DWORD SETUP_STEP_COUNT = SETUP_LAST_STEP + 1;

// Posted to the main window with a step number in wParam: the next timer tick runs that step.
const UINT WM_ARM_STEP = WM_APP;
