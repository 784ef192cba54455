/// \file
/// RunUninstaller: the DLL search restriction, the Administrators check, the installation
/// check, the one question, the removal in its order (programs, links, registry, the
/// uninstaller itself, the record of the installation, the folder) and the report.
#include "uninstall/uninstall.h"

static const WCHAR kNoSafeStart[] =
    L"" PRODUCT_NAME " cannot be removed on this version of Windows until its security updates are "
    L"installed: the uninstaller cannot keep Windows from loading program libraries from unsafe places. "
    L"Install the updates from Windows Update and try again. Nothing was removed.";
static const WCHAR kAdminText[] = L"You must be logged in as an administrator to remove this software.";
static const WCHAR kQuestion[] = L"Remove " PRODUCT_NAME " and all of its components?";

int RunUninstaller(HINSTANCE instance) {
  // First of all: a library planted beside a copy of this program must never be loaded.
  if (!SearchSystem32Only()) {
    MessageBoxW(NULL, kNoSafeStart, UNINSTALL_CAPTION, MB_OK | MB_ICONERROR);
    return 0;
  }
  if (!IsUserAdmin()) {
    MessageBoxW(NULL, kAdminText, UNINSTALL_CAPTION, MB_OK | MB_ICONWARNING);
    return 0;
  }
  // Large (the report holds whole paths): kept off the stack.
  static Uninstaller uninstaller;
  ZeroMemory(&uninstaller, sizeof uninstaller);
  if (!CheckInstallation(&uninstaller, (HMODULE)instance)) return 0;
  // Anything but Yes, a box that could not be shown included, changes nothing.
  if (MessageBoxW(NULL, kQuestion, UNINSTALL_CAPTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;

  RemoveProgramFiles(&uninstaller);
  RemoveShortcuts(&uninstaller);
  const DWORD record = UNINSTALL_RECORD_START;
  RemoveRegistryEntries(&uninstaller, 0, record);
  // While anything of ours stays, so do the uninstaller and the record that leads to it, so
  // that the person can try again.
  uninstaller.kept_record = uninstaller.failed.items != 0 || !MoveSelfAside(&uninstaller);
  if (!uninstaller.kept_record) {
    // The record goes entry by entry and stops at the first that stays. Only once all of it is
    // gone is the uninstaller, moved aside, handed to the restart; otherwise it comes back under
    // its own name, so that what is left of the record leads to a program that exists. While
    // the uninstall entry (the record's first) stays, the closing note says both were kept;
    // after it went, the uninstaller is listed with what stays.
    DWORD at = record;
    while (at < UNINSTALL_REGISTRY_ENTRY_COUNT && RemoveRegistryEntries(&uninstaller, at, at + 1)) ++at;
    if (at == UNINSTALL_REGISTRY_ENTRY_COUNT) {
      if (ScheduleSelfRemoval(&uninstaller)) ScheduleFolderRemoval(&uninstaller);
    } else {
      uninstaller.kept_record = at == record;
      if (RestoreSelf(&uninstaller) && !uninstaller.kept_record) ReportFailure(&uninstaller, uninstaller.program, NULL);
    }
  }
  ShowOutcome(&uninstaller);
  return 0;
}
