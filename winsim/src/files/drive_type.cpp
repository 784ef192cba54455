/// \file
/// GetDriveTypeW: fixed for the sandbox's drive letters, remote for shares and for letters a
/// test mapped to a share, no root for anything else.
#include "files.h"

using namespace winsim;

extern "C" UINT WINAPI GetDriveTypeW(LPCWSTR root) {
  EnsureReady();
  const World &w = TheWorld();
  std::string p = root ? Utf8(root) : w.current_dir.substr(0, 3);
  for (char &c : p)
    if (c == '/') c = '\\';
  // A root: "X:\" (or "X:"), or "\\server\share\" (or without its last backslash).
  if (!p.empty() && p.back() == '\\') p.pop_back();
  std::string key = Lower(p);
  bool drive = key.size() == 2 && key[1] == ':';
  bool share = key.size() > 4 && key.compare(0, 2, "\\\\") == 0 && key.find('\\', 2) != std::string::npos &&
               key.find('\\', key.find('\\', 2) + 1) == std::string::npos;
  if (!drive && !share) return DRIVE_NO_ROOT_DIR;
  auto it = w.volumes.find(key);
  return it == w.volumes.end() ? DRIVE_NO_ROOT_DIR : it->second.drive_type;
}
