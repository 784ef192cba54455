/// \file
/// Reparse points (junctions, folder symbolic links, volume mount points, cloud folders) are
/// host symbolic links with a recorded tag (control/reparse_control.cpp makes them); here
/// GetFileInformationByHandleEx and DeviceIoControl's FSCTL_GET_REPARSE_POINT read them.
#include "files.h"

#include <cstring>

namespace {

// Writes value as two little-endian bytes starting at at; the caller has already sized out to hold
// both.
void Put16(std::vector<uint8_t> *out, size_t at, unsigned value) {
  (*out)[at] = (uint8_t)value;
  (*out)[at + 1] = (uint8_t)(value >> 8);
}

}  // namespace

using namespace winsim;

extern "C" BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS info_class, LPVOID info,
                                                   DWORD size) {
  if (Injected("GetFileInformationByHandleEx", nullptr)) return FALSE;
  std::string host;
  bool as_itself = false;
  if (!HandleTarget(file, &host, nullptr, &as_itself)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  // Only FileAttributeTagInfo is answered. The handle is checked first, so an unknown handle gives
  // ERROR_INVALID_HANDLE whatever the class.
  if (info_class != FileAttributeTagInfo) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (!info || size < sizeof(FILE_ATTRIBUTE_TAG_INFO)) return SetLastError(ERROR_BAD_LENGTH), FALSE;
  FILE_ATTRIBUTE_TAG_INFO *tag_info = (FILE_ATTRIBUTE_TAG_INFO *)info;
  tag_info->FileAttributes = ObjectAttributes(host, as_itself);
  auto it = TheWorld().reparse.find(host);
  // A handle opened through the link gets tag 0, and ObjectAttributes gives it no reparse mark
  // either.
  tag_info->ReparseTag = as_itself && it != TheWorld().reparse.end() ? it->second.first : 0;
  return TRUE;
}

extern "C" BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, LPVOID, DWORD, LPVOID out, DWORD out_size,
                                       LPDWORD returned, LPOVERLAPPED) {
  // The count is zeroed before any check, so every failure leaves it at 0.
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
    // After the 8-byte header come the offsets and lengths of the substitute and print names (plus
    // flags for a link), then the substitute name, its terminator and the empty print name's
    // terminator. For a junction whose substitute name has 4 characters, name_bytes is 8 and data
    // holds 8+8+8+4 = 28 bytes.
    data.resize(8 + fields + name_bytes + 4, 0);
    Put16(&data, 10, name_bytes);      // substitute name length, at offset 0
    Put16(&data, 12, name_bytes + 2);  // an empty print name behind it
    memcpy(data.data() + 8 + fields, name.data(), name_bytes);
  }
  // The data length excludes the header: 20 in the example above.
  Put16(&data, 4, (unsigned)data.size() - 8);
  if (!out || out_size < 8) return SetLastError(ERROR_INSUFFICIENT_BUFFER), FALSE;
  // A buffer of at least the header gets as much as fits. A short copy still reports its byte
  // count but fails with ERROR_MORE_DATA.
  DWORD count = out_size < data.size() ? out_size : (DWORD)data.size();
  memcpy(out, data.data(), count);
  if (returned) *returned = count;
  if (count < data.size()) return SetLastError(ERROR_MORE_DATA), FALSE;
  return TRUE;
}
