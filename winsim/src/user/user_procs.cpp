/// \file
/// The procedures every window shares: a dialog's procedure runs first and the dialog
/// manager's defaults run when it returns FALSE; the default processing of any window.
#include "user.h"

namespace winsim {
namespace {

bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  DLGPROC proc = Win(dialog)->dialog_proc;
  INT_PTR handled = proc ? proc(dialog, message, wparam, lparam) : 0;
  // For these messages the dialog procedure's value is the result itself (a brush, a focus
  // flag), not a handled flag; a null brush still asks for the default colours.
  if (message == WM_INITDIALOG) return handled;
  if (IsCtlColor(message) && handled) return handled;
  // Results of other handled messages would travel through DWLP_MSGRESULT, not modelled.
  if (handled || !Win(dialog)) return 0;
  return DialogDefault(dialog, message, wparam, lparam);
}

LRESULT DialogDefault(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lparam) ? (HWND)wparam : NextTabStop(dialog, User().focus, wparam != 0);
      DialogFocus(dialog, target);
      return 0;
    }
    case WM_CLOSE: {
      // The dialog manager posts the Cancel command, and refuses while Cancel is disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
      return 0;
    }
    case DM_GETDEFID: {
      // The id stays the dialog's even when its button is gone; a dialog without one of its own
      // (a frame around pages) names the first default push button of its pages.
      int id = Win(dialog)->default_id;
      HWND button = id ? nullptr : DefaultButton(dialog);
      if (button) id = Win(button)->id;
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      Win(dialog)->default_id = (int)wparam;
      ShowDefaultButton(dialog);
      return TRUE;
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) return 0;
      return DefaultProcedure(dialog, message, wparam, lparam);
  }
}

LRESULT DefaultProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Window *w = Win(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = ToU16((LPCWSTR)lparam);
      return TRUE;
    case WM_GETTEXT:
      return CopyOut(w->text, (LPWSTR)lparam, wparam);
    case WM_GETTEXTLENGTH:
      return (LRESULT)w->text.size();
    case WM_SETFONT:
      w->font = (HFONT)wparam;
      return 0;
    case WM_GETFONT:
      return (LRESULT)w->font;
    case WM_SETICON: {
      if (wparam != ICON_SMALL && wparam != ICON_BIG) return 0;
      HICON previous = w->icons[wparam];
      w->icons[wparam] = (HICON)lparam;
      return (LRESULT)previous;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      return 0;
  }
}

}  // namespace winsim
