/// \file
/// RemoveShortcuts: the programs' links in the common Start Menu's "Tevorlyn" folder, each only
/// when it starts a program in the installation folder, then the folder itself when nothing
/// else is left in it.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "uninstall/uninstall.h"

void RemoveShortcuts(Uninstaller *uninstaller) {
  WCHAR programs[UNINSTALL_PATH_UNITS];
  WCHAR menu[UNINSTALL_PATH_UNITS];
  // The shell writes at most MAX_PATH units here.
  if (SHGetFolderPathW(NULL, CSIDL_COMMON_PROGRAMS, NULL, SHGFP_TYPE_CURRENT, programs) != S_OK ||
      !JoinText(menu, UNINSTALL_PATH_UNITS, programs, L"\\" PRODUCT_FOLDER_NAME L"\\", NULL)) {
    ReportFailure(uninstaller, L"Start Menu folder " PRODUCT_FOLDER_NAME, NULL);
    return;
  }
  // Without COM no link can be read: each one there stays and is listed.
  BOOL com = SUCCEEDED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED));
  for (LPCWSTR name : PACK_PROGRAM_NAMES) {
    LPWSTR path = uninstaller->path;
    if (!JoinText(path, UNINSTALL_PATH_UNITS, menu, name, PACK_LINK_EXTENSION)) {
      ReportFailure(uninstaller, menu, name);
      continue;
    }
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && IsAlreadyGone(GetLastError())) continue;
    RemoveWhenOurs(uninstaller, path, com ? ReadLinkOwner(uninstaller, path) : PRODUCT_FILE_UNREADABLE);
  }
  if (com) CoUninitialize();
  // Links a person put there keep the folder; a link of ours that stayed is reported above.
  if (RemoveDirectoryW(menu)) return;
  DWORD error = GetLastError();
  if (IsAlreadyGone(error)) return;
  if (error != ERROR_DIR_NOT_EMPTY) {
    ReportFailure(uninstaller, menu, NULL);
    return;
  }
  // Links in use that go at restart: the folder follows them then.
  BOOL listed = FALSE;
  if (!HoldsOnlyOurs(menu, NULL, &listed)) return;
  menu[lstrlenW(menu) - 1] = 0;
  if (!MoveFileExW(menu, NULL, MOVEFILE_DELAY_UNTIL_REBOOT)) ReportFailure(uninstaller, menu, NULL);
}
