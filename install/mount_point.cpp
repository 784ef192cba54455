/// \file
/// ReadFolderKind: what a folder opened as itself is. Junctions and volume mount points share a
/// tag; a mount point's target is a volume's root, "\??\Volume{GUID}\", and nothing else. A
/// junction that leads anywhere else on a volume, however its target begins, is a junction.
#include "common/little_endian.h"
#include "install/install.h"

static const WCHAR kVolumePrefix[] = L"\\??\\Volume{";
static const DWORD kPrefixUnits = sizeof kVolumePrefix / sizeof(WCHAR) - 1;
static const DWORD kGuidUnits = 36;                       // 8-4-4-4-12 hex digits
static const DWORD kRootUnits = kPrefixUnits + kGuidUnits + 2;  // then "}\"


static BOOL IsHexDigit(WCHAR c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

static BOOL IsVolumeRoot(const BYTE *name) {
  for (DWORD i = 0; i < kRootUnits; ++i) {
    WCHAR c = ReadWord(name + 2 * i);
    DWORD in_guid = i - kPrefixUnits;
    BOOL fits = i < kPrefixUnits         ? c == kVolumePrefix[i]
                : in_guid < kGuidUnits   ? (in_guid == 8 || in_guid == 13 || in_guid == 18 || in_guid == 23
                                                ? c == L'-'
                                                : IsHexDigit(c))
                : i == kRootUnits - 2    ? c == L'}'
                                         : c == L'\\';
    if (!fits) return FALSE;
  }
  return TRUE;
}

// The substitute name is the first name of the reparse data: behind the 8-byte header and
// four 16-bit offsets and lengths. Anything unreadable counts as a junction.
static BOOL IsVolumeMountPoint(HANDLE folder, SetupScratch *scratch) {
  DWORD got = 0;
  if (!DeviceIoControl(folder, FSCTL_GET_REPARSE_POINT, NULL, 0, scratch->bytes, sizeof scratch->bytes, &got, NULL))
    return FALSE;
  if (got < 16 || ReadWord(scratch->bytes) != (WORD)IO_REPARSE_TAG_MOUNT_POINT) return FALSE;
  DWORD offset = ReadWord(scratch->bytes + 8), length = ReadWord(scratch->bytes + 10);
  if (length != kRootUnits * 2 || 16 + offset + length > got) return FALSE;
  return IsVolumeRoot(scratch->bytes + 16 + offset);
}

FolderKind ReadFolderKind(HANDLE folder, SetupScratch *scratch) {
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag)) return FOLDER_UNREAD;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FOLDER_FILE;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return FOLDER_PLAIN;
  // A reparse point that sends no path elsewhere (cloud files) is the folder itself.
  if (!IsReparseTagNameSurrogate(tag.ReparseTag)) return FOLDER_REPARSE;
  return IsVolumeMountPoint(folder, scratch) ? FOLDER_MOUNT_POINT : FOLDER_LINK;
}
