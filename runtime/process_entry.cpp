/// \file
/// The process entry of the images whose code starts at WinMain (the installer, the pack's
/// programs): no C runtime start-up at all. It gathers WinMain's arguments from the system and
/// ends the process with WinMain's result.
#include <windows.h>

#include "runtime/process_entry.h"

// The command line without the program's own name, as WinMain receives it: a quoted name ends
// at its closing quote, an unquoted one at the first blank; the blanks after it are skipped.
static LPSTR SkipProgramName(LPSTR line) {
  if (*line == '"') {
    ++line;
    while (*line && *line != '"') ++line;
    if (*line == '"') ++line;
  } else {
    while (*line && *line != ' ' && *line != '\t') ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

PROCESS_ENTRY WinMainProcessEntry(void) {
  SeedStackGuard();
  STARTUPINFOW startup;
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
  int result = WinMain(GetModuleHandleW(NULL), NULL, SkipProgramName(GetCommandLineA()), show);
  ExitProcess((UINT)result);
}
