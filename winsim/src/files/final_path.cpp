/// \file
/// GetFinalPathNameByHandleW: the path of what a handle really refers to. The host's real path
/// (every junction, link and mount point resolved) is mapped back to the volume it lies in.
#include "files.h"

#include <winsim_test.h>

#include <climits>
#include <cstdlib>

namespace winsim {
namespace {

std::string RealPath(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

// The volume holding a real host path, and the path below its root ("\a\b", "" for the root).
// A share is preferred to a drive letter mapped to it, as the platform answers the share; a
// drive letter that stands for a folder (subst) is never the answer.
const Volume *VolumeOf(const std::string &real, std::string *below) {
  const Volume *best = nullptr;
  size_t best_size = 0;
  for (const auto &entry : TheWorld().volumes) {
    if (!entry.second.alias_of.empty()) continue;
    std::string root = RealPath(entry.second.host_root);
    if (root.empty() || (real != root && real.compare(0, root.size() + 1, root + "/") != 0)) continue;
    bool share = entry.first.size() > 2;
    if (best && (root.size() < best_size || (root.size() == best_size && !share))) continue;
    best = &entry.second;
    best_size = root.size();
  }
  if (!best) return nullptr;
  below->clear();
  for (char c : real.substr(best_size)) *below += c == '/' ? '\\' : c;
  return best;
}

std::string RealHostPath(const std::string &host, bool as_itself) {
  if (!as_itself) return RealPath(host);
  size_t slash = host.rfind('/');
  std::string real = RealPath(host.substr(0, slash));
  return real.empty() ? real : real + host.substr(slash);
}

}  // namespace winsim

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
