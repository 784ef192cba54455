/// \file
/// Path text as the platform spells it: either slash separates names, and a path's folder is
/// everything up to its last separator.
#pragma once
#include <windows.h>

inline BOOL IsPathSeparator(WCHAR c) { return c == L'\\' || c == L'/'; }

// Cuts the path back to its folder, keeping the last separator; returns the units left, 0 when
// the path has no separator (it is then empty).
inline int CutToFolder(LPWSTR path) {
  int cut = lstrlenW(path);
  while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
  path[cut] = 0;
  return cut;
}
