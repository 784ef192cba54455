/// \file
/// The real path of an open file or folder.
#pragma once
#include <windows.h>

// The path in its plain form (C:\a, \\server\share\a) without a trailing separator;
// FALSE when it cannot be had or does not fit in `units`.
BOOL FinalPath(HANDLE object, LPWSTR path, DWORD units);
