/// \file
/// The application itself: start-up, the main window procedure and the message loop.
#pragma once
#include <windows.h>

#include "state/install_steps.h"
#include "state/setup_state.h"

void RunMessageLoop(SetupState *state, MSG *msg);
BOOL PrepareSetup(void);
void ReportInitFailure(void);
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
