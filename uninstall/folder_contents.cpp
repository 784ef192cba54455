/// \file
/// HoldsOnlyOurs: whether a folder, listed, holds nothing but what the uninstaller may leave
/// there (its own file and the files it moved aside), so that the folder may go at restart.
#include "common/path_text.h"
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

static BOOL IsMovedAside(LPCWSTR name) {
  static const WCHAR prefix[] = PACK_ASIDE_PREFIX;
  for (DWORD i = 0; i + 1 < sizeof prefix / sizeof prefix[0]; ++i)
    if ((name[i] | 0x20) != (prefix[i] | 0x20)) return FALSE;
  return TRUE;
}

BOOL HoldsOnlyOurs(LPCWSTR folder, LPCWSTR own_name, BOOL *listed) {
  WCHAR pattern[UNINSTALL_PATH_UNITS];
  *listed = FALSE;
  if (!JoinText(pattern, UNINSTALL_PATH_UNITS, folder, L"*", NULL)) return FALSE;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) {
    *listed = GetLastError() == ERROR_FILE_NOT_FOUND;
    return *listed;
  }
  BOOL only = TRUE;
  do {
    LPCWSTR name = found.cFileName;
    BOOL ours = IsDotEntry(name) || (own_name && lstrcmpiW(name, own_name) == 0) ||
                (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsMovedAside(name));
    if (!ours) only = FALSE;
  } while (only && FindNextFileW(find, &found));
  *listed = !only || GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(find);
  return only && *listed;
}
