/// \file
/// Synchronous message delivery: SendMessageW reaches the procedure the window was made with
/// directly; a handle that is no window here may belong to a window another room draws.
#include "user.h"

namespace winsim {

LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Window *w = Win(hwnd);
  return w && w->procedure ? w->procedure(hwnd, message, wparam, lparam) : 0;
}

void SetForeignWindowHandler(ForeignWindowHandler handler) { User().foreign = handler; }

bool ForeignWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT *result) {
  ForeignWindowHandler handler = User().foreign;
  return handler && handler(window, message, wparam, lparam, result);
}

}  // namespace winsim

using namespace winsim;

extern "C" LRESULT WINAPI SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  EnsureReady();
  // A window another room draws (the folder picker) answers for itself.
  LRESULT foreign_result = 0;
  if (!Win(hwnd) && ForeignWindowMessage(hwnd, message, wparam, lparam, &foreign_result)) return foreign_result;
  if (!Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return WindowProcedure(hwnd, message, wparam, lparam);
}
