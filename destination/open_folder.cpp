/// \file
/// OpenFolder: a folder of the destination's chain opened, and what it is. Junctions and volume
/// mount points share a tag; a mount point's target is a volume's root, "\??\Volume{GUID}\",
/// and nothing else. A junction that leads anywhere else, however its target begins, is a
/// junction.
#include "destination/destination_parts.h"

#include "common/path_text.h"

// The substitute name is the first name of the reparse data: behind the 8-byte header and four
// 16-bit offsets and lengths. Anything unreadable counts as a junction.
static BOOL IsVolumeMountPoint(HANDLE folder, SetupScratch *scratch) {
  DWORD got = 0;
  if (!DeviceIoControl(folder, FSCTL_GET_REPARSE_POINT, NULL, 0, scratch->bytes, sizeof scratch->bytes, &got, NULL) ||
      got < 16 || scratch->wide[0] != (WORD)IO_REPARSE_TAG_MOUNT_POINT)
    return FALSE;
  DWORD offset = scratch->wide[4], length = scratch->wide[5];
  // The name is read in place, ended behind its length.
  DWORD end = 16 + offset + length;
  if ((offset | length) & 1 || end > got || end >= sizeof scratch->bytes) return FALSE;
  LPWSTR target = scratch->wide + 8 + offset / 2;
  target[length / 2] = 0;
  PathRoot root = FindPathRoot(target);
  return root.kind == ROOT_VOLUME && (DWORD)root.units * 2 == length && IsPathSeparator(target[root.units - 1]);
}

HANDLE OpenFolder(LPCWSTR path, BOOL as_itself, FolderKind *kind, SetupScratch *scratch) {
  *kind = FOLDER_PLAIN;
  HANDLE folder = CreateFileW(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | (as_itself ? FILE_FLAG_OPEN_REPARSE_POINT : 0), NULL);
  if (folder == INVALID_HANDLE_VALUE || !as_itself) return folder;
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag))
    *kind = FOLDER_UNREAD;
  else if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    *kind = FOLDER_FILE;
  else if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    *kind = FOLDER_PLAIN;
  else if (!IsReparseTagNameSurrogate(tag.ReparseTag))
    *kind = FOLDER_REPARSE;  // a reparse point that sends no path elsewhere (cloud files) is the folder itself
  else
    *kind = IsVolumeMountPoint(folder, scratch) ? FOLDER_MOUNT_POINT : FOLDER_LINK;
  return folder;
}
