/// \file
/// JudgeDestination: whether the destination is administrators-only. It is when the folder
/// (if it is there) and every folder above it up to its drive's root are trusted one by one
/// (FolderIsTrusted), each read through a handle opened as itself. A junction or link above it
/// is accepted only where nobody else may change it or where it leads; a mount point only when
/// it leads to a volume's root, which is judged too. Where the real path differs from the one
/// given (a junction, a link, a mount point, a drive letter standing for a folder), the real
/// chain is judged as well. A destination on another machine is not: that machine enforces its
/// permissions. Nothing is written; what is found is kept so that the folder held later can be
/// matched against it.
#include "destination/destination_parts.h"

#include "common/path_text.h"
#include "common/text_copy.h"

// Where a walk got to: its verdict, and how much of the path the deepest folder that was there
// spans.
struct ChainWalk {
  TrustContext *context;
  SetupScratch *scratch;
  BOOL trusted;
  BOOL redirected;  // a junction or link above the destination sends the rest elsewhere
  BOOL link_here;   // the destination itself is a junction or link
  int deepest_units;  // how much of the path it spans, its separator included
  int deepest_name;   // how much of the path names it (a root with its separator, others without)
};

// One folder of the chain, opened as itself. A mount point is judged with the root it leads to.
static void JudgeFolder(ChainWalk *walk, LPCWSTR prefix, HANDLE folder, FolderKind kind, BOOL destination) {
  BOOL trusted = KindIsTrusted(walk->context, folder, kind, destination);
  if (kind == FOLDER_MOUNT_POINT) {
    HANDLE root = OpenFolder(prefix, FALSE, &kind, walk->scratch);
    trusted = trusted && root != INVALID_HANDLE_VALUE && FolderIsTrusted(walk->context, root, destination);
    if (root != INVALID_HANDLE_VALUE) CloseHandle(root);
  } else if (kind == FOLDER_LINK) {
    // At the destination itself only a mount point may stand; the folder held refuses the rest.
    *(destination ? &walk->link_here : &walk->redirected) = TRUE;
  }
  if (!trusted) walk->trusted = FALSE;
}

// A path on a local volume with a drive letter; anything else (a share, a network drive, a drive
// that is not there) is another machine's or nobody's.
static BOOL IsLocalDrivePath(LPCWSTR path) {
  PathRoot root = FindPathRoot(path);
  if (root.kind != ROOT_DRIVE || root.units != root.prefix + 3) return FALSE;
  WCHAR drive[4] = {path[root.prefix], L':', L'\\', 0};
  UINT type = GetDriveTypeW(drive);
  return type != DRIVE_REMOTE && type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

// One folder of the walk, opened as itself; the walk ends at the first that is not there.
static BOOL JudgeStep(void *context, const FolderStep *step) {
  ChainWalk *walk = (ChainWalk *)context;
  FolderKind kind;
  HANDLE folder = OpenFolder(step->folder, TRUE, &kind, walk->scratch);
  if (folder == INVALID_HANDLE_VALUE) {
    // What is not there yet will be made with the installation's own list.
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) walk->trusted = FALSE;
    return FALSE;
  }
  JudgeFolder(walk, step->folder, folder, kind, step->last);
  CloseHandle(folder);
  walk->deepest_units = step->separator + 1;
  walk->deepest_name = step->name_end;
  return TRUE;
}

// Walks `path` (with its trailing separator) from its root down, as far as it exists.
static void WalkChain(LPWSTR path, ChainWalk *walk) {
  walk->trusted = IsLocalDrivePath(path);
  walk->redirected = FALSE;
  walk->link_here = FALSE;
  walk->deepest_units = 0;
  walk->deepest_name = 0;
  WalkFolders(path, JudgeStep, walk);
}

// The real path of the deepest folder found, opened following what it is as the folder held
// later is (a mount point is the root of its volume), and behind it the part of the path still
// to be made; the deepest folder's identity in *info.
static BOOL RealPath(LPWSTR path, ChainWalk *walk, LPWSTR real, BY_HANDLE_FILE_INFORMATION *info) {
  if (!walk->deepest_units) return FALSE;
  WCHAR kept = path[walk->deepest_name];
  path[walk->deepest_name] = 0;
  FolderKind kind;
  HANDLE folder = OpenFolder(path, FALSE, &kind, walk->scratch);
  path[walk->deepest_name] = kept;
  if (folder == INVALID_HANDLE_VALUE) return FALSE;
  BOOL found = FinalPath(folder, real, SETUP_PATH_UNITS) && GetFileInformationByHandle(folder, info);
  CloseHandle(folder);
  if (!found || !AppendText(real, SETUP_PATH_UNITS, L"\\") || !AppendText(real, SETUP_PATH_UNITS, path + walk->deepest_units))
    return FALSE;
  int end = lstrlenW(real);
  if (IsPathSeparator(real[end - 1])) real[end - 1] = 0;  // the path's own trailing separator
  return TRUE;
}

void JudgeFolderChain(LPCWSTR path, JudgedDestination *judged) {
  ZeroMemory(judged, sizeof *judged);
  TrustContext context;
  SetupScratch scratch;
  WCHAR walked[SETUP_PATH_UNITS];
  if (!CopyText(walked, SETUP_PATH_UNITS, path)) return;
  // Either separator: the real path and the name given are compared with backslashes.
  int length = lstrlenW(walked);
  for (int i = 0; i < length; ++i)
    if (walked[i] == L'/') walked[i] = L'\\';
  BOOL known_user = OpenTrustContext(&context);
  ChainWalk walk;
  walk.context = &context;
  walk.scratch = &scratch;
  WalkChain(walked, &walk);
  BY_HANDLE_FILE_INFORMATION info;
  judged->judged = RealPath(walked, &walk, judged->final_path, &info);
  judged->trusted = known_user && walk.trusted && judged->judged;
  judged->refused = walk.link_here;
  judged->remote = !IsLocalDrivePath(judged->final_path);
  if (judged->judged && walk.deepest_units == length) {
    judged->existed = TRUE;
    judged->volume_serial = info.dwVolumeSerialNumber;
    judged->index_high = info.nFileIndexHigh;
    judged->index_low = info.nFileIndexLow;
  }
  // Named as it lies: the path given, without its trailing separator, is the real path.
  if (length && walked[length - 1] == L'\\') walked[length - 1] = 0;
  judged->elsewhere = judged->judged && lstrcmpiW(walked, judged->final_path) != 0;
  // The files land where the real path leads, whatever led there: that chain is judged as well,
  // from its own volume's root, and it may lead on no further.
  if (judged->trusted && (walk.redirected || judged->elsewhere)) {
    if (CopyText(walked, SETUP_PATH_UNITS, judged->final_path) && AppendText(walked, SETUP_PATH_UNITS, L"\\")) {
      WalkChain(walked, &walk);
    } else {
      walk.trusted = FALSE;
    }
    judged->trusted = walk.trusted && !walk.redirected;
  }
}

void JudgeDestination(SetupState *state) { JudgeFolderChain(state->install_dir, &state->judged); }
