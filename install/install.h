/// \file
/// The installation: the nine timer-driven steps, folder creation, shortcuts and the registry
/// entries they write.
#pragma once
#include <windows.h>

#include "common/pack_programs.h"
#include "state/setup_state.h"

const DWORD INSTALL_VALUE_UNITS = 308;  // a full file path plus quotes and arguments

// The two registry value strings of one step, each with its byte count (terminator included).
struct InstallValues {
  WCHAR icon_value[INSTALL_VALUE_UNITS];     // path followed by ",0"
  DWORD icon_bytes;
  WCHAR command_value[INSTALL_VALUE_UNITS];  // quoted path, for components followed by "%1" quoted
  DWORD command_bytes;
};

// The longest file name appended to the destination folder.
const int INSTALL_LONGEST_FILE_NAME = PackLongestFileName();

void RunInstallStep(DWORD step);

// "Software" and each name up to the first null one behind a backslash, in the state's scratch
// area; null when they do not fit there (256 units, terminator included).
LPWSTR BuildRegistryPath(SetupState *state, LPCWSTR name1, LPCWSTR name2, LPCWSTR name3, LPCWSTR name4,
                         LPCWSTR name5, LPCWSTR name6);

// Every missing folder along a path (the Start Menu folder's), inheriting its parent's list.
BOOL CreateDirectoryChain(LPCWSTR path);
// Whether an existing uninstall.exe at `path` may be replaced: there is none, or its version
// resource names this product.
BOOL MayReplaceUninstaller(LPCWSTR path);
HRESULT CreateShortcut(LPCWSTR target, LPCWSTR link_path);

// TRUE when the key could be created or opened and the value set.
BOOL WriteRegistryValue(LPCWSTR key_path, LPCWSTR value_name, DWORD type, const void *data, DWORD bytes);
void WriteComponentRegistration(SetupState *state, DWORD component, const InstallValues *values);
// The two writes of the last step whose results count: FALSE when a value could not be written.
BOOL WriteAppPath(SetupState *state);
BOOL WriteUninstallEntry(SetupState *state, const InstallValues *values);

// Whether a destination folder (with its trailing backslash) can be recorded in "AppPath" and
// read back whole.
BOOL DestinationFits(LPCWSTR folder);
