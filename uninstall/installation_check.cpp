/// \file
/// CheckInstallation: the uninstaller acts only on the installation it belongs to. A copy
/// started from elsewhere (Desktop, Downloads) would otherwise remove the registry entries and
/// links of the real installation and strand its programs. The recorded "AppPath" is only
/// compared with this program's own folder, never used as a place to remove things from.
#include "common/app_path.h"
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

static const WCHAR kElsewhere[] =
    L"This copy of the uninstaller is not in the folder where " PRODUCT_NAME " is installed, so nothing "
    L"was removed.\n\n" PRODUCT_NAME " is installed in:\n";
static const WCHAR kElsewhereEnd[] =
    L"\n\nTo remove it, use \"Uninstall a program\" in Control Panel, or run uninstall.exe in that folder.";
static const WCHAR kNotRecorded[] =
    L"No installation of " PRODUCT_NAME " is recorded on this computer, so this uninstaller cannot tell "
    L"which folder it may remove. Nothing was removed.";
static const WCHAR kOwnFolderUnknown[] =
    L"The uninstaller could not find out which folder it was started from, so nothing was removed.";

// The volume serial number and file index of a folder: what names it, however it is spelled.
static BOOL FolderIdentity(LPCWSTR folder, BY_HANDLE_FILE_INFORMATION *info) {
  // Backup semantics: the only way to open a folder itself; no access to its contents is asked.
  HANDLE handle = CreateFileW(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (handle == INVALID_HANDLE_VALUE) return FALSE;
  BOOL known = GetFileInformationByHandle(handle, info);
  CloseHandle(handle);
  return known && (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

static BOOL IsSameFolder(LPCWSTR first, LPCWSTR second) {
  BY_HANDLE_FILE_INFORMATION a, b;
  if (!FolderIdentity(first, &a) || !FolderIdentity(second, &b)) return FALSE;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

BOOL CheckInstallation(Uninstaller *uninstaller, HMODULE module) {
  if (!FindOwnLocation(uninstaller, module)) {
    MessageBoxW(NULL, kOwnFolderUnknown, UNINSTALL_CAPTION, MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  // Only text as the installer writes it: the folder this run compares itself with is never
  // taken from a value of another type.
  DWORD type = REG_NONE;
  if (!ReadAppPath(uninstaller->recorded, UNINSTALL_PATH_UNITS, &type) || type != REG_SZ) {
    MessageBoxW(NULL, kNotRecorded, UNINSTALL_CAPTION, MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  if (IsSameFolder(uninstaller->folder, uninstaller->recorded)) return TRUE;
  // The report's buffer is free still: the message is put together there.
  WCHAR *text = uninstaller->failed.text;
  if (!CopyText(text, UNINSTALL_REPORT_UNITS, kElsewhere) || !AppendText(text, UNINSTALL_REPORT_UNITS, uninstaller->recorded) ||
      !AppendText(text, UNINSTALL_REPORT_UNITS, kElsewhereEnd))
    CopyText(text, UNINSTALL_REPORT_UNITS, kNotRecorded);  // cannot happen: the pieces fit
  MessageBoxW(NULL, text, UNINSTALL_CAPTION, MB_OK | MB_ICONWARNING);
  text[0] = 0;
  return FALSE;
}
