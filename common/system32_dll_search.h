/// \file
/// SearchSystem32Only: the one place the installer, the uninstaller and the pack's programs ask
/// Windows to load later DLLs from System32 only.
#pragma once
#include <windows.h>

// FALSE where Windows cannot do it: the call is looked up, not imported, since Vista and 7 have
// it only with an update, and an import the loader cannot resolve would end the process before
// it could say anything.
BOOL SearchSystem32Only(void);

// Later DLL loads come from System32 only; where Windows cannot do that, at least the current
// folder leaves the search, and the answer is FALSE: the image's own folder stays in it.
BOOL RestrictDllSearch(void);
