/// \file
/// WalkFolders: each folder of a path from its root down, named in place: the root with its
/// separator ("C:\", "\\server\share\"), every other folder without.
#include "destination/destination_parts.h"

#include "common/path_text.h"

BOOL WalkFolders(LPWSTR path, FolderVisit visit, void *context) {
  int length = lstrlenW(path);
  int root = FindPathRoot(path).units;
  if (!root) return FALSE;
  for (int i = root - 1; i < length; ++i) {
    if (i >= root && !IsPathSeparator(path[i])) continue;
    FolderStep step = {path, i, i < root ? root : i, i < root, i == length - 1};
    WCHAR kept = path[step.name_end];
    path[step.name_end] = 0;
    BOOL more = visit(context, &step);
    path[step.name_end] = kept;
    if (!more) return FALSE;
  }
  return TRUE;
}
