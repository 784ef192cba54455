/// \file
/// DestinationFits: the destination folder must be short enough to be recorded in "AppPath" and
/// read back whole, by the next run and by the uninstaller.
#include "install/install.h"

#include "common/app_path.h"

// Every file the installation writes then lies below MAX_PATH too. A name the uninstaller moves
// a file in use aside to may not: it then keeps that file and the record, and says so.
static_assert(APP_PATH_MAX_CHARACTERS + INSTALL_LONGEST_FILE_NAME < MAX_PATH,
              "every file of an accepted destination must lie below MAX_PATH");

BOOL DestinationFits(LPCWSTR folder) { return lstrlenW(folder) <= APP_PATH_MAX_CHARACTERS; }
