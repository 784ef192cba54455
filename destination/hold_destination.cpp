/// \file
/// HoldDestination: before the first file is written, the destination's real path is walked
/// from its root down, each folder opened as itself under a parent still held: a folder that is
/// missing is made there and then, with the installation's own list, and looked at as it is
/// made. Every folder must be a folder of its own and, where the destination was judged
/// administrators-only, still trusted; the destination itself must be the one judged (or the
/// one just made) and lie where it was judged to. It is then held without delete sharing until
/// the last step has run, so that it can be neither renamed nor replaced meanwhile. Nothing
/// here changes the owner or list of a folder that was there.
#include "destination/destination_parts.h"

#include <sddl.h>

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
  HANDLE held;       // the deepest folder so far
  BOOL made_last;    // it was made by this walk
};

// One folder of the chain, its parent held: opened as itself, or made and then opened, and
// looked at: a folder of its own (a mount point of a volume's root counts: it is that volume's
// root), not a file, a junction or a symbolic link, and for an administrators-only destination
// one the trust rule still accepts. *made tells whether it was made here. INVALID_HANDLE_VALUE:
// nothing may be written below it.
static HANDLE HoldOrMake(HoldWalk *walk, LPCWSTR path, BOOL root, BOOL destination, BOOL *made) {
  *made = FALSE;
  FolderKind kind;
  HANDLE folder = OpenFolder(path, TRUE, &kind, &walk->state->scratch);
  DWORD error = GetLastError();
  if (folder == INVALID_HANDLE_VALUE && !root && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
    // A folder someone else makes first makes this fail: it was not there when judged.
    if (!CreateDirectoryW(path, walk->made.lpSecurityDescriptor ? &walk->made : NULL)) return INVALID_HANDLE_VALUE;
    *made = TRUE;
    folder = OpenFolder(path, TRUE, &kind, &walk->state->scratch);
  }
  if (folder == INVALID_HANDLE_VALUE) return folder;
  if (kind < FOLDER_PLAIN || kind == FOLDER_LINK ||
      (walk->state->judged.trusted && !KindIsTrusted(&walk->trust, folder, kind, destination))) {
    CloseHandle(folder);
    return INVALID_HANDLE_VALUE;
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

// One folder of the real path, the one above still held; the walk ends at the first that fails.
static BOOL HoldStep(void *context, const FolderStep *step) {
  HoldWalk *walk = (HoldWalk *)context;
  HANDLE folder = HoldOrMake(walk, step->folder, step->root, step->last, &walk->made_last);
  if (walk->held != INVALID_HANDLE_VALUE) CloseHandle(walk->held);
  walk->held = folder;
  return folder != INVALID_HANDLE_VALUE;
}

// Walks the real path from its root ("C:\", "\\server\share\") down; the destination held.
static HANDLE HoldChain(HoldWalk *walk) {
  WCHAR path[SETUP_PATH_UNITS];
  walk->held = INVALID_HANDLE_VALUE;
  walk->made_last = FALSE;
  if (!CopyText(path, SETUP_PATH_UNITS, walk->state->judged.final_path) || !AppendText(path, SETUP_PATH_UNITS, L"\\") ||
      !WalkFolders(path, HoldStep, walk))
    return INVALID_HANDLE_VALUE;
  if (!IsJudgedFolder(&walk->state->judged, walk->held, walk->made_last)) {
    CloseHandle(walk->held);
    return INVALID_HANDLE_VALUE;
  }
  if (walk->made_last) walk->state->judged.made = TRUE;
  return walk->held;
}

BOOL HoldDestination(SetupState *state) {
  if (state->destination) return TRUE;
  if (!state->judged.judged || state->judged.refused) return FALSE;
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
