/// \file
/// The uninstaller's own file. A running program cannot delete itself, so it moves itself aside
/// to a name of its own (MoveSelfAside) and, once the record of the installation is gone, hands
/// that name to the system for removal at the next restart (ScheduleSelfRemoval). Scheduled
/// under "uninstall.exe", the removal would take the uninstaller of an installation made again
/// before the restart; scheduled before the record went, it would take whatever comes to hold
/// the name aside after the uninstaller has been moved back. RestoreSelf puts it back when the
/// record stays. ScheduleFolderRemoval: the folder goes too when nothing but our leftovers is
/// in it now (and the system removes it only if it is empty then), and never when it is a
/// drive's or a share's root.
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

static const WCHAR kNotScheduled[] = L" (its removal at restart could not be scheduled)";
static const WCHAR kNotMovedBack[] = L" (the uninstaller: it could not be moved back to its own name)";

BOOL MoveSelfAside(Uninstaller *uninstaller) {
  if (MoveAside(uninstaller, uninstaller->folder, uninstaller->program)) return TRUE;
  ReportFailure(uninstaller, uninstaller->program, kNotScheduled);
  return FALSE;
}

BOOL RestoreSelf(Uninstaller *uninstaller) {
  if (MoveFileExW(uninstaller->moved_to, uninstaller->program, 0)) return TRUE;
  ReportFailure(uninstaller, uninstaller->moved_to, kNotMovedBack);
  return FALSE;
}

BOOL ScheduleSelfRemoval(Uninstaller *uninstaller) {
  if (MoveFileExW(uninstaller->moved_to, NULL, MOVEFILE_DELAY_UNTIL_REBOOT)) return TRUE;
  // Back under its own name, where it is reported.
  if (RestoreSelf(uninstaller)) ReportFailure(uninstaller, uninstaller->program, kNotScheduled);
  return FALSE;
}

void ScheduleFolderRemoval(Uninstaller *uninstaller) {
  if (IsVolumeRoot(uninstaller->folder)) return;
  BOOL listed = FALSE;
  BOOL only_ours = HoldsOnlyOurs(uninstaller->folder, NULL, &listed);
  // The folder as a folder name: without its trailing backslash.
  if (!CopyText(uninstaller->path, UNINSTALL_PATH_UNITS, uninstaller->folder)) return;
  uninstaller->path[lstrlenW(uninstaller->path) - 1] = 0;
  if (!listed || (only_ours && !MoveFileExW(uninstaller->path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT)))
    ReportFailure(uninstaller, uninstaller->path, kNotScheduled);
}
