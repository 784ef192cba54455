/// \file
/// PrepareSetup: the payload first, then the destination and Start Menu folders, preset from
/// the folder an earlier installation recorded when it still exists.

#include <windows.h>
#include <shlobj.h>

#include "app/app.h"
#include "common/app_path.h"
#include "common/path_text.h"
#include "common/product.h"
#include "common/text_copy.h"

static BOOL IsExistingFolder(LPCWSTR path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The Program Files folder plus our folder name; the picker starts at Program Files itself.
static BOOL PresetDefaultDestination(SetupState *state) {
  if (SHGetFolderPathW(NULL, CSIDL_PROGRAM_FILES, NULL, SHGFP_TYPE_CURRENT, state->install_dir) != S_OK)
    return FALSE;
  AppendSlash(state->install_dir);
  return CopyText(state->browse_path, SETUP_PATH_UNITS, state->install_dir) &&
         AppendText(state->install_dir, SETUP_PATH_UNITS, PRODUCT_FOLDER_NAME);
}

BOOL PrepareSetup(void) {
  SetupState *state = g_setup;
  if (LoadPayload(state) != LOAD_OK) return FALSE;

  // Whatever the value's type, its bytes are taken as the folder's text. A stored value that is
  // not absolute is ignored like a missing one: it would name a folder that depends on where
  // the installer happens to be started from.
  if (ReadAppPath(state->install_dir, SETUP_PATH_UNITS, NULL) && IsAbsolutePath(state->install_dir) &&
      IsExistingFolder(state->install_dir) &&
      CopyText(state->browse_path, SETUP_PATH_UNITS, state->install_dir)) {
    // browse_path holds the folder exactly as stored.
  } else if (!PresetDefaultDestination(state)) {
    return FALSE;
  }
  AppendSlash(state->install_dir);

  if (SHGetFolderPathW(NULL, CSIDL_COMMON_PROGRAMS, NULL, SHGFP_TYPE_CURRENT, state->shortcut_dir) != S_OK)
    return FALSE;
  AppendSlash(state->shortcut_dir);
  if (!AppendText(state->shortcut_dir, SETUP_PATH_UNITS, PRODUCT_FOLDER_NAME)) return FALSE;
  AppendSlash(state->shortcut_dir);
  return TRUE;
}
