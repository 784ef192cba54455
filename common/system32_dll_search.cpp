/// \file
/// SearchSystem32Only: SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32), where it exists;
/// RestrictDllSearch: that, or else the current folder out of the search.
#include "common/system32_dll_search.h"

typedef BOOL(WINAPI *SetDefaultDllDirectoriesProc)(DWORD flags);

BOOL SearchSystem32Only(void) {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  SetDefaultDllDirectoriesProc set_default_directories =
      kernel ? (SetDefaultDllDirectoriesProc)(void *)GetProcAddress(kernel, "SetDefaultDllDirectories") : NULL;
  return set_default_directories && set_default_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

BOOL RestrictDllSearch(void) {
  if (SearchSystem32Only()) return TRUE;
  SetDllDirectoryW(L"");
  return FALSE;
}
