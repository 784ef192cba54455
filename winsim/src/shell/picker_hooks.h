/// \file
/// What the folder picker does with what the product does to its window: SetWindowTextW and
/// SendMessageW on a handle user/ does not own reach PickerHandleMessage while the picker's
/// callback runs (it is user/'s foreign-window handler then).
#pragma once

#include <windows.h>

namespace winsim {

// True when `window` is a picker whose callback is running; its caption is then recorded.
bool PickerSetText(HWND window, LPCWSTR text);
// True when `window` is such a picker: BFFM_SETOKTEXT, BFFM_SETSELECTIONW, BFFM_SETSTATUSTEXTW,
// BFFM_ENABLEOK and WM_SETTEXT are recorded; *result (if given) receives 0.
bool PickerHandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT *result);

}  // namespace winsim
