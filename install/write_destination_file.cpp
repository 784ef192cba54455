/// \file
/// WriteDestinationFile: one payload entry into the held destination, with the protected list
/// of its own when the destination asks for it.
#include "install/install.h"

#include <sddl.h>

static const WCHAR kFileSecurity[] = DESTINATION_OWNER L"D:P" DESTINATION_ACES(L"");

DWORD WriteDestinationFile(SetupState *state, DWORD row, BOOL with_time) {
  const PayloadEntry *entry = &state->entries[row];
  // A zero time means the entry carries none: the file keeps the time of writing.
  BOOL has_time = with_time && (entry->mtime.dwLowDateTime || entry->mtime.dwHighDateTime);
  PSECURITY_DESCRIPTOR security = NULL;
  if (state->protect_files &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(kFileSecurity, SDDL_REVISION_1, &security, NULL))
    return WRITE_NOT_OPENED;
  DWORD result = WriteComponentFile(&state->output, state->install_dir, entry->offset, entry->size,
                                    has_time ? &entry->mtime : NULL, security);
  if (security) LocalFree(security);
  return result;
}
