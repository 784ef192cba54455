/// \file
/// RemoveOurFile: one file of the installation, whatever state it is in. A read-only file
/// loses the attribute first; a file in use (a program still running, a link held open) is
/// moved aside and removed by the system at the next restart. MoveAside picks the free name.
#include "common/path_text.h"
#include "common/text_copy.h"
#include "uninstall/uninstall.h"


static BOOL IsInUse(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

BOOL MoveAside(Uninstaller *uninstaller, LPCWSTR folder, LPCWSTR path) {
  for (DWORD n = 1; n <= PACK_ASIDE_TRIES; ++n) {
    WCHAR number[12];
    DWORD digits = 0;
    for (DWORD rest = n; rest; rest /= 10) ++digits;
    number[digits] = 0;
    for (DWORD rest = n, at = digits; at; rest /= 10) number[--at] = (WCHAR)(L'0' + rest % 10);
    if (!JoinText(uninstaller->moved_to, UNINSTALL_PATH_UNITS, folder, PACK_ASIDE_PREFIX, number) ||
        !AppendText(uninstaller->moved_to, UNINSTALL_PATH_UNITS, PACK_ASIDE_SUFFIX))
      return FALSE;
    // A name the platform cannot take, and the names after it are longer still: the file
    // stays where it is, as one that cannot be moved.
    if (lstrlenW(uninstaller->moved_to) >= MAX_PATH) return FALSE;
    // Without replacing: a name already taken (by an earlier run's leftover) is passed over.
    if (MoveFileExW(path, uninstaller->moved_to, 0)) return TRUE;
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return FALSE;
  }
  return FALSE;
}

// A file in use: moved aside, then its removal scheduled under the name it was moved to. A file
// that cannot be moved aside (opened without delete sharing, access denied) is never scheduled
// under its own name: an installation made again before the restart writes that name, and the
// new file would go at the restart. It stays, and is reported as not removed.
static BOOL ScheduleRemoval(Uninstaller *uninstaller, LPCWSTR path) {
  WCHAR folder[UNINSTALL_PATH_UNITS];
  if (!CopyText(folder, UNINSTALL_PATH_UNITS, path) || !CutToFolder(folder) || !MoveAside(uninstaller, folder, path))
    return FALSE;
  if (MoveFileExW(uninstaller->moved_to, NULL, MOVEFILE_DELAY_UNTIL_REBOOT)) return TRUE;
  // Back under its own name, so that what is reported is where it is.
  MoveFileExW(uninstaller->moved_to, path, 0);
  return FALSE;
}

void RemoveOurFile(Uninstaller *uninstaller, LPCWSTR path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES && IsAlreadyGone(GetLastError())) return;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(path, attributes & ~(DWORD)FILE_ATTRIBUTE_READONLY);  // a failure shows in the delete
  if (DeleteFileW(path)) return;
  DWORD error = GetLastError();
  if (IsAlreadyGone(error)) return;
  if (IsInUse(error) && ScheduleRemoval(uninstaller, path)) {
    ReportItem(&uninstaller->at_restart, path, NULL);
    return;
  }
  ReportFailure(uninstaller, path, NULL);
}

void RemoveWhenOurs(Uninstaller *uninstaller, LPCWSTR path, ProductFile verdict) {
  if (verdict == PRODUCT_FILE_OURS) RemoveOurFile(uninstaller, path);
  else if (verdict == PRODUCT_FILE_UNREADABLE) ReportFailure(uninstaller, path, NULL);
}
