/// \file
/// CreateDirectoryChain: makes every missing folder along a path, up to its last separator.
/// Where the path's root ends decides where the first folder that may be made starts: a
/// drive's root is not treated, a share's root is tested like any folder, and in a relative
/// path every prefix is treated.
#include "install/install.h"

#include "common/path_text.h"

BOOL CreateDirectoryChain(LPCWSTR path) {
  WCHAR prefix[MAX_PATH];
  ZeroMemory(prefix, sizeof prefix);
  // The work buffer holds MAX_PATH units: a longer path cannot be a folder the platform makes.
  if (lstrlenW(path) >= MAX_PATH) return FALSE;
  PathRoot root = FindPathRoot(path);
  int first = root.kind == ROOT_SHARE ? root.units - 1 : root.units;
  for (int i = 0; path[i]; ++i) {
    prefix[i] = path[i];  // the prefix stays terminated by the zeros behind it
    if (!IsPathSeparator(path[i]) || i < first) continue;
    DWORD attributes = GetFileAttributesW(prefix);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    // A file in the way makes this fail too, and nothing deeper is tried.
    if (!CreateDirectoryW(prefix, NULL)) return FALSE;
  }
  return TRUE;
}
