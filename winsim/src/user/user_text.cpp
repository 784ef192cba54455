/// \file
/// Window and dialog-item text (through WM_SETTEXT/WM_GETTEXT, as the platform does for
/// windows of the calling thread), check-box shortcuts, messages sent to a dialog item, and
/// 8-bit text conversion.
#include "user.h"

namespace winsim {

// Reads bytes up to the first zero and always appends a terminator, so a null text still yields a
// usable one-element vector; bytes outside 0x80..0x9F keep their value as the code point, so 0xE9
// becomes U+00E9.
std::vector<WCHAR> FromAnsi(LPCSTR text) {
  // 0x80..0x9F of Windows-1252; the five unassigned bytes map to the same C1 code points.
  static const WCHAR kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::vector<WCHAR> out;
  for (size_t i = 0; text && text[i]; ++i) {
    uint8_t b = (uint8_t)text[i];
    out.push_back(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : (WCHAR)b);
  }
  out.push_back(0);
  return out;
}

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
  // A window another room draws (the folder picker's caption).
  LRESULT ignored = 0;
  // A foreign window is tried only for handles that are not ours; if it declines, the call falls
  // through to the invalid-handle failure.
  if (!IsWindow(hwnd) && ForeignWindowMessage(hwnd, WM_SETTEXT, 0, (LPARAM)text, &ignored)) return TRUE;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)text) != 0;
}

extern "C" int WINAPI GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count) {
  // Cleared first so that every failing path below still leaves an empty, terminated string.
  if (buffer && max_count > 0) buffer[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!buffer || max_count <= 0) return 0;
  // Under the default procedure, CopyOut copies at most max_count - 1 characters plus a
  // terminator: five characters with max_count 3 return 2.
  return (int)SendMessageW(hwnd, WM_GETTEXT, (WPARAM)max_count, (LPARAM)buffer);
}

extern "C" int WINAPI GetWindowTextLengthW(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return (int)SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

extern "C" BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  // A missing item fails without setting a last error here.
  return control ? SetWindowTextW(control, text) : FALSE;
}

extern "C" BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  // The converted copy lives until the call returns, so its data() stays valid for
  // SetDlgItemTextW.
  std::vector<WCHAR> wide = FromAnsi(text);
  return SetDlgItemTextW(dialog, id, wide.data());
}

extern "C" UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Cleared here because GetWindowTextW, which would clear it, is never reached.
    if (buffer && max_count > 0) buffer[0] = 0;
    return 0;
  }
  return (UINT)GetWindowTextW(control, buffer, max_count);
}

extern "C" BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  // TRUE whatever the control replies, even if it ignores BM_SETCHECK.
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

extern "C" UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A missing item reads as 0, the same as unchecked.
  return control ? (UINT)SendMessageW(control, BM_GETCHECK, 0, 0) : 0;
}

extern "C" LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing item also gives 0, which callers cannot tell apart from a control's own 0.
  return control ? SendMessageW(control, message, wparam, lparam) : 0;
}
