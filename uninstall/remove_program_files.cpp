/// \file
/// RemoveProgramFiles: the eight programs in the uninstaller's own folder. A program that is
/// not there (not chosen at installation, or removed since) is no failure.
#include "uninstall/uninstall.h"

void RemoveProgramFiles(Uninstaller *uninstaller) {
  for (LPCWSTR name : PACK_PROGRAM_NAMES) {
    if (!JoinText(uninstaller->path, UNINSTALL_PATH_UNITS, uninstaller->folder, name, PACK_FILE_EXTENSION)) {
      ReportFailure(uninstaller, uninstaller->folder, name);
      continue;
    }
    RemoveOurFile(uninstaller, uninstaller->path);
  }
}
