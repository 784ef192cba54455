/// \file
/// RestrictDllSearch: later DLL loads come from System32 only, never from the download folder
/// beside the installer, where someone may have planted one.
#include "shell/shell.h"
#include "common/system32_dll_search.h"

BOOL RestrictDllSearch(void) {
  if (SearchSystem32Only()) return TRUE;
  // Without it the installer's own folder stays first in the search, so start-up must not go
  // on. The current folder at least leaves the search for the failure box.
  SetDllDirectoryW(L"");
  return FALSE;
}
