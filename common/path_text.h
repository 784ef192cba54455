/// \file
/// Path text as the platform spells it: either slash separates names, a path's folder is
/// everything up to its last separator, and a folder's listing names the folder itself "." and
/// its parent "..".
#pragma once
#include <windows.h>

inline BOOL IsPathSeparator(WCHAR c) { return c == L'\\' || c == L'/'; }

inline BOOL IsDotEntry(LPCWSTR name) { return name[0] == L'.' && (!name[1] || (name[1] == L'.' && !name[2])); }

// Cuts the path back to its folder, keeping the last separator; returns the units left, 0 when
// the path has no separator (it is then empty).
inline int CutToFolder(LPWSTR path) {
  int cut = lstrlenW(path);
  while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
  path[cut] = 0;
  return cut;
}

// A drive letter, a colon and a backslash, or a share with a server and a share name: a folder
// that names one place whatever the current folder and drive are (absolute_path.cpp).
BOOL IsAbsolutePath(LPCWSTR path);
// The path ends in exactly one backslash afterwards (append_slash.cpp).
void AppendSlash(LPWSTR path);
