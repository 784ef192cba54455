/// \file
/// ScheduleSelfRemoval: a running program cannot delete its own file, so the uninstaller moves
/// itself aside to a name of its own and hands that name to the system for removal at the next
/// restart. Scheduled under "uninstall.exe", the removal would take the uninstaller of an
/// installation made again before the restart. RestoreSelf puts it back when the record of the
/// installation could not go after all. ScheduleFolderRemoval: the folder goes too when
/// nothing but our leftovers is in it now (and the system removes it only if it is empty then),
/// and never when it is a drive's or a share's root.
#include "common/text_copy.h"
#include "uninstall/uninstall.h"

static const WCHAR kNotScheduled[] = L" (its removal at restart could not be scheduled)";

BOOL ScheduleSelfRemoval(Uninstaller *uninstaller) {
  if (!MoveAside(uninstaller, uninstaller->folder, uninstaller->program)) {
    ReportFailure(uninstaller, uninstaller->program, kNotScheduled);
    return FALSE;
  }
  if (MoveFileExW(uninstaller->moved_to, NULL, MOVEFILE_DELAY_UNTIL_REBOOT)) return TRUE;
  // Back under its own name, where the uninstall entry finds it for another try.
  MoveFileExW(uninstaller->moved_to, uninstaller->program, 0);
  ReportFailure(uninstaller, uninstaller->program, kNotScheduled);
  return FALSE;
}

void RestoreSelf(Uninstaller *uninstaller) { MoveFileExW(uninstaller->moved_to, uninstaller->program, 0); }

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
