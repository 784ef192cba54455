/// \file
/// Process entry of uninstall.exe: no C runtime start-up, so nothing of the toolchain's (no
/// crypto provider, no library loaded by name) runs before RunUninstaller has restricted the
/// DLL search. It seeds the stack guard and ends the process with RunUninstaller's result.
#include "runtime/process_entry.h"
#include "uninstall/uninstall.h"

PROCESS_ENTRY UninstallProcessEntry(void) {
  SeedStackGuard();
  // The module handle is all the uninstaller takes: it reads no command line and shows no
  // window of its own, only message boxes.
  ExitProcess((UINT)RunUninstaller(GetModuleHandleW(NULL)));
}
