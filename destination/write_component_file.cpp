/// \file
/// WriteComponentFile: one payload entry to one file, in a single write straight from the
/// decoded block, then only the last-write time stamped. The file is made new beside its name
/// and put in the name's place by its own handle: whatever stood at the name (someone else's
/// file, a second hard link, a symbolic link) is replaced, never written through, and stays as
/// it was whenever the new file cannot be made whole.
#include "destination/destination_parts.h"

#include "common/path_text.h"


// A path with the new file's mark behind it, or its native form ("\??\" before it).
static const DWORD kPathUnits = MAX_PATH + 64;
static const WCHAR kNewMark[] = L"~0";
static const DWORD kNewMarkUnits = sizeof kNewMark / sizeof(WCHAR) - 1;
static const DWORD kMarkTries = 10;  // "~0" to "~9": a name already taken is never touched

// What stands at the name and cannot be replaced, as creating the file over it would refuse it.
static const DWORD kRefused =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The file this call made goes again through its own handle, never by its name.
static void Discard(HANDLE file) {
  FILE_DISPOSITION_INFO dispose = {TRUE};
  SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
  CloseHandle(file);
}

// Makes the new file beside `path`, named with the first free mark; its name in `marked`.
static HANDLE CreateBeside(LPCWSTR path, LPSECURITY_ATTRIBUTES security, LPWSTR marked) {
  int length = lstrlenW(path);
  if (length + kNewMarkUnits >= kPathUnits) return INVALID_HANDLE_VALUE;
  CopyMemory(marked, path, length * sizeof(WCHAR));
  CopyMemory(marked + length, kNewMark, sizeof kNewMark);
  for (DWORD i = 0; i < kMarkTries; ++i, ++marked[length + 1]) {
    // Share mode 0: nobody else may read, write or delete the file while it is being written.
    // CREATE_NEW with the reparse point opened as itself: nothing that is there is followed.
    HANDLE file = CreateFileW(marked, GENERIC_WRITE | DELETE, 0, security, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Where the new file really lies, checked against where it must, and the name it is to take
// there in the native form a rename by handle takes: "\??\C:\..." or "\??\UNC\server\...".
static BOOL TargetName(HANDLE file, const FilePlacement *place, LPWSTR target) {
  DWORD length = GetFinalPathNameByHandleW(file, target, kPathUnits, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length <= kNewMarkUnits || length >= kPathUnits) return FALSE;
  target[length - kNewMarkUnits] = 0;
  // Behind "\\?\" lies the plain form: "C:\a", or "\\server\a" once the "C" of "UNC" is a
  // separator.
  PathRoot root = FindPathRoot(target);
  if (!root.prefix) return FALSE;
  BOOL share = root.kind == ROOT_SHARE;
  LPWSTR plain = target + root.prefix - 2 * share;
  if (share) *plain = L'\\';
  BOOL fits = !place || !place->real_path || lstrcmpiW(plain, place->real_path) == 0;
  // What stands at the name now: only what creating the file would replace; nothing unseen.
  if (fits) {
    DWORD there = GetFileAttributesW(plain);
    fits = there == INVALID_FILE_ATTRIBUTES ? GetLastError() == ERROR_FILE_NOT_FOUND : (there & kRefused) == 0;
  }
  if (share) *plain = L'C';
  target[1] = L'?';
  return fits;
}

// Puts the new file in the name's place by its handle, replacing what is there.
static BOOL Replace(HANDLE file, LPCWSTR target) {
  DWORD units = lstrlenW(target);
  DWORD_PTR storage[(sizeof(FILE_RENAME_INFO) + kPathUnits * sizeof(WCHAR)) / sizeof(DWORD_PTR) + 1];
  FILE_RENAME_INFO *rename = (FILE_RENAME_INFO *)storage;
  ZeroMemory(rename, sizeof(FILE_RENAME_INFO));
  rename->ReplaceIfExists = TRUE;
  rename->FileNameLength = units * sizeof(WCHAR);
  CopyMemory(rename->FileName, target, (units + 1) * sizeof(WCHAR));
  return SetFileInformationByHandle(file, FileRenameInfo, rename, sizeof(FILE_RENAME_INFO) + units * sizeof(WCHAR));
}

DWORD WriteComponentFile(const OutputBuffer *buffer, LPCWSTR path, DWORD offset, DWORD size,
                         const FILETIME *time, const FilePlacement *place) {
  if (!path || !buffer->data || offset > buffer->length) return WRITE_NOT_OPENED;

  SECURITY_ATTRIBUTES attributes = {sizeof attributes, place ? place->security : NULL, FALSE};
  WCHAR marked[kPathUnits];
  HANDLE file = CreateBeside(path, attributes.lpSecurityDescriptor ? &attributes : NULL, marked);
  if (file == INVALID_HANDLE_VALUE) return WRITE_NOT_OPENED;
  WCHAR target[kPathUnits];
  if (!TargetName(file, place, target)) {
    Discard(file);
    return WRITE_NOT_OPENED;
  }

  DWORD room = buffer->length - offset;
  DWORD count = size < room ? size : room;
  DWORD written = 0;
  if (!WriteFile(file, buffer->data + offset, count, &written, NULL) || written != count) {
    Discard(file);  // the old file, if any, stays whole
    return WRITE_SHORT;
  }
  // A failed stamp is not reported: the file keeps the time of writing.
  if (time) SetFileTime(file, NULL, NULL, time);
  if (!Replace(file, target)) {
    Discard(file);
    return WRITE_NOT_OPENED;
  }
  CloseHandle(file);
  return WRITE_OK;
}
