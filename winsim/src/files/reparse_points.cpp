/// \file
/// Reparse points (junctions, folder symbolic links, volume mount points, cloud folders) as
/// host symbolic links with a recorded tag; GetFileInformationByHandleEx and DeviceIoControl's
/// FSCTL_GET_REPARSE_POINT.
#include "files.h"

#include <winsim_test.h>

#include <cstdlib>
#include <cstring>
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

void Put16(std::vector<uint8_t> *out, size_t at, unsigned value) {
  (*out)[at] = (uint8_t)value;
  (*out)[at + 1] = (uint8_t)(value >> 8);
}

}  // namespace

DWORD ObjectAttributes(const std::string &host, bool as_itself) {
  const World &w = TheWorld();
  // A junction or folder link is a folder, itself too; a file link is a file.
  struct stat st;
  bool dir = stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  auto extra = w.attributes.find(host);
  DWORD attributes = dir ? FILE_ATTRIBUTE_DIRECTORY
                         : FILE_ATTRIBUTE_ARCHIVE | (extra == w.attributes.end() ? 0 : extra->second);
  if (as_itself && w.reparse.count(host)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}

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

using namespace winsim;

extern "C" BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class, LPVOID info,
                                                   DWORD size) {
  if (Injected("GetFileInformationByHandleEx", nullptr)) return FALSE;
  std::string host;
  bool as_itself = false;
  if (!HandleTarget(file, &host, nullptr, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (info_class != FileAttributeTagInfo) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (!info || size < sizeof(FILE_ATTRIBUTE_TAG_INFO)) return SetLastError(ERROR_BAD_LENGTH), FALSE;
  FILE_ATTRIBUTE_TAG_INFO *tag_info = (FILE_ATTRIBUTE_TAG_INFO *)info;
  tag_info->FileAttributes = ObjectAttributes(host, as_itself);
  auto it = TheWorld().reparse.find(host);
  tag_info->ReparseTag = as_itself && it != TheWorld().reparse.end() ? it->second.first : 0;
  return TRUE;
}

extern "C" BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, LPVOID, DWORD, LPVOID out, DWORD out_size,
                                       LPDWORD returned, LPOVERLAPPED) {
  if (returned) *returned = 0;
  if (Injected("DeviceIoControl", nullptr)) return FALSE;
  std::string host;
  bool as_itself = false;
  if (!HandleTarget(device, &host, nullptr, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (code != FSCTL_GET_REPARSE_POINT) return SetLastError(ERROR_INVALID_FUNCTION), FALSE;
  auto it = TheWorld().reparse.find(host);
  if (!as_itself || it == TheWorld().reparse.end()) return SetLastError(ERROR_NOT_A_REPARSE_POINT), FALSE;
  DWORD tag = it->second.first;
  std::vector<uint8_t> data(8, 0);
  data[0] = (uint8_t)tag;
  data[1] = (uint8_t)(tag >> 8);
  data[2] = (uint8_t)(tag >> 16);
  data[3] = (uint8_t)(tag >> 24);
  if (tag == IO_REPARSE_TAG_MOUNT_POINT || tag == IO_REPARSE_TAG_SYMLINK) {
    std::vector<WCHAR> name = Wide(it->second.second);
    unsigned name_bytes = (unsigned)(name.size() - 1) * 2;
    size_t fields = tag == IO_REPARSE_TAG_SYMLINK ? 12 : 8;  // a link adds its flags
    data.resize(8 + fields + name_bytes + 4, 0);
    Put16(&data, 10, name_bytes);      // substitute name length, at offset 0
    Put16(&data, 12, name_bytes + 2);  // an empty print name behind it
    memcpy(data.data() + 8 + fields, name.data(), name_bytes);
  }
  Put16(&data, 4, (unsigned)data.size() - 8);
  if (!out || out_size < 8) return SetLastError(ERROR_INSUFFICIENT_BUFFER), FALSE;
  DWORD count = out_size < data.size() ? out_size : (DWORD)data.size();
  memcpy(out, data.data(), count);
  if (returned) *returned = count;
  if (count < data.size()) return SetLastError(ERROR_MORE_DATA), FALSE;
  return TRUE;
}
