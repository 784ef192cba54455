/// \file
/// WriteComponentFile: one payload entry to one file, in a single write straight from the
/// decoded block, then only the last-write time stamped. In a folder others may change the file
/// is opened without being emptied and checked first: it must be a file of its own where it was
/// meant to be, and it gets its owner and list before its old contents go, so that a refusal
/// leaves it as it was.
#include "payload/payload.h"

#include "common/final_path.h"

static const DWORD kRealPathUnits = MAX_PATH + 64;

static BOOL PrepareProtected(HANDLE file, const ProtectedFile *protect) {
  BY_HANDLE_FILE_INFORMATION info;
  WCHAR real[kRealPathUnits];
  // A second hard link or a reparse point at the name leads to a file that is someone else's.
  if (!GetFileInformationByHandle(file, &info) || info.nNumberOfLinks != 1 ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
    return FALSE;
  // A junction re-pointed above the folder since it was checked leads somewhere else.
  if (!FinalPath(file, real, kRealPathUnits) || lstrcmpiW(real, protect->real_path) != 0) return FALSE;
  return (!protect->security ||
          SetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, protect->security)) &&
         SetEndOfFile(file);
}

DWORD WriteComponentFile(const OutputBuffer *buffer, LPCWSTR path, DWORD offset, DWORD size,
                         const FILETIME *time, const ProtectedFile *protect) {
  if (!path || !buffer->data || offset > buffer->length) return WRITE_NOT_OPENED;

  // Share mode 0: nobody else may read, write or delete the file while it is being written.
  DWORD owner_rights = protect && protect->security ? WRITE_DAC | WRITE_OWNER : 0;
  HANDLE file = protect ? CreateFileW(path, GENERIC_WRITE | owner_rights, 0, NULL, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL)
                        : CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return WRITE_NOT_OPENED;
  if (protect && !PrepareProtected(file, protect)) {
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
