/// \file
/// RestrictUninstallerDllSearch: later DLL loads come from System32 only, never from a folder
/// someone else could write to (the current folder, or wherever a copy of this program lies).
#include "uninstall/uninstall.h"

typedef BOOL(WINAPI *SetDefaultDllDirectoriesProc)(DWORD flags);

BOOL RestrictUninstallerDllSearch(void) {
  // Looked up, not imported: Vista and 7 have the call only with an update, and without it the
  // uninstaller must still start to say why it stops.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  SetDefaultDllDirectoriesProc set_default_directories =
      kernel ? (SetDefaultDllDirectoriesProc)(void *)GetProcAddress(kernel, "SetDefaultDllDirectories") : NULL;
  return set_default_directories && set_default_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}
