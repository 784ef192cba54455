/// \file
/// The start-up floor: what any program shaped like the installer must do before its first
/// window, and nothing more. Built like the release (32-bit, no C runtime, its manifest with
/// Common Controls 6), it loads the same DLLs, initialises COM and the common controls, and
/// shows one dialog made from an in-memory template in the release's dialog font.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

// The release's imports: every DLL it names is loaded here too, whether called or not.
void *volatile g_imports[] = {(void *)&SHGetFolderPathW, (void *)&RegOpenKeyExW, (void *)&GetStockObject};

// DLGTEMPLATEEX of a frame the release's size, no controls, font 11 pt Calibri at weight 400.
// Items are WORDs; the template must start on a DWORD boundary.
alignas(4) static const WORD kTemplate[] = {
    1, 0xFFFF,                                   // dlgVer, signature
    0, 0,                                        // helpID
    0, 0,                                        // exStyle
    LOWORD(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT),
    HIWORD(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT),
    0,                                           // cDlgItems
    0, 0, 280, 162,                              // x, y, cx, cy
    0, 0,                                        // no menu, default class
    'F', 'l', 'o', 'o', 'r', 0,                  // title
    11, 400, 0,                                  // pointsize, weight, italic and charset
    'C', 'a', 'l', 'i', 'b', 'r', 'i', 0,        // typeface
};

static INT_PTR CALLBACK FloorProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    PostQuitMessage(0);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

extern "C" __attribute__((noreturn, force_align_arg_pointer)) void __cdecl FloorEntry(void) {
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HWND frame = CreateDialogIndirectParamW(GetModuleHandleW(NULL), (LPCDLGTEMPLATEW)kTemplate, NULL,
                                          FloorProc, 0);
  if (frame) {
    ShowWindow(frame, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
      if (!IsDialogMessageW(frame, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  CoUninitialize();
  ExitProcess(0);
}
