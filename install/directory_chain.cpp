/// \file
/// CreateDirectoryChain: makes every missing folder along a path, up to its last separator.
/// How the path begins decides where the first folder that may be made starts. The folders
/// made for the destination get an access list of their own.
#include "install/install.h"

#include <sddl.h>

#include "common/path_text.h"

// Programs in the destination are run by every user and, through the uninstall entry,
// elevated: only administrators may change them.
static const WCHAR kDestinationAccess[] = DESTINATION_FOLDER_ACCESS;

// With `security`, every folder made gets the destination's access list, built into it on the
// first folder that is missing; the caller gives the descriptor back. *made_last (may be null)
// tells whether the last folder treated was made here.
static BOOL MakeChain(LPCWSTR path, SECURITY_ATTRIBUTES *security, BOOL *made_last) {
  WCHAR prefix[MAX_PATH];
  ZeroMemory(prefix, sizeof prefix);
  if (!path[0]) return TRUE;
  // The work buffer holds MAX_PATH units: a longer path cannot be a folder the platform makes.
  if (lstrlenW(path) >= MAX_PATH) return FALSE;

  int separators_needed, index_needed;
  if (IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    separators_needed = 4;  // \\server\share\: the share root is the first folder tested
    index_needed = 5;
  } else if (IsPathSeparator(path[0])) {
    separators_needed = 2;  // \folder\: not the root of the current drive
    index_needed = 2;
  } else if (path[1] == L':') {
    separators_needed = 2;  // C:\folder\: not the drive root
    index_needed = 4;
  } else {
    separators_needed = 1;  // relative: every prefix
    index_needed = 1;
  }

  int separators = 0;
  for (int i = 0; path[i]; ++i) {
    prefix[i] = path[i];  // the prefix stays terminated by the zeros behind it
    if (!IsPathSeparator(path[i])) continue;
    if (++separators < separators_needed || i < index_needed) continue;
    DWORD attributes = GetFileAttributesW(prefix);
    if (made_last) *made_last = FALSE;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    // A folder that cannot be protected is not made open instead.
    if (security && !security->lpSecurityDescriptor &&
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(kDestinationAccess, SDDL_REVISION_1,
                                                              &security->lpSecurityDescriptor, NULL))
      return FALSE;
    // A file in the way makes this fail too, and nothing deeper is tried.
    if (!CreateDirectoryW(prefix, security)) return FALSE;
    if (made_last) *made_last = TRUE;
  }
  return TRUE;
}

BOOL CreateDirectoryChain(LPCWSTR path) { return MakeChain(path, NULL, NULL); }

BOOL CreateDestinationChain(LPCWSTR path, BOOL *made_last) {
  *made_last = FALSE;
  SECURITY_ATTRIBUTES security;
  security.nLength = sizeof security;
  security.lpSecurityDescriptor = NULL;
  security.bInheritHandle = FALSE;
  BOOL made = MakeChain(path, &security, made_last);
  if (security.lpSecurityDescriptor) LocalFree(security.lpSecurityDescriptor);
  return made;
}
