/// \file
/// RemoveProgramFiles: the eight programs in the uninstaller's own folder, each only when its
/// version resource names this product: a program of the same name that another product put
/// there (the person did not choose ours) stays. A program that is not there (not chosen at
/// installation, or removed since) is no failure.
#include "uninstall/uninstall.h"

void RemoveProgramFiles(Uninstaller *uninstaller) {
  for (LPCWSTR name : PACK_PROGRAM_NAMES) {
    LPWSTR path = uninstaller->path;
    if (!JoinText(path, UNINSTALL_PATH_UNITS, uninstaller->folder, name, PACK_FILE_EXTENSION)) {
      ReportFailure(uninstaller, uninstaller->folder, name);
      continue;
    }
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && IsAlreadyGone(GetLastError())) continue;
    RemoveWhenOurs(uninstaller, path, ReadProductFile(path));
  }
}
