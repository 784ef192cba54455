/// \file
/// FinalPath: where an open file or folder really lies, every junction, link and mount point
/// along its path resolved, in the plain form that paths are typed in.
#include "common/final_path.h"

#include "common/path_text.h"

BOOL FinalPath(HANDLE folder, LPWSTR path, DWORD units) {
  DWORD length = GetFinalPathNameByHandleW(folder, path, units, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= units) return FALSE;
  // "\\?\C:\a" becomes "C:\a"; "\\?\UNC\server\share\a" becomes "\\server\share\a".
  DWORD skip = 0;
  if (length >= 4 && path[0] == L'\\' && path[1] == L'\\' && path[2] == L'?' && path[3] == L'\\') skip = 4;
  if (skip && length >= 8 && (path[4] | 0x20) == L'u' && (path[5] | 0x20) == L'n' && (path[6] | 0x20) == L'c' &&
      path[7] == L'\\') {
    skip = 6;
    path[6] = L'\\';
  }
  if (skip) MoveMemory(path, path + skip, (length - skip + 1) * sizeof(WCHAR));
  length -= skip;
  if (length > 0 && IsPathSeparator(path[length - 1])) path[--length] = 0;
  return TRUE;
}
