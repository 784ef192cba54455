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

// Where a path's root ends (path_root.cpp): a drive's root ("C:\"), a share's
// ("\\server\share\") or a volume's, plain or behind "\\?\", "\\.\" or the native "\??\"
// ("\\?\C:\", "\\?\UNC\server\share\", "\\?\Volume{GUID}\"), is one place whatever the current
// drive and folder are. "\x" begins at the current drive's root and "C:x" at the drive's current
// folder; anything else, a device's name included, is relative.
enum RootKind { ROOT_RELATIVE, ROOT_OF_CURRENT, ROOT_DRIVE, ROOT_SHARE, ROOT_VOLUME };
struct PathRoot {
  RootKind kind;
  int prefix;  // units of "\\?\", "\??\", "\\.\" or "\\?\UNC\" in front of the root's own text
  int units;   // units of the root: the prefix and the separator behind it, where it has one
};
PathRoot FindPathRoot(LPCWSTR path);
// Absolute: a drive's, a share's or a volume's root begins it.
BOOL IsAbsolutePath(LPCWSTR path);
// The path ends in exactly one backslash afterwards (append_slash.cpp).
void AppendSlash(LPWSTR path);
