/// \file
/// first_window: a 64-bit Windows console program that starts other Windows programs one at a
/// time and measures, for each, the time from just before CreateProcessW until the program has
/// a visible top-level window; then it ends the program and waits for it to be gone.
///
///   first_window.exe ROUNDS WARMUP LABEL=PROGRAM [LABEL=PROGRAM...]
///
/// Each round starts every program once, interleaved, the order rotating by one from round to
/// round so no program always follows the same one. The first WARMUP rounds are run but not
/// printed. Prints one line per measured start, "LABEL MILLISECONDS", and exits 1 on the first
/// program that does not show a window within 60 seconds.
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

struct Program {
  const wchar_t *label;
  wchar_t *command;
};

struct Search {
  DWORD process_id;
  HWND found;
};

static BOOL CALLBACK FindVisible(HWND window, LPARAM lparam) {
  Search *search = (Search *)lparam;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process_id || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// Milliseconds from start-up to a visible window, or a negative number on failure.
static double TimeFirstWindow(wchar_t *command) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fwprintf(stderr, L"cannot start %ls: error %lu\n", command, GetLastError());
    return -1;
  }
  Search search = {process.dwProcessId, NULL};
  double ms = -1;
  for (;;) {
    EnumWindows(FindVisible, (LPARAM)&search);
    QueryPerformanceCounter(&now);
    double elapsed = (double)(now.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
    if (search.found) {
      ms = elapsed;
      break;
    }
    if (elapsed > 60000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
      fwprintf(stderr, L"%ls showed no window\n", command);
      break;
    }
    Sleep(1);
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ms;
}

int wmain(int argc, wchar_t **argv) {
  if (argc < 4) {
    fwprintf(stderr, L"usage: first_window ROUNDS WARMUP LABEL=PROGRAM...\n");
    return 2;
  }
  int rounds = _wtoi(argv[1]);
  int warmup = _wtoi(argv[2]);
  Program programs[16];
  int count = 0;
  for (int i = 3; i < argc && count < 16; ++i) {
    wchar_t *split = wcschr(argv[i], L'=');
    if (!split) return 2;
    *split = 0;
    programs[count].label = argv[i];
    programs[count].command = split + 1;
    ++count;
  }
  for (int round = 0; round < warmup + rounds; ++round) {
    for (int k = 0; k < count; ++k) {
      const Program &p = programs[(k + round) % count];
      double ms = TimeFirstWindow(p.command);
      if (ms < 0) return 1;
      if (round >= warmup) wprintf(L"%ls %.1f\n", p.label, ms);
      fflush(stdout);
    }
  }
  return 0;
}
