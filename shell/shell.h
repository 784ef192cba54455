/// \file
/// The setup shell's operations: start-up, the main window procedure, and the small registry
/// and path helpers the other subsystems use.
#pragma once
#include <windows.h>

#include "common/is_user_admin.h"
#include "common/product.h"
#include "shell/setup_state.h"

const UINT_PTR SETUP_TIMER_ID = 1;
const UINT SETUP_TIMER_PERIOD_MS = 125;
const DWORD SETUP_LAST_STEP = COMPONENT_COUNT;  // the uninstaller's step, after one per component

// FALSE when later DLL loads could not be kept to System32: start-up then ends.
BOOL RestrictDllSearch(void);
void RunMessageLoop(SetupState *state, MSG *msg);
BOOL PrepareSetup(void);
void ReportInitFailure(void);
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// "Software" and each name up to the first null one behind a backslash, in the state's scratch
// area; null when they do not fit there (256 units, terminator included).
LPWSTR BuildRegistryPath(SetupState *state, LPCWSTR name1, LPCWSTR name2, LPCWSTR name3, LPCWSTR name4,
                         LPCWSTR name5, LPCWSTR name6);
BOOL IsAbsolutePath(LPCWSTR path);
void AppendSlash(LPWSTR path);

// DPI inset of the licence text: (dpi * 5) / 96 pixels, at most 20.
int DpiInset(UINT dpi);
