/// \file
/// The screen and the person's settings as a program reads them: GetSystemMetrics,
/// SystemParametersInfoW (work area, high contrast), the keyboard state and GetSysColor.
#include "user.h"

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
