/// \file
/// GetVolumePathNameW: where the volume that holds a path has its root. Drive letters, shares,
/// the long forms "\\?\X:\" and "\\?\UNC\server\share\", the device form "\\.\X:\", a drive's
/// volume GUID name and mount-point folders; the answer is the path's own leading part.
#include "files.h"

#include <cstdio>

namespace winsim {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// The end of the next component of p from `at` (the index of its separator or p's end).
size_t ComponentEnd(const std::string &p, size_t at) {
  while (at < p.size() && !IsSep(p[at])) ++at;
  return at;
}

// Units of p that spell the root of a share "\\server\share" starting at `at`; 0 if none.
size_t ShareRootEnd(const std::string &p, size_t at) {
  size_t server = ComponentEnd(p, at);
  if (server == at || server >= p.size()) return 0;
  size_t share = ComponentEnd(p, server + 1);
  return share == server + 1 ? 0 : share;
}

// On a drive whose letter is at p[at]: the end of the deepest mount-point folder on the path,
// else the end of "X:".
size_t DriveRootEnd(const std::string &p, size_t at) {
  const World &w = TheWorld();
  size_t end = at + 2, cut = end;
  std::string key = Lower(p.substr(at, 2));
  while (cut < p.size()) {
    size_t next = ComponentEnd(p, cut + 1);
    if (next == cut + 1) break;
    key += "\\" + PathKey(p.substr(cut + 1, next - cut - 1));
    for (const std::string &mount : w.mount_points)
      if (mount == key) end = next;
    cut = next;
  }
  return end;
}

}  // namespace

std::string VolumeGuidName(char letter) {
  char name[64];
  snprintf(name, sizeof name, "\\\\?\\Volume{5e0c1a00-7a51-4e0d-9b1c-0000000000%02x}\\", (unsigned)(letter | 0x20));
  return name;
}

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI GetVolumePathNameW(LPCWSTR file_name, LPWSTR volume_path, DWORD units) {
  if (Injected("GetVolumePathNameW", file_name)) return FALSE;
  if (!file_name || !volume_path || !units || !*file_name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const World &w = TheWorld();
  std::string p = Utf8(file_name);
  std::string root;
  size_t end = 0;
  bool device = p.size() >= 4 && IsSep(p[0]) && IsSep(p[1]) && (p[2] == '?' || p[2] == '.') && IsSep(p[3]);
  size_t at = device ? 4 : 0;
  std::string rest = Lower(p.substr(at));
  if (rest.size() >= 2 && rest[1] == ':' && (rest.size() == 2 || IsSep(rest[2]))) {
    if (!w.volumes.count(rest.substr(0, 2))) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    end = DriveRootEnd(p, at);
  } else if (device && rest.size() > 4 && rest.compare(0, 3, "unc") == 0 && IsSep(rest[3])) {
    end = ShareRootEnd(p, at + 4);
  } else if (!device && p.size() > 2 && IsSep(p[0]) && IsSep(p[1])) {
    end = ShareRootEnd(p, 2);
  } else if (device) {
    for (const auto &volume : w.volumes) {
      if (volume.first.size() != 2) continue;
      std::string guid = Lower(VolumeGuidName(volume.first[0]));
      if (PathKey(p.substr(0, guid.size())) == guid) end = guid.size() - 1;
    }
  } else {
    // Rooted or relative: on the current folder's drive.
    p = w.current_dir.substr(0, 2);
    end = 2;
  }
  if (!end) {
    SetLastError(device ? ERROR_INVALID_NAME : ERROR_BAD_PATHNAME);
    return FALSE;
  }
  root = p.substr(0, end) + "\\";
  std::vector<WCHAR> text = Wide(root);
  if (text.size() > units) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  for (size_t i = 0; i < text.size(); ++i) volume_path[i] = text[i];
  return TRUE;
}
