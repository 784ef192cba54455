/// \file
/// FinalPath: where an open file or folder really lies, every junction, link and mount point
/// along its path resolved, in the plain form that paths are typed in.
#include "destination/destination_parts.h"

#include "common/path_text.h"

BOOL FinalPath(HANDLE object, LPWSTR path, DWORD units) {
  DWORD length = GetFinalPathNameByHandleW(object, path, units, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= units) return FALSE;
  // "\\?\C:\a" becomes "C:\a"; "\\?\UNC\server\share\a" becomes "\\server\share\a".
  PathRoot root = FindPathRoot(path);
  DWORD skip = root.prefix;
  if (skip && root.kind == ROOT_SHARE) path[skip -= 2] = L'\\';
  MoveMemory(path, path + skip, (length - skip + 1) * sizeof(WCHAR));
  length -= skip;
  if (length > 0 && IsPathSeparator(path[length - 1])) path[--length] = 0;
  return TRUE;
}
