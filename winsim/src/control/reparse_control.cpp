/// \file
/// Test control of reparse points: junctions, folder and file symbolic links, volume mount
/// points and cloud folders, made as host symbolic links (or a folder) with a recorded tag and
/// substitute name, which files/ follows and files/reparse_points.cpp reads back.
#include "../files/files.h"

#include <winsim_test.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace winsim {
namespace {

void Link(const std::string &path, const std::string &target_host, DWORD tag, const std::string &substitute) {
  EnsureReady();
  std::string host = HostPath(path);
  if (target_host.empty() || symlink(target_host.c_str(), host.c_str()) != 0) abort();
  TheWorld().reparse[host] = {tag, substitute};
}

}  // namespace

void MakeJunction(const std::string &path, const std::string &target) {
  Link(path, HostPath(target), IO_REPARSE_TAG_MOUNT_POINT, "\\??\\" + target);
}

void MakeSymbolicLink(const std::string &path, const std::string &target) {
  Link(path, HostPath(target), IO_REPARSE_TAG_SYMLINK, "\\??\\" + target);
}

namespace {

// The volume's root as a mount point names it, "\\??\\Volume{GUID}\\"; its host folder in *root.
std::string VolumeGuidName(char letter, std::string *root) {
  auto it = TheWorld().volumes.find(Lower(std::string(1, letter) + ":"));
  if (it == TheWorld().volumes.end()) abort();
  *root = it->second.host_root;
  char guid[64];
  snprintf(guid, sizeof guid, "\\??\\Volume{%08x-0000-0000-0000-000000000000}\\", (unsigned)(unsigned char)letter);
  return guid;
}

}  // namespace

void MakeMountPoint(const std::string &path, char letter) {
  std::string root;
  std::string guid = VolumeGuidName(letter, &root);
  Link(path, root, IO_REPARSE_TAG_MOUNT_POINT, guid);
}

void MakeFakeMountPoint(const std::string &path, char letter, const std::string &folder) {
  std::string root;
  std::string guid = VolumeGuidName(letter, &root);
  Link(path, HostPath(std::string(1, letter) + ":\\" + folder), IO_REPARSE_TAG_MOUNT_POINT, guid + folder);
}

void MakeJunctionNamed(const std::string &path, const std::string &target, const std::string &substitute) {
  Link(path, HostPath(target), IO_REPARSE_TAG_MOUNT_POINT, substitute);
}

void MakeCloudFolder(const std::string &path) {
  EnsureReady();
  std::string host = HostPath(path);
  if (mkdir(host.c_str(), 0755) != 0) abort();
  TheWorld().reparse[host] = {IO_REPARSE_TAG_CLOUD, std::string()};
}

}  // namespace winsim
