/// \file
/// RestrictDllSearch: later DLL loads come from System32 only, never from the download folder
/// beside the installer, where someone may have planted one.
#include "shell/shell.h"

typedef BOOL(WINAPI *SetDefaultDllDirectoriesProc)(DWORD flags);

BOOL RestrictDllSearch(void) {
  // Looked up, not imported: Vista and 7 have the call only with an update, and an import the
  // loader cannot resolve would end the process before it could say anything.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  SetDefaultDllDirectoriesProc set_default_directories =
      kernel ? (SetDefaultDllDirectoriesProc)(void *)GetProcAddress(kernel, "SetDefaultDllDirectories") : NULL;
  if (set_default_directories && set_default_directories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return TRUE;
  // Without it the installer's own folder stays first in the search, so start-up must not go
  // on. The current folder at least leaves the search for the failure box.
  SetDllDirectoryW(L"");
  return FALSE;
}
