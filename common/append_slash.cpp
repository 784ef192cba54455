/// \file
/// AppendSlash: a folder path ends in exactly one backslash afterwards (one trailing slash or
/// backslash is replaced; only the last unit is examined).
#include "common/path_text.h"

void AppendSlash(LPWSTR path) {
  int n = lstrlenW(path);
  if (n > 0 && IsPathSeparator(path[n - 1])) --n;
  path[n] = L'\\';
  path[n + 1] = 0;
}
