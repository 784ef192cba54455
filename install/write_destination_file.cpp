/// \file
/// WriteDestinationFile: one payload entry into the held destination; in a folder others may
/// change, with the protected list of its own and only where the folder judged really lies.
#include "install/install.h"

#include <sddl.h>

#include "common/path_text.h"
#include "common/text_copy.h"

static const WCHAR kFileSecurity[] = DESTINATION_OWNER L"D:P" DESTINATION_ACES(L"");

DWORD WriteDestinationFile(SetupState *state, DWORD row, BOOL with_time) {
  const PayloadEntry *entry = &state->entries[row];
  // A zero time means the entry carries none: the file keeps the time of writing.
  BOOL has_time = with_time && (entry->mtime.dwLowDateTime || entry->mtime.dwHighDateTime);
  const FILETIME *time = has_time ? &entry->mtime : NULL;
  if (!state->protect_files)
    return WriteComponentFile(&state->output, state->install_dir, entry->offset, entry->size, time, NULL);

  // The file's name behind the real path of the folder.
  WCHAR real[SETUP_PATH_UNITS];
  LPCWSTR name = state->install_dir + lstrlenW(state->install_dir);
  while (name > state->install_dir && !IsPathSeparator(name[-1])) --name;
  ProtectedFile protect = {real, NULL};
  if (!CopyText(real, SETUP_PATH_UNITS, state->judged.final_path) || !AppendText(real, SETUP_PATH_UNITS, L"\\") ||
      !AppendText(real, SETUP_PATH_UNITS, name))
    return WRITE_NOT_OPENED;
  // On a share the server keeps the lists, and an administrator here may lack the rights to
  // change them: the file is checked all the same, and keeps what the share gives it.
  if (!state->judged.remote &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(kFileSecurity, SDDL_REVISION_1, &protect.security, NULL))
    return WRITE_NOT_OPENED;
  // Opened by its real path: a junction above, re-pointed since, leads nowhere else.
  DWORD result = WriteComponentFile(&state->output, real, entry->offset, entry->size, time, &protect);
  if (protect.security) LocalFree(protect.security);
  return result;
}
