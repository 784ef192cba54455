/// \file
/// The USER32 state record, handle allocation, window lookups along the parent chain, and
/// ResetUser.
#include "user.h"

#include <winsim_test.h>

namespace winsim {

UserWorld &User() {
  static UserWorld world;
  return world;
}

Window *Win(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto &windows = User().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : &it->second;
}

bool InvalidWindow(HWND hwnd) {
  EnsureReady();
  if (Win(hwnd)) return false;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return true;
}

// Handles are never reused, not even across Reset, so a stale handle kept by a test or by
// product code can never alias a newer window.
HWND NewHandle() {
  static uintptr_t next = 0x20000;
  next += 4;
  return (HWND)next;
}

bool IsDescendant(HWND ancestor, HWND hwnd) {
  for (Window *w = Win(hwnd); w; w = Win(w->parent))
    if (w->handle == ancestor) return true;
  return false;
}

bool VisibleChain(HWND hwnd) {
  Window *w = Win(hwnd);
  if (!w) return false;
  for (; w; w = Win(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

bool EnabledChain(HWND hwnd) {
  Window *w = Win(hwnd);
  if (!w) return false;
  for (; w; w = Win(w->parent))
    if (w->style & WS_DISABLED) return false;
  return true;
}

RECT ClientOriginRect(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  Window *w = Win(hwnd);
  if (!w) return r;
  RECT outer = w->pos;
  if (Window *p = Win(w->parent)) {
    RECT pc = ClientOriginRect(p->handle);
    outer.left += pc.left;
    outer.right += pc.left;
    outer.top += pc.top;
    outer.bottom += pc.top;
  }
  r.left = outer.left + w->frame.left;
  r.top = outer.top + w->frame.top;
  r.right = outer.right - w->frame.right;
  r.bottom = outer.bottom - w->frame.bottom;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

std::u16string ToU16(LPCWSTR text) {
  std::u16string out;
  for (size_t i = 0; text && text[i]; ++i) out += (char16_t)text[i];
  return out;
}

std::string ToUtf8(const std::u16string &text) {
  std::vector<WCHAR> w(text.begin(), text.end());
  w.push_back(0);
  return Utf8(w.data());
}

int CopyOut(const std::u16string &text, LPWSTR buffer, WPARAM max_count) {
  if (!buffer || max_count == 0) return 0;
  size_t n = text.size() < max_count - 1 ? text.size() : max_count - 1;
  for (size_t i = 0; i < n; ++i) buffer[i] = (WCHAR)text[i];
  buffer[n] = 0;
  return (int)n;
}

void ResetUser() {
  User() = UserWorld();
  ResetGdi();
}

void SetScreen(int cx, int cy) {
  EnsureReady();
  User().screen_cx = cx;
  User().screen_cy = cy;
}

void SetWorkArea(RECT area) {
  EnsureReady();
  User().work_area = area;
}

void SetHighContrast(bool on, COLORREF window, COLORREF window_text) {
  EnsureReady();
  User().high_contrast = on;
  User().window_color = window;
  User().window_text_color = window_text;
}

}  // namespace winsim

using namespace winsim;

extern "C" int WINAPI GetSystemMetrics(int index) {
  EnsureReady();
  switch (index) {
    case SM_CXSCREEN: return User().screen_cx;
    case SM_CYSCREEN: return User().screen_cy;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    default: return 0;
  }
}

// The high-contrast answer fills the record the caller sized (cbSize and uiParam both name its
// size); its scheme name is not modelled and comes back null.
extern "C" BOOL WINAPI SystemParametersInfoW(UINT action, UINT uparam, PVOID pvparam, UINT) {
  if (Injected("SystemParametersInfoW", nullptr)) return FALSE;
  if (action == SPI_GETWORKAREA && pvparam) {
    *(RECT *)pvparam = User().work_area;
    return TRUE;
  }
  HIGHCONTRASTW *contrast = (HIGHCONTRASTW *)pvparam;
  if (action == SPI_GETHIGHCONTRAST && contrast && uparam == sizeof *contrast &&
      contrast->cbSize == sizeof *contrast) {
    contrast->dwFlags = User().high_contrast ? HCF_HIGHCONTRASTON : 0;
    contrast->lpszDefaultScheme = nullptr;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

extern "C" SHORT WINAPI GetKeyState(int virtual_key) {
  EnsureReady();
  bool down = virtual_key >= 0 && virtual_key < 256 && User().keys_down[virtual_key];
  return down ? (SHORT)0x8000 : 0;
}

// The thread's key state as 256 bytes, a key being down when its byte has the high bit set.
extern "C" BOOL WINAPI GetKeyboardState(PBYTE key_state) {
  EnsureReady();
  if (!key_state) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  for (int key = 0; key < 256; ++key) key_state[key] = User().keys_down[key] ? 0x80 : 0;
  return TRUE;
}

extern "C" BOOL WINAPI SetKeyboardState(LPBYTE key_state) {
  EnsureReady();
  if (!key_state) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  for (int key = 0; key < 256; ++key) User().keys_down[key] = (key_state[key] & 0x80) != 0;
  return TRUE;
}

extern "C" DWORD WINAPI GetSysColor(int index) {
  EnsureReady();
  if (index == COLOR_WINDOW) return User().window_color;
  if (index == COLOR_WINDOWTEXT) return User().window_text_color;
  return 0;
}
