/// \file
/// WriteComponentFile: one payload entry to one file, in a single write straight from the
/// decoded block, then only the last-write time stamped; with a security descriptor, the file
/// gets its owner and access list first.
#include "payload/payload.h"

DWORD WriteComponentFile(const OutputBuffer *buffer, LPCWSTR path, DWORD offset, DWORD size,
                         const FILETIME *time, PSECURITY_DESCRIPTOR security) {
  if (!path || !buffer->data || offset > buffer->length) return WRITE_NOT_OPENED;

  // Share mode 0: nobody else may read, write or delete the file while it is being written.
  DWORD access = GENERIC_WRITE | (security ? WRITE_DAC | WRITE_OWNER : 0);
  HANDLE file = CreateFileW(path, access, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return WRITE_NOT_OPENED;
  // A file that is replaced keeps its owner and list: they are set before the first byte, on
  // the one handle that is open.
  if (security && !SetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, security)) {
    CloseHandle(file);
    return WRITE_NOT_OPENED;
  }

  DWORD room = buffer->length - offset;
  DWORD count = size < room ? size : room;
  DWORD written = 0;
  DWORD result = WRITE_OK;
  if (!WriteFile(file, buffer->data + offset, count, &written, NULL) || written != count) {
    result = WRITE_SHORT;
  } else if (time) {
    // A failed stamp is not reported: the file keeps the time of writing.
    SetFileTime(file, NULL, NULL, time);
  }
  CloseHandle(file);
  return result;
}
