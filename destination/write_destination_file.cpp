/// \file
/// WriteDestinationFile: one payload entry into the held destination, by the folder's real path
/// and only where that folder really lies; in a folder others may change, the file is made with
/// the protected list of its own.
#include "destination/destination_parts.h"

#include <sddl.h>

#include "common/path_text.h"
#include "common/text_copy.h"

static const WCHAR kFileSecurity[] = DESTINATION_OWNER L"D:P" DESTINATION_ACES(L"");

DWORD WriteDestinationFile(SetupState *state, DWORD row, BOOL with_time) {
  const PayloadEntry *entry = &state->entries[row];
  // A zero time means the entry carries none: the file keeps the time of writing.
  BOOL has_time = with_time && (entry->mtime.dwLowDateTime || entry->mtime.dwHighDateTime);
  const FILETIME *time = has_time ? &entry->mtime : NULL;

  // The file's name behind the real path of the folder: a junction above, re-pointed since,
  // leads nowhere else.
  WCHAR real[SETUP_PATH_UNITS];
  LPCWSTR name = state->install_dir + lstrlenW(state->install_dir);
  while (name > state->install_dir && !IsPathSeparator(name[-1])) --name;
  FilePlacement place = {real, NULL};
  if (!CopyText(real, SETUP_PATH_UNITS, state->judged.final_path) || !AppendText(real, SETUP_PATH_UNITS, L"\\") ||
      !AppendText(real, SETUP_PATH_UNITS, name))
    return WRITE_NOT_OPENED;
  // An administrators-only folder passes its list on. On a share the server keeps the lists,
  // and an administrator here may lack the rights to set them: the file keeps what it gives.
  if (!state->judged.trusted && !state->judged.remote &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(kFileSecurity, SDDL_REVISION_1, &place.security, NULL))
    return WRITE_NOT_OPENED;
  DWORD result = WriteComponentFile(&state->output, real, entry->offset, entry->size, time, &place);
  if (place.security) LocalFree(place.security);
  return result;
}
