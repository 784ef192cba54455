/// \file
/// ReadLinkOwner: a Start Menu link is ours only when the program it starts lies in the
/// installation folder. The link is read through the shell's link object and its target taken
/// as stored, never resolved.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "common/path_text.h"
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

// Whether `folder` (ending in a separator) is the installation folder as this run or its record
// spells it; either spelling names the same folder (CheckInstallation compared them).
static BOOL IsInstallationFolder(const Uninstaller *uninstaller, LPWSTR folder) {
  if (!lstrcmpiW(folder, uninstaller->folder)) return TRUE;
  int length = lstrlenW(uninstaller->recorded);
  if (!length) return FALSE;
  if (IsPathSeparator(uninstaller->recorded[length - 1])) return !lstrcmpiW(folder, uninstaller->recorded);
  // A record without its trailing backslash: compared without the folder's.
  int cut = lstrlenW(folder) - 1;
  WCHAR separator = folder[cut];
  folder[cut] = 0;
  BOOL same = !lstrcmpiW(folder, uninstaller->recorded);
  folder[cut] = separator;
  return same;
}

// A file directly in the installation folder: its name is no "." or "..", so the path cannot
// lead out of the folder.
static BOOL LiesInInstallation(const Uninstaller *uninstaller, LPCWSTR target) {
  WCHAR folder[UNINSTALL_PATH_UNITS];
  if (!CopyText(folder, UNINSTALL_PATH_UNITS, target)) return FALSE;
  int cut = CutToFolder(folder);
  return cut && target[cut] && !IsDotEntry(target + cut) && IsInstallationFolder(uninstaller, folder);
}

ProductFile ReadLinkOwner(const Uninstaller *uninstaller, LPCWSTR path) {
  IShellLinkW *link = NULL;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link)))
    return PRODUCT_FILE_UNREADABLE;
  ProductFile verdict = PRODUCT_FILE_UNREADABLE;
  IPersistFile *file = NULL;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void **)&file))) {
    WCHAR target[UNINSTALL_PATH_UNITS];
    target[0] = 0;
    if (SUCCEEDED(file->Load(path, STGM_READ))) {
      HRESULT got = link->GetPath(target, UNINSTALL_PATH_UNITS, NULL, SLGP_RAWPATH);
      // S_FALSE: a link without a file to start is none of ours.
      if (got == S_FALSE || (got == S_OK && !LiesInInstallation(uninstaller, target))) verdict = PRODUCT_FILE_NOT_OURS;
      else if (got == S_OK) verdict = PRODUCT_FILE_OURS;
    }
    file->Release();
  }
  link->Release();
  return verdict;
}
