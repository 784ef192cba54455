/// \file
/// RemoveShortcuts: the programs' links in the common Start Menu's "Tevorlyn" folder, then the
/// folder itself when nothing else is left in it.
#include <windows.h>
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
  for (LPCWSTR name : PACK_PROGRAM_NAMES) {
    if (!JoinText(uninstaller->path, UNINSTALL_PATH_UNITS, menu, name, PACK_LINK_EXTENSION)) {
      ReportFailure(uninstaller, menu, name);
      continue;
    }
    RemoveOurFile(uninstaller, uninstaller->path);
  }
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
