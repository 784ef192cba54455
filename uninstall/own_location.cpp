/// \file
/// FindOwnLocation: this program's path and its folder, which is the installation folder.
#include "common/path_text.h"
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

BOOL FindOwnLocation(Uninstaller *uninstaller, HMODULE module) {
  DWORD length = GetModuleFileNameW(module, uninstaller->program, UNINSTALL_PATH_UNITS);
  // A result of the buffer's size means the path was cut short.
  if (length == 0 || length >= UNINSTALL_PATH_UNITS) return FALSE;
  if (!CopyText(uninstaller->folder, UNINSTALL_PATH_UNITS, uninstaller->program)) return FALSE;
  return CutToFolder(uninstaller->folder) > 0;
}
