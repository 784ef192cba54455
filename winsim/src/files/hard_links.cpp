/// \file
/// CreateHardLinkW: a second name for an existing file on the same volume (the host's link()).
/// The two names are one file, so they share its identity, size and security.
#include "files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace winsim;

extern "C" BOOL WINAPI CreateHardLinkW(LPCWSTR file_name, LPCWSTR existing_file_name, LPSECURITY_ATTRIBUTES security) {
  if (Injected("CreateHardLinkW", file_name)) return FALSE;
  // The platform reserves the argument: it must be null.
  if (security) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  Resolved from = Resolve(existing_file_name);
  if (from.error) return SetLastError(from.error), FALSE;
  if (!from.exists) return SetLastError(from.parent_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND), FALSE;
  if (from.is_dir) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  Resolved to = Resolve(file_name);
  if (to.error) return SetLastError(to.error), FALSE;
  if (!to.parent_exists) return SetLastError(ERROR_PATH_NOT_FOUND), FALSE;
  if (to.exists) return SetLastError(ERROR_ALREADY_EXISTS), FALSE;
  if (to.trailing_sep) return SetLastError(ERROR_INVALID_NAME), FALSE;
  if (from.volume_key != to.volume_key) return SetLastError(ERROR_NOT_SAME_DEVICE), FALSE;
  // linkat without AT_SYMLINK_FOLLOW links a file symbolic link itself, as the platform does.
  if (linkat(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str(), 0) != 0)
    return SetLastError(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : ERROR_ACCESS_DENIED), FALSE;
  // Attributes and times are the file's: the new name starts with what the old one shows.
  World &w = TheWorld();
  if (w.attributes.count(from.host)) w.attributes[to.host] = w.attributes[from.host];
  if (w.creation.count(from.host)) w.creation[to.host] = w.creation[from.host];
  return TRUE;
}
