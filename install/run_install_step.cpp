/// \file
/// RunInstallStep: one of the nine steps, run on a tick of timer 1. Steps 0..7 install one
/// component each; step 8 records the folder, writes the uninstaller and its uninstall entry,
/// and shows the result. Paths are built in place behind the folders and cut back afterwards.
#include <windows.h>
#include <commctrl.h>

#include "common/pack_programs.h"
#include "destination/destination.h"
#include "install/install.h"
#include "resources/resource_ids.h"
#include "state/install_steps.h"
#include "common/text_copy.h"

static const WCHAR kWriteFailed[] = L"ERROR: Write failed.";
static const WCHAR kMachineRoot[] = L"HKEY_LOCAL_MACHINE\\";

static void AddDetail(SetupState *state, LPCWSTR line) {
  SendMessageW(state->details_list, LB_ADDSTRING, 0, (LPARAM)line);
}

static void CountFailure(SetupState *state) {
  AddDetail(state, kWriteFailed);
  ++state->error_count;
}

// A registry write of the last step failed: the key's full path, then the failure under it.
static void CountKeyFailure(SetupState *state, LPCWSTR key_path) {
  WCHAR line[SETUP_PATH_UNITS];
  if (!CopyText(line, SETUP_PATH_UNITS, kMachineRoot) || !AppendText(line, SETUP_PATH_UNITS, key_path))
    CopyText(line, SETUP_PATH_UNITS, key_path);  // key paths are far shorter; keep the key's own
  AddDetail(state, line);
  CountFailure(state);
}

// Appends a file name and its extension to a folder path held in the state.
static BOOL AppendFileName(LPWSTR folder, LPCWSTR name, LPCWSTR extension) {
  return AppendText(folder, SETUP_PATH_UNITS, name) && AppendText(folder, SETUP_PATH_UNITS, extension);
}

// icon_value: path and ",0"; command_value: the quoted path, and for a component the quoted
// "%1" behind a blank. FALSE when the path leaves no room for them.
static BOOL BuildValues(InstallValues *values, LPCWSTR path, BOOL with_argument) {
  DWORD length = (DWORD)lstrlenW(path);
  if (!CopyText(values->icon_value, INSTALL_VALUE_UNITS, path) ||
      !AppendText(values->icon_value, INSTALL_VALUE_UNITS, L",0") ||
      !CopyText(values->command_value, INSTALL_VALUE_UNITS, L"\"") ||
      !AppendText(values->command_value, INSTALL_VALUE_UNITS, path) ||
      !AppendText(values->command_value, INSTALL_VALUE_UNITS, with_argument ? L"\" \"%1\"" : L"\""))
    return FALSE;
  values->icon_bytes = (length + 3) * sizeof(WCHAR);
  values->command_bytes = (length + (with_argument ? 8 : 3)) * sizeof(WCHAR);
  return TRUE;
}

static BOOL IsTicked(SetupState *state, int control) {
  return IsDlgButtonChecked(state->pages[PAGE_COMPONENTS], control) == BST_CHECKED;
}

static void InstallShortcut(SetupState *state, LPCWSTR name) {
  CreateDirectoryChain(state->shortcut_dir);
  BOOL named = AppendFileName(state->shortcut_dir, name, PACK_LINK_EXTENSION);
  AddDetail(state, state->shortcut_dir);
  if (!named || CreateShortcut(state->install_dir, state->shortcut_dir) != S_OK) CountFailure(state);
}

static void InstallComponent(SetupState *state, DWORD component, InstallValues *values) {
  if (!IsTicked(state, IDC_COMPONENT_FIRST + component)) return;
  LPCWSTR name = state->component_names[component];
  SetDlgItemTextW(state->pages[PAGE_PROGRESS], IDC_STATUS, name);
  // A destination that cannot be held fails each write, as a folder that cannot be made does.
  BOOL held = HoldDestination(state);
  BOOL named = AppendFileName(state->install_dir, name, PACK_FILE_EXTENSION);
  AddDetail(state, state->install_dir);
  // A folder too long for the name: nothing is written. A failed write gets no shortcut and no
  // registration: the file is not there.
  if (!held || !named || WriteDestinationFile(state, component + 1, TRUE) != WRITE_OK) {
    CountFailure(state);
    return;
  }
  if (IsTicked(state, IDC_SHORTCUTS)) InstallShortcut(state, name);
  if (BuildValues(values, state->install_dir, TRUE)) WriteComponentRegistration(state, component, values);
}

// AppPath and the uninstall entry are checked: without them the next run and the uninstaller
// cannot find the installation, so a value that cannot be written counts as a failure.
static void FinishInstallation(SetupState *state, InstallValues *values) {
  if (state->required_bytes != 0) {
    // Whatever the earlier steps achieved.
    if (!WriteAppPath(state)) CountKeyFailure(state, PRODUCT_KEY_PATH);
    BOOL held = HoldDestination(state);
    int folder_length = lstrlenW(state->install_dir);
    BOOL named = AppendFileName(state->install_dir, state->component_names[SETUP_LAST_STEP], PACK_FILE_EXTENSION);
    if (named) state->install_dir[folder_length] = L'u';  // uninstall.exe
    AddDetail(state, state->install_dir);
    // Another program's uninstaller of the same name stays: its uninstall entry needs it.
    if (!held || !named || !MayReplaceUninstaller(state->install_dir) ||
        WriteDestinationFile(state, PAYLOAD_ENTRY_COUNT - 1, FALSE) != WRITE_OK) {
      CountFailure(state);
    } else if (!BuildValues(values, state->install_dir, FALSE) || !WriteUninstallEntry(state, values)) {
      CountKeyFailure(state, PRODUCT_UNINSTALL_KEY_PATH);
    }
  }
  SetDlgItemTextA(state->pages[PAGE_PROGRESS], IDC_STATUS,
                  state->error_count ? "Installation failed." : "Installation completed successfully.");
  state->run_state = RUN_FINISHED;
}

void RunInstallStep(DWORD step) {
  SetupState *state = g_setup;
  InstallValues values;
  ZeroMemory(&values, sizeof values);
  int install_length = lstrlenW(state->install_dir);
  int shortcut_length = lstrlenW(state->shortcut_dir);
  state->pending_step = 0;  // no tick runs a step until this one has armed the next

  if (step < SETUP_LAST_STEP) {
    InstallComponent(state, step, &values);
    PostMessageW(state->main_window, WM_ARM_STEP, step + 1, 0);  // ticked or not, failed or not
  } else {
    FinishInstallation(state, &values);
    ReleaseDestination(state);
  }

  // Every branch ends with the bare folders again.
  state->install_dir[install_length] = 0;
  state->shortcut_dir[shortcut_length] = 0;
  SendMessageW(GetDlgItem(state->pages[PAGE_PROGRESS], IDC_PROGRESS_BAR), PBM_SETPOS, (step * 100 + 100) / SETUP_STEP_COUNT, 0);
}
