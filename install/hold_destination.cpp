/// \file
/// HoldDestination: before the first file is written, the destination's real path is walked
/// from its root down, each folder opened as itself under a parent still held: a folder that is
/// missing is made there and then, with the installation's own list, and looked at as it is
/// made. Every folder must be a folder of its own and, where the destination was judged
/// administrators-only, still trusted; the destination itself must be the one judged (or the
/// one just made) and lie where it was judged to. It is then held without delete sharing until
/// the last step has run, so that it can be neither renamed nor replaced meanwhile. Nothing
/// here changes the owner or list of a folder that was there.
#include "install/install.h"

#include <sddl.h>

#include "common/final_path.h"
#include "common/path_text.h"
#include "common/text_copy.h"

// Programs in the destination are run by every user and, through the uninstall entry,
// elevated: only administrators may change the folders made for them.
static const WCHAR kDestinationAccess[] = DESTINATION_FOLDER_ACCESS;

// What the walk needs: the verdict it keeps to, the trust rule's reading, and the list a folder
// it makes gets (none on a share, whose server keeps its own).
struct HoldWalk {
  SetupState *state;
  TrustContext trust;
  SECURITY_ATTRIBUTES made;
};

// No delete sharing: while this handle is open the folder can be neither renamed nor removed.
static HANDLE HoldFolder(LPCWSTR path) {
  return CreateFileW(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
}

// A folder of its own (a mount point of a volume's root counts: it is that volume's root), not
// a file, a junction or a symbolic link.
static BOOL IsOwnFolder(HANDLE folder, SetupScratch *scratch) {
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag) ||
      !(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return FALSE;
  return !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !IsReparseTagNameSurrogate(tag.ReparseTag) ||
         IsVolumeMountPoint(folder, scratch);
}

// A folder of its own and, for an administrators-only destination, one the trust rule still
// accepts.
static BOOL IsSoundFolder(HoldWalk *walk, HANDLE folder, BOOL destination) {
  if (!IsOwnFolder(folder, &walk->state->scratch)) return FALSE;
  return !walk->state->judged.trusted || FolderIsTrusted(&walk->trust, folder, destination);
}

// The destination as it was given, where it is there: a junction or symbolic link there is
// refused, whatever it leads to; a mount point is its volume's root.
static BOOL GivenFolderIsOwn(SetupState *state) {
  WCHAR given[SETUP_PATH_UNITS];
  if (!CopyText(given, SETUP_PATH_UNITS, state->install_dir)) return FALSE;
  int end = lstrlenW(given);
  if (end > 3 && IsPathSeparator(given[end - 1])) given[end - 1] = 0;  // the folder, not a name in it
  HANDLE folder = HoldFolder(given);
  if (folder == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
  BOOL own = IsOwnFolder(folder, &state->scratch);
  CloseHandle(folder);
  return own;
}

// One folder of the chain, its parent held: opened, or made and then opened, and looked at.
// *made tells whether it was made here. INVALID_HANDLE_VALUE: nothing may be written below it.
static HANDLE HoldOrMake(HoldWalk *walk, LPCWSTR path, BOOL root, BOOL destination, BOOL *made) {
  *made = FALSE;
  HANDLE folder = HoldFolder(path);
  DWORD error = GetLastError();
  if (folder == INVALID_HANDLE_VALUE && !root && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
    // A folder someone else makes first makes this fail: it was not there when judged.
    if (!CreateDirectoryW(path, walk->made.lpSecurityDescriptor ? &walk->made : NULL)) return INVALID_HANDLE_VALUE;
    *made = TRUE;
    folder = HoldFolder(path);
  }
  if (folder != INVALID_HANDLE_VALUE && !IsSoundFolder(walk, folder, destination)) {
    CloseHandle(folder);
    folder = INVALID_HANDLE_VALUE;
  }
  return folder;
}

// The destination held as the folder judged: the same one where one was there, else the one
// made just now, and where it was judged to lie, as its own handle tells.
static BOOL IsJudgedFolder(const JudgedDestination *judged, HANDLE folder, BOOL made) {
  BY_HANDLE_FILE_INFORMATION info;
  if (judged->existed) {
    if (!GetFileInformationByHandle(folder, &info) || info.dwVolumeSerialNumber != judged->volume_serial ||
        info.nFileIndexHigh != judged->index_high || info.nFileIndexLow != judged->index_low)
      return FALSE;
  } else if (!made) {
    return FALSE;  // someone else made it in between, or a step before made it and could not hold it
  }
  WCHAR real[SETUP_PATH_UNITS];
  return FinalPath(folder, real, SETUP_PATH_UNITS) && lstrcmpiW(real, judged->final_path) == 0;
}

// Walks the real path from its root (a drive's "C:\", a share's "\\server\share\") down.
static HANDLE HoldChain(HoldWalk *walk) {
  WCHAR path[SETUP_PATH_UNITS];
  if (!CopyText(path, SETUP_PATH_UNITS, walk->state->judged.final_path) || !AppendText(path, SETUP_PATH_UNITS, L"\\"))
    return INVALID_HANDLE_VALUE;
  int length = lstrlenW(path);
  int first = IsPathSeparator(path[0]) && IsPathSeparator(path[1]) ? 4 : 1;  // the root's separator
  int separators = 0;
  HANDLE parent = INVALID_HANDLE_VALUE;
  BOOL made = FALSE;
  for (int i = 0; i < length; ++i) {
    if (!IsPathSeparator(path[i]) || ++separators < first) continue;
    BOOL root = separators == first, destination = i == length - 1;
    int end = root ? i + 1 : i;  // a root is named with its separator, any other folder without
    WCHAR kept = path[end];
    path[end] = 0;
    HANDLE folder = HoldOrMake(walk, path, root, destination, &made);
    path[end] = kept;
    if (parent != INVALID_HANDLE_VALUE) CloseHandle(parent);
    parent = folder;
    if (folder == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  }
  if (parent != INVALID_HANDLE_VALUE && !IsJudgedFolder(&walk->state->judged, parent, made)) {
    CloseHandle(parent);
    return INVALID_HANDLE_VALUE;
  }
  if (parent != INVALID_HANDLE_VALUE && made) walk->state->judged.made = TRUE;
  return parent;
}

BOOL HoldDestination(SetupState *state) {
  if (state->destination) return TRUE;
  if (!state->judged.judged || !GivenFolderIsOwn(state)) return FALSE;
  HoldWalk walk;
  walk.state = state;
  walk.made.nLength = sizeof walk.made;
  walk.made.lpSecurityDescriptor = NULL;
  walk.made.bInheritHandle = FALSE;
  if (state->judged.trusted && !OpenTrustContext(&walk.trust)) return FALSE;
  // A folder that cannot be protected is not made open instead.
  if (!state->judged.remote &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(kDestinationAccess, SDDL_REVISION_1,
                                                            &walk.made.lpSecurityDescriptor, NULL))
    return FALSE;
  HANDLE folder = HoldChain(&walk);
  if (walk.made.lpSecurityDescriptor) LocalFree(walk.made.lpSecurityDescriptor);
  if (folder == INVALID_HANDLE_VALUE) return FALSE;
  state->destination = folder;
  return TRUE;
}

void ReleaseDestination(SetupState *state) {
  if (state->destination) CloseHandle(state->destination);
  state->destination = NULL;
}
