/// \file
/// GetFinalPathNameByHandleW: the path of what a handle really refers to. The host's real path
/// (every junction, link and mount point resolved) is mapped back to the volume it lies in.
#include "files.h"

using namespace winsim;

extern "C" DWORD WINAPI GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD units, DWORD flags) {
  if (Injected("GetFinalPathNameByHandleW", nullptr)) return 0;
  std::string host;
  bool as_itself = false;
  if (!HandleTarget(file, &host, nullptr, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), 0;
  DWORD volume_kind = flags & 0x7;
  if ((flags & ~(DWORD)(FILE_NAME_OPENED | 0x7)) || (volume_kind != VOLUME_NAME_DOS && volume_kind != VOLUME_NAME_NONE))
    return SetLastError(ERROR_INVALID_PARAMETER), 0;
  // A reparse point opened as itself is where its own name is; anything else where it leads.
  std::string real = RealHostPath(host, as_itself);
  std::string below;
  const Volume *volume = real.empty() ? nullptr : VolumeOf(real, &below);
  if (!volume) return SetLastError(ERROR_PATH_NOT_FOUND), 0;
  std::string answer;
  if (volume_kind == VOLUME_NAME_NONE) {
    answer = below.empty() ? "\\" : below;
  } else if (volume->name.size() > 2) {
    answer = "\\\\?\\UNC\\" + volume->name.substr(2) + (below.empty() ? "\\" : below);
  } else {
    answer = "\\\\?\\" + volume->name + (below.empty() ? "\\" : below);
  }
  std::vector<WCHAR> text = Wide(answer);
  DWORD length = (DWORD)text.size() - 1;
  // Too small: the size it takes, the terminator included, and nothing written.
  if (!path || units <= length) return length + 1;
  for (size_t i = 0; i < text.size(); ++i) path[i] = text[i];
  return length;
}
