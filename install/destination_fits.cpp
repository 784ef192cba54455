/// \file
/// DestinationFits: the destination folder must leave room for the longest file name the
/// installation appends to it, within the platform's MAX_PATH.
#include "install/install.h"

#include "common/app_path.h"

// Every folder accepted here is read back whole from "AppPath", terminator included, by the
// next run and by the uninstaller.
static_assert((MAX_PATH - INSTALL_LONGEST_FILE_NAME) * sizeof(WCHAR) <= APP_PATH_MAX_BYTES,
              "an accepted destination must fit the recorded folder's read");

BOOL DestinationFits(LPCWSTR folder) {
  return lstrlenW(folder) + INSTALL_LONGEST_FILE_NAME < MAX_PATH;
}
