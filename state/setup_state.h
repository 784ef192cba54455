/// \file
/// SetupState: the one record of all run-time state, reached through one process-wide pointer.
#pragma once
#include <windows.h>

#include "common/pack_programs.h"
#include "payload/payload.h"

const DWORD PAGE_LICENSE = 0;
const DWORD PAGE_COMPONENTS = 1;
const DWORD PAGE_DESTINATION = 2;
const DWORD PAGE_PROGRESS = 3;
const DWORD PAGE_COUNT = 4;

const DWORD RUN_IDLE = 0;
const DWORD RUN_INSTALLING = 1;
const DWORD RUN_FINISHED = 2;
const DWORD RUN_CLOSING = 3;

const DWORD SETUP_PATH_UNITS = 300;     // UTF-16 units of each folder path
const DWORD SETUP_SCRATCH_BYTES = 512;
const DWORD COMPONENT_COUNT = PACK_PROGRAM_COUNT;  // components 0..7; index 8 is the uninstaller
const DWORD COMPONENT_NAME_COUNT = COMPONENT_COUNT + 1;
static_assert(PAYLOAD_ENTRY_COUNT == COMPONENT_NAME_COUNT + 1, "payload rows: the licence, then a row per name");

// Shared working storage: a registry key path (UTF-16), the licence copy or the space texts
// (8-bit). Each use overwrites the previous one.
union SetupScratch {
  BYTE bytes[SETUP_SCRATCH_BYTES];
  char ansi[SETUP_SCRATCH_BYTES];
  WCHAR wide[SETUP_SCRATCH_BYTES / sizeof(WCHAR)];
};

// What was found when the destination was judged, before anything was written: whether only
// administrators (and the installing user) can change it, and where it really lies, so that the
// folder held for the writes can be confirmed to be the one judged.
struct JudgedDestination {
  DWORD judged;       // non-zero once judged
  DWORD trusted;      // administrators-only
  DWORD existed;      // the folder was there: its identity follows
  DWORD made;         // else: the installer has made it since, and holds it
  DWORD remote;       // not on a local drive: another machine keeps its files' lists
  DWORD elsewhere;    // the real path is not the path given (a link, a mount point, a subst drive)
  DWORD refused;      // the destination as given is a junction or symbolic link: nothing is
                      // written through it, wherever it leads
  DWORD volume_serial;
  DWORD index_high;
  DWORD index_low;
  WCHAR final_path[SETUP_PATH_UNITS];  // the real path, without "\\?\" or a trailing separator
};

struct SetupState {
  HINSTANCE instance;
  HWND main_window;
  HWND pages[PAGE_COUNT];
  HWND details_list;
  HICON app_icon;
  const BYTE *payload_data;
  DWORD payload_size;
  DWORD current_page;
  DWORD run_state;
  DWORD error_count;
  DWORD required_bytes;
  DWORD pending_step;
  WCHAR install_dir[SETUP_PATH_UNITS];
  WCHAR shortcut_dir[SETUP_PATH_UNITS];
  WCHAR browse_path[SETUP_PATH_UNITS];
  HANDLE destination;   // the destination folder opened as itself, held from the first write
                        // until the last step has run; null before and after
  JudgedDestination judged;
  PayloadEntry entries[PAYLOAD_ENTRY_COUNT];
  OutputBuffer output;
  SetupScratch scratch;
  LPCWSTR component_names[COMPONENT_NAME_COUNT];
};

// The process-wide state pointer: set once by WinMain, never changed.
extern SetupState *g_setup;

SetupState *InitSetupState(SetupState *state);
DWORD LoadPayload(SetupState *state);
