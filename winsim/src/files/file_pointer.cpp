/// \file
/// SetFilePointer and SetEndOfFile: the position of a file handle, and the file cut or extended
/// to it.
#include "files.h"

#include <unistd.h>

using namespace winsim;

extern "C" DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method) {
  if (Injected("SetFilePointer", nullptr)) return INVALID_SET_FILE_POINTER;
  int fd = HandleDescriptor(file);
  if (fd < 0) return SetLastError(ERROR_INVALID_HANDLE), INVALID_SET_FILE_POINTER;
  // Without the high part the distance is a signed 32-bit number; with it, a signed 64-bit one.
  int64_t move = distance_high ? (int64_t)(((uint64_t)(uint32_t)*distance_high << 32) | (uint32_t)distance)
                               : (int64_t)distance;
  if (method > FILE_END) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  off_t base = whence == SEEK_SET ? 0 : lseek(fd, 0, whence);
  if (base < 0) return SetLastError(ERROR_INVALID_HANDLE), INVALID_SET_FILE_POINTER;
  if ((int64_t)base + move < 0) return SetLastError(ERROR_NEGATIVE_SEEK), INVALID_SET_FILE_POINTER;
  // Without a high part the new position must fit the 32 bits answered.
  if (!distance_high && (int64_t)base + move > 0xFFFFFFFEll) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  off_t at = lseek(fd, (off_t)((int64_t)base + move), SEEK_SET);
  if (at < 0) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  if (distance_high) *distance_high = (LONG)((uint64_t)at >> 32);
  // A position whose low part looks like the failure value is told apart by the last error.
  SetLastError(ERROR_SUCCESS);
  return (DWORD)at;
}

extern "C" BOOL WINAPI SetEndOfFile(HANDLE file) {
  if (Injected("SetEndOfFile", nullptr)) return FALSE;
  std::string host;
  DWORD access = 0;
  bool as_itself = false;
  if (!HandleTarget(file, &host, &access, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!(access & GENERIC_WRITE) || as_itself) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  int fd = HandleDescriptor(file);
  off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0 || ftruncate(fd, at) != 0) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  return TRUE;
}
