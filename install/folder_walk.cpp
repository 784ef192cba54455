/// \file
/// WalkFolders: each folder of a path from its volume's root down, named in place: the root
/// with its separator ("C:\", "\\server\share\"), every other folder without.
#include "install/install.h"

#include "common/path_text.h"

BOOL WalkFolders(LPWSTR path, FolderVisit visit, void *context) {
  int length = lstrlenW(path);
  // The first separator that may end a folder: a drive's root, or a share's "\\server\share\".
  int first = IsPathSeparator(path[0]) && IsPathSeparator(path[1]) ? 4 : 1;
  int separators = 0;
  for (int i = 0; i < length; ++i) {
    if (!IsPathSeparator(path[i]) || ++separators < first) continue;
    FolderStep step = {path, i, separators == first ? i + 1 : i, separators == first, i == length - 1};
    WCHAR kept = path[step.name_end];
    path[step.name_end] = 0;
    BOOL more = visit(context, &step);
    path[step.name_end] = kept;
    if (!more) return FALSE;
  }
  return TRUE;
}
