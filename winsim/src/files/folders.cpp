/// \file
/// Attributes, folders and free space: GetFileAttributesW, SetFileAttributesW,
/// CreateDirectoryW, RemoveDirectoryW, GetDiskFreeSpaceExW, GetTempPathW.
#include "../security/security.h"
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace winsim;

// The checks run in a fixed order: a missing earlier component gives ERROR_PATH_NOT_FOUND and a
// missing last one ERROR_FILE_NOT_FOUND. A folder answers before the trailing separator is looked
// at, so "C:\Temp\" succeeds where "C:\a.txt\" fails.
extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR name) {
  if (Injected("GetFileAttributesW", name)) return INVALID_FILE_ATTRIBUTES;
  Resolved r = Resolve(name);
  if (r.error) return SetLastError(r.error), INVALID_FILE_ATTRIBUTES;
  if (!r.parent_exists) return SetLastError(ERROR_PATH_NOT_FOUND), INVALID_FILE_ATTRIBUTES;
  if (!r.exists) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_FILE_ATTRIBUTES;
  // A reparse point shows its own attributes: a folder that is a reparse point.
  if (r.is_dir) return FILE_ATTRIBUTE_DIRECTORY | (TheWorld().reparse.count(r.host) ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
  if (r.trailing_sep) return SetLastError(ERROR_INVALID_NAME), INVALID_FILE_ATTRIBUTES;
  // A file symbolic link too shows its own attributes, not its target's.
  DWORD extra = TheWorld().attributes[r.host] | (TheWorld().reparse.count(r.host) ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
  // Every file shows FILE_ATTRIBUTE_ARCHIVE on top of its recorded bits, so a file with nothing
  // recorded answers FILE_ATTRIBUTE_ARCHIVE alone.
  return extra | FILE_ATTRIBUTE_ARCHIVE;
}

extern "C" BOOL WINAPI SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  if (Injected("SetFileAttributesW", name)) return FALSE;
  Resolved r = Resolve(name);
  if (r.error) return SetLastError(r.error), FALSE;
  if (!r.exists) return SetLastError(r.parent_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND), FALSE;
  // Folders record nothing, so the call succeeds on one and changes nothing. Only the read-only,
  // hidden and system bits are kept: FILE_ATTRIBUTE_NORMAL stores 0 and so clears read-only.
  if (!r.is_dir)
    TheWorld().attributes[r.host] = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return TRUE;
}

extern "C" BOOL WINAPI CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security) {
  if (Injected("CreateDirectoryW", name)) return FALSE;
  // Without a descriptor the new folder inherits its parent's list; with one it gets that list.
  Descriptor given;
  bool has_given = security && security->lpSecurityDescriptor;
  // The descriptor is checked before the path, so a malformed one fails with
  // ERROR_INVALID_SECURITY_DESCR even when the path does not resolve.
  if (has_given && !ReadDescriptor(security->lpSecurityDescriptor, &given))
    return SetLastError(ERROR_INVALID_SECURITY_DESCR), FALSE;
  Resolved r = Resolve(name);
  if (r.error) return SetLastError(r.error), FALSE;
  // A root resolves as existing, so this test must come first for a root to answer
  // ERROR_ACCESS_DENIED rather than ERROR_ALREADY_EXISTS.
  if (r.is_root) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  if (!r.parent_exists) return SetLastError(ERROR_PATH_NOT_FOUND), FALSE;
  if (r.exists) return SetLastError(ERROR_ALREADY_EXISTS), FALSE;
  if (mkdir(r.host.c_str(), 0755) != 0) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  SecureNewObject(r.host, has_given ? &given : nullptr);
  return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryW(LPCWSTR name) {
  if (Injected("RemoveDirectoryW", name)) return FALSE;
  Resolved r = Resolve(name);
  if (r.error) return SetLastError(r.error), FALSE;
  if (!r.exists) return SetLastError(r.parent_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND), FALSE;
  if (!r.is_dir || r.is_root) return SetLastError(ERROR_DIRECTORY), FALSE;
  if (OpenWithoutDeleteSharing(r.host)) return SetLastError(ERROR_SHARING_VIOLATION), FALSE;
  std::string key = ObjectKey(r.host, false);
  // A junction or folder link goes as itself; what it leads to stays.
  World &w = TheWorld();
  struct stat st;
  // lstat sees the host link itself. Resolve's stat followed it, so a link to a folder arrives
  // here with is_dir set, and rmdir would refuse it.
  if (lstat(r.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (unlink(r.host.c_str()) != 0) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
    w.reparse.erase(r.host);
  } else if (rmdir(r.host.c_str()) != 0) {
    // Every rmdir failure is answered as a folder that is not empty.
    return SetLastError(ERROR_DIR_NOT_EMPTY), FALSE;
  }
  // This is reached only after a removal succeeded, so a failed call keeps what is recorded under
  // the key.
  ForgetObject(key);
  return TRUE;
}

extern "C" BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directory, PULARGE_INTEGER free_to_caller,
                                           PULARGE_INTEGER total, PULARGE_INTEGER total_free) {
  if (Injected("GetDiskFreeSpaceExW", directory)) return FALSE;
  Resolved r = Resolve(directory);
  if (r.error) return SetLastError(r.error), FALSE;
  // The answer concerns an existing folder on the volume.
  if (!r.exists) return SetLastError(r.parent_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND), FALSE;
  if (!r.is_dir) return SetLastError(ERROR_DIRECTORY), FALSE;
  uint64_t bytes = TheWorld().volumes[r.volume_key].free_bytes;
  if (free_to_caller) free_to_caller->QuadPart = bytes;
  if (total_free) total_free->QuadPart = bytes;
  // Free space is one recorded figure, used both for the caller and for the volume. The total is
  // one GiB more, so 5368709120 free bytes give a total of 6442450944.
  if (total) total->QuadPart = bytes + (1ull << 30);
  return TRUE;
}

extern "C" DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer) {
  static const WCHAR kTemp[] = L"C:\\Temp\\";
  Resolved temp = Resolve(kTemp);
  // The folder is made on the host when it is missing. A failing mkdir is not reported, and the
  // path is answered all the same.
  if (!temp.error && !temp.exists) mkdir(temp.host.c_str(), 0755);
  DWORD need = (DWORD)lstrlenW(kTemp);
  // need is 8 units. A buffer of 8 or fewer gets 9, the size with the terminator, and nothing is
  // written. Otherwise the copy includes the terminator and 8 is returned.
  if (size <= need) return need + 1;
  lstrcpyW(buffer, kTemp);
  return need;
}
