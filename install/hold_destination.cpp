/// \file
/// HoldDestination: before the first file is written, the destination folder is made, opened
/// as itself (not as what a reparse point leads to) and held without delete sharing until the
/// last step has run, so that it can be neither renamed nor replaced meanwhile. A folder that
/// sends its path elsewhere is refused; one that was there before is protected whole when it
/// holds nothing but the pack's files, and every file written into it is protected itself.
#include "install/install.h"

#include <sddl.h>

#include "common/pack_programs.h"
#include "common/path_text.h"
#include "common/text_copy.h"

static const WCHAR kFolderSecurity[] = DESTINATION_OWNER DESTINATION_FOLDER_ACCESS;
static const WCHAR kVolumeTarget[] = L"\\??\\Volume{";
static const DWORD kVolumeTargetUnits = sizeof kVolumeTarget / sizeof(WCHAR) - 1;

static WORD ReadWord(const BYTE *p) { return (WORD)(p[0] | p[1] << 8); }

// Junctions and volume mount points share a tag: a mount point's substitute name (the first
// name of its reparse data, behind the 8-byte header and four 16-bit offsets and lengths) is a
// volume's GUID path. Anything unreadable counts as a junction.
static BOOL IsVolumeMountPoint(HANDLE folder, SetupScratch *scratch) {
  DWORD got = 0;
  if (!DeviceIoControl(folder, FSCTL_GET_REPARSE_POINT, NULL, 0, scratch->bytes, sizeof scratch->bytes, &got, NULL))
    return FALSE;
  if (got < 16) return FALSE;
  DWORD offset = ReadWord(scratch->bytes + 8), length = ReadWord(scratch->bytes + 10);
  if (length < kVolumeTargetUnits * 2 || 16 + offset + length > got) return FALSE;
  const BYTE *name = scratch->bytes + 16 + offset;
  for (DWORD i = 0; i < kVolumeTargetUnits; ++i)
    if (ReadWord(name + 2 * i) != kVolumeTarget[i]) return FALSE;
  return TRUE;
}

// TRUE when the folder, opened as itself, is not a folder of its own: a file, a junction or a
// symbolic link (a name-surrogate reparse point). Mount points and reparse points that redirect
// nothing (cloud files) are the folder itself.
static BOOL Redirects(HANDLE folder, SetupScratch *scratch) {
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag)) return TRUE;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return TRUE;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !IsReparseTagNameSurrogate(tag.ReparseTag)) return FALSE;
  return tag.ReparseTag != IO_REPARSE_TAG_MOUNT_POINT || !IsVolumeMountPoint(folder, scratch);
}

static BOOL IsPackFileName(SetupState *state, LPCWSTR name) {
  WCHAR pack_name[32];
  for (DWORD i = 0; i < COMPONENT_NAME_COUNT; ++i) {
    if (CopyText(pack_name, 32, state->component_names[i]) && AppendText(pack_name, 32, PACK_FILE_EXTENSION) &&
        lstrcmpiW(pack_name, name) == 0)
      return TRUE;
  }
  return FALSE;
}

// TRUE when the folder holds no folder and no file but the pack's programs and uninstaller.
static BOOL HoldsOnlyPackFiles(SetupState *state) {
  int length = lstrlenW(state->install_dir);
  WIN32_FIND_DATAW found;
  HANDLE find = INVALID_HANDLE_VALUE;
  if (AppendText(state->install_dir, SETUP_PATH_UNITS, L"*")) find = FindFirstFileW(state->install_dir, &found);
  state->install_dir[length] = 0;
  if (find == INVALID_HANDLE_VALUE) return FALSE;
  BOOL ours = TRUE;
  do {
    LPCWSTR name = found.cFileName;
    if (IsDotEntry(name)) continue;
    ours = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsPackFileName(state, name);
  } while (ours && FindNextFileW(find, &found));
  FindClose(find);
  return ours;
}

// Owner Administrators and the given access list, on an open file or folder.
static BOOL Protect(HANDLE object, LPCWSTR security) {
  PSECURITY_DESCRIPTOR descriptor = NULL;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(security, SDDL_REVISION_1, &descriptor, NULL))
    return FALSE;
  BOOL set = SetKernelObjectSecurity(object, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return set;
}

BOOL HoldDestination(SetupState *state) {
  if (state->destination) return TRUE;
  BOOL made = FALSE;
  if (!CreateDestinationChain(state->install_dir, &made)) return FALSE;
  // No delete sharing: while this handle is open the folder cannot be renamed or removed.
  HANDLE folder = CreateFileW(state->install_dir, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (folder == INVALID_HANDLE_VALUE) return FALSE;
  // A folder made here has the protected list from its creation; one that was there before (or
  // that someone else made first) gets it when nothing but ours is inside, and what is written
  // into it is protected file by file in any case.
  if (Redirects(folder, &state->scratch) || (!made && HoldsOnlyPackFiles(state) && !Protect(folder, kFolderSecurity))) {
    CloseHandle(folder);
    return FALSE;
  }
  state->destination = folder;
  state->protect_files = !made;
  return TRUE;
}

void ReleaseDestination(SetupState *state) {
  if (state->destination) CloseHandle(state->destination);
  state->destination = NULL;
}
