/// \file
/// SetFileInformationByHandle: a file renamed through its open handle (FileRenameInfo), or
/// marked to go when its last handle closes (FileDispositionInfo).
#include "files.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <sys/stat.h>

namespace winsim {
namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

std::string RealPath(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The volume a host path lies on: the outermost volume root that holds it, so that a drive
// letter standing for a folder or a share is the volume behind it.
std::string VolumeRootOf(const std::string &host) {
  size_t slash = host.rfind('/');
  std::string real = RealPath(host.substr(0, slash));
  std::string best;
  for (const auto &entry : TheWorld().volumes) {
    std::string root = RealPath(entry.second.host_root);
    if (root.empty() || (real != root && real.compare(0, root.size() + 1, root + "/") != 0)) continue;
    if (best.empty() || root.size() < best.size()) best = root;
  }
  return best;
}

BOOL RenameByHandle(HANDLE file, const FILE_RENAME_INFO *info, DWORD size) {
  std::string from;
  DWORD access = 0;
  if (!HandleTarget(file, &from, &access, nullptr)) return Fail(ERROR_INVALID_HANDLE);
  if (size < sizeof(FILE_RENAME_INFO) || info->FileNameLength > size - offsetof(FILE_RENAME_INFO, FileName))
    return Fail(ERROR_INVALID_PARAMETER);
  if (!(access & DELETE)) return Fail(ERROR_ACCESS_DENIED);
  std::vector<WCHAR> name(info->FileName, info->FileName + info->FileNameLength / sizeof(WCHAR));
  name.push_back(0);
  std::string native = Utf8(name.data());
  if (info->RootDirectory || native.compare(0, 4, "\\??\\") != 0) return Fail(ERROR_NOT_SUPPORTED);
  std::string dos = native.substr(4);
  if (Lower(dos.substr(0, 4)) == "unc\\") dos = "\\\\" + dos.substr(4);
  // A fault for a path names the name the file is to take.
  if (Injected("SetFileInformationByHandle", Wide(dos).data())) return FALSE;
  Resolved to = Resolve(Wide(dos).data());
  if (to.error) return Fail(to.error);
  if (!to.parent_exists) return Fail(ERROR_PATH_NOT_FOUND);
  if (VolumeRootOf(to.host) != VolumeRootOf(from)) return Fail(ERROR_NOT_SAME_DEVICE);
  struct stat st;
  bool there = lstat(to.host.c_str(), &st) == 0 && to.host != from;
  if (there) {
    if (!info->ReplaceIfExists) return Fail(ERROR_ALREADY_EXISTS);
    // Never a folder, a read-only file, or a file someone has open.
    if (S_ISDIR(st.st_mode) || (TheWorld().attributes[to.host] & FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
    if (OpenWithoutDeleteSharing(to.host)) return Fail(ERROR_ACCESS_DENIED);
  }
  if (!RenameObject(from, there ? to.host : std::string(), to.host, false)) return Fail(ERROR_ACCESS_DENIED);
  RetargetHandle(file, to.host);
  return TRUE;
}

}  // namespace
}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class, LPVOID info,
                                                  DWORD size) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  if (info_class == FileRenameInfo) return RenameByHandle(file, (const FILE_RENAME_INFO *)info, size);
  if (Injected("SetFileInformationByHandle", nullptr)) return FALSE;
  if (info_class != FileDispositionInfo) return Fail(ERROR_INVALID_PARAMETER);
  std::string host;
  DWORD access = 0;
  if (!HandleTarget(file, &host, &access, nullptr)) return Fail(ERROR_INVALID_HANDLE);
  if (size < sizeof(FILE_DISPOSITION_INFO)) return Fail(ERROR_INVALID_PARAMETER);
  if (!(access & DELETE)) return Fail(ERROR_ACCESS_DENIED);
  DeleteOnClose(file, ((const FILE_DISPOSITION_INFO *)info)->DeleteFile != 0);
  return TRUE;
}
