/// \file
/// HoldDestination: before the first file is written, the destination folder is made, opened
/// as itself (not as what a reparse point leads to) and held without delete sharing until the
/// last step has run, so that it can be neither renamed nor replaced meanwhile. It must be the
/// folder that was judged: the same folder where one was there, one made now where none was,
/// the same real path, and a chain that is still as trusted as it was. A folder that sends its
/// path elsewhere is refused. Nothing here changes a folder's owner or list.
#include "install/install.h"

// TRUE when the folder, opened as itself, is not a folder of its own: a file, a junction or a
// symbolic link (a name-surrogate reparse point). Mount points of a volume's root and reparse
// points that redirect nothing (cloud files) are the folder itself.
static BOOL Redirects(HANDLE folder, SetupScratch *scratch) {
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag)) return TRUE;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return TRUE;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !IsReparseTagNameSurrogate(tag.ReparseTag)) return FALSE;
  return !IsVolumeMountPoint(folder, scratch);
}

static BOOL IsJudgedFolder(SetupState *state, HANDLE folder, BOOL made) {
  const JudgedDestination *judged = &state->judged;
  if (!judged->judged) return FALSE;
  WCHAR real[SETUP_PATH_UNITS];
  if (!RealFolderPath(state->install_dir, real, SETUP_PATH_UNITS) || lstrcmpiW(real, judged->final_path) != 0)
    return FALSE;
  BY_HANDLE_FILE_INFORMATION info;
  if (judged->existed) {
    if (!GetFileInformationByHandle(folder, &info) || info.dwVolumeSerialNumber != judged->volume_serial ||
        info.nFileIndexHigh != judged->index_high || info.nFileIndexLow != judged->index_low)
      return FALSE;
  } else if (!made && !judged->made) {
    return FALSE;  // someone else made it in between
  }
  if (!judged->trusted) return TRUE;  // the person accepted this folder as it was
  // Held now: nothing can take its place any more, so one more look at the chain settles it.
  JudgedDestination now;
  JudgeFolderChain(state->install_dir, &now);
  return now.trusted && lstrcmpiW(now.final_path, judged->final_path) == 0;
}

BOOL HoldDestination(SetupState *state) {
  if (state->destination) return TRUE;
  BOOL made = FALSE;
  if (!CreateDestinationChain(state->install_dir, &made)) return FALSE;
  if (made) state->judged.made = TRUE;
  // No delete sharing: while this handle is open the folder cannot be renamed or removed.
  HANDLE folder = CreateFileW(state->install_dir, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (folder == INVALID_HANDLE_VALUE) return FALSE;
  if (Redirects(folder, &state->scratch) || !IsJudgedFolder(state, folder, made)) {
    CloseHandle(folder);
    return FALSE;
  }
  state->destination = folder;
  // In a folder others may change, a name that leads elsewhere is not written through, and on a
  // local drive each file gets the protected list itself.
  state->protect_files = !state->judged.trusted;
  return TRUE;
}

void ReleaseDestination(SetupState *state) {
  if (state->destination) CloseHandle(state->destination);
  state->destination = NULL;
}
