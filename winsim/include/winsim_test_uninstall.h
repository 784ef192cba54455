/// \file
/// Test control of the calls the uninstaller adds to winsim: the module path and the
/// operations scheduled for the next restart. Included via winsim_test.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winsim {

// What GetModuleFileNameW answers for the running program. Reset() makes it
// "C:\\winsim\\program.exe".
void SetModulePath(const std::string &path);

// One MoveFileExW(..., MOVEFILE_DELAY_UNTIL_REBOOT): the paths as given (UTF-8); `to` is
// empty for a removal. In the order of the calls; Reset() clears them. Each is also appended to
// the REG_MULTI_SZ value PendingFileRenameOperations under
// HKLM\System\CurrentControlSet\Control\Session Manager, as the platform records them there
// ("\??\" before each path, an empty string for a removal's target). Restart() runs them.
// The administrator requirement of the flag is not modelled: inject ERROR_ACCESS_DENIED with
// FailPath("MoveFileExW", path, ...) to see a refusal.
struct PendingRename {
  std::string from;
  std::string to;
};
std::vector<PendingRename> PendingRenames();

// The next restart: the scheduled moves and removals are carried out in their order (a removal
// of a folder only when it is empty then) and the list is cleared, in the registry too. Open
// handles are not closed: a test closes what it holds first.
void Restart();

// Find handles from FindFirstFileW not yet given back with FindClose.
size_t OpenFindCount();

// Makes an existing folder a mount point: GetVolumePathNameW then answers it as the root of a
// volume for every path inside it. (The folder's contents stay where they are: only the answer
// of GetVolumePathNameW is modelled.)
void AddMountPoint(const std::string &folder);
// The GUID name of a drive's volume, "\\?\Volume{...}\", which GetVolumePathNameW knows as
// that volume's root. Other device paths ("\\?\GLOBALROOT\...", "\\.\PIPE\...") are not
// placed on a volume: the call fails with ERROR_INVALID_NAME.
std::string VolumeGuidPath(char letter);

}  // namespace winsim
