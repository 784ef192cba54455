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
#include "install/install.h"

#include "common/final_path.h"
#include "common/path_text.h"
#include "common/text_copy.h"

static HANDLE OpenFolder(LPCWSTR path, DWORD reparse_flag) {
  return CreateFileW(path, READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | reparse_flag, NULL);
}

// Where a walk got to: its verdict, the deepest folder that was there (held open) and how much
// of the path that folder spans.
struct ChainWalk {
  TrustContext *context;
  SetupScratch *scratch;
  BOOL trusted;
  BOOL redirected;  // a junction or link above the destination sends the rest elsewhere
  BOOL link_here;   // the destination itself is a junction or link
  HANDLE deepest;
  int deepest_units;  // how much of the path it spans, its separator included
  int deepest_name;   // how much of the path names it (a root with its separator, others without)
};

// One folder of the chain, opened as itself. A mount point is judged with the root it leads to.
static void JudgeLink(TrustContext *context, SetupScratch *scratch, LPCWSTR prefix, HANDLE folder, BOOL destination,
                      ChainWalk *walk) {
  FolderKind kind = ReadFolderKind(folder, scratch);
  if (kind == FOLDER_UNREAD) {
    walk->trusted = FALSE;
    return;
  }
  BOOL reparse_point = kind >= FOLDER_REPARSE;
  if (!(reparse_point ? LinkIsTrusted : FolderIsTrusted)(context, folder, destination)) walk->trusted = FALSE;
  if (kind < FOLDER_MOUNT_POINT) return;
  // At the destination itself only a mount point may stand; the folder held refuses the rest.
  if (kind == FOLDER_MOUNT_POINT) {
    HANDLE root = OpenFolder(prefix, 0);
    if (root == INVALID_HANDLE_VALUE || !FolderIsTrusted(context, root, destination)) walk->trusted = FALSE;
    if (root != INVALID_HANDLE_VALUE) CloseHandle(root);
  } else if (destination) {
    walk->link_here = TRUE;
  } else {
    walk->redirected = TRUE;
  }
}

// A drive letter's path on a local volume; anything else (a share, a network drive, a drive that
// is not there) is another machine's or nobody's.
static BOOL IsLocalDrivePath(LPCWSTR path) {
  if (lstrlenW(path) < 3 || path[1] != L':' || !IsPathSeparator(path[2])) return FALSE;
  WCHAR root[4] = {path[0], L':', L'\\', 0};
  UINT type = GetDriveTypeW(root);
  return type != DRIVE_REMOTE && type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

// One folder of the walk, opened as itself; the walk ends at the first that is not there.
static BOOL JudgeStep(void *context, const FolderStep *step) {
  ChainWalk *walk = (ChainWalk *)context;
  HANDLE folder = OpenFolder(step->folder, FILE_FLAG_OPEN_REPARSE_POINT);
  DWORD error = GetLastError();
  if (folder == INVALID_HANDLE_VALUE) {
    // What is not there yet will be made with the installation's own list.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) walk->trusted = FALSE;
    return FALSE;
  }
  JudgeLink(walk->context, walk->scratch, step->folder, folder, step->last, walk);
  if (walk->deepest) CloseHandle(walk->deepest);
  walk->deepest = folder;
  walk->deepest_units = step->separator + 1;
  walk->deepest_name = step->name_end;
  return TRUE;
}

// Walks `path` (with its trailing separator) from its drive's root down, as far as it exists.
static void WalkChain(LPWSTR path, ChainWalk *walk) {
  walk->trusted = IsLocalDrivePath(path);
  walk->redirected = FALSE;
  walk->link_here = FALSE;
  walk->deepest = NULL;
  walk->deepest_units = 0;
  walk->deepest_name = 0;
  WalkFolders(path, JudgeStep, walk);
}

// The real path and identity of the folder a path leads to: opened following what it is, as
// the folder held later is (a mount point is the root of its volume).
static BOOL RealFolder(LPCWSTR folder_path, LPWSTR real, DWORD units, BY_HANDLE_FILE_INFORMATION *info) {
  HANDLE folder = OpenFolder(folder_path, 0);
  if (folder == INVALID_HANDLE_VALUE) return FALSE;
  BOOL found = FinalPath(folder, real, units) && GetFileInformationByHandle(folder, info);
  CloseHandle(folder);
  return found;
}

// The real path of the deepest folder found, and behind it the part of the path still to be
// made; the deepest folder's identity in *info.
static BOOL RealPath(LPWSTR path, const ChainWalk *walk, LPWSTR real, DWORD units, BY_HANDLE_FILE_INFORMATION *info) {
  if (!walk->deepest) return FALSE;
  WCHAR kept = path[walk->deepest_name];
  path[walk->deepest_name] = 0;
  BOOL found = RealFolder(path, real, units, info);
  path[walk->deepest_name] = kept;
  if (!found || !AppendText(real, units, L"\\") || !AppendText(real, units, path + walk->deepest_units))
    return FALSE;
  int end = lstrlenW(real);
  for (int i = 0; i < end; ++i)
    if (real[i] == L'/') real[i] = L'\\';
  if (end > 0 && IsPathSeparator(real[end - 1])) real[end - 1] = 0;
  return TRUE;
}

// Whether `given` (with its trailing separator) names the folder as its real path does, either
// separator and any case alike.
static BOOL NamedAsItLies(LPWSTR given, LPCWSTR real) {
  int end = lstrlenW(given);
  for (int i = 0; i < end; ++i)
    if (given[i] == L'/') given[i] = L'\\';
  if (end > 0 && given[end - 1] == L'\\') given[end - 1] = 0;
  return lstrcmpiW(given, real) == 0;
}

void JudgeFolderChain(LPCWSTR path, JudgedDestination *judged) {
  ZeroMemory(judged, sizeof *judged);
  TrustContext context;
  SetupScratch scratch;
  WCHAR walked[SETUP_PATH_UNITS];
  if (!CopyText(walked, SETUP_PATH_UNITS, path)) return;
  BOOL known_user = OpenTrustContext(&context);
  ChainWalk walk;
  walk.context = &context;
  walk.scratch = &scratch;
  WalkChain(walked, &walk);
  BY_HANDLE_FILE_INFORMATION info;
  judged->judged = RealPath(walked, &walk, judged->final_path, SETUP_PATH_UNITS, &info);
  judged->trusted = known_user && walk.trusted && judged->judged;
  judged->refused = walk.link_here;
  judged->remote = !IsLocalDrivePath(judged->final_path);
  if (judged->judged && walk.deepest_units == lstrlenW(walked)) {
    judged->existed = TRUE;
    judged->volume_serial = info.dwVolumeSerialNumber;
    judged->index_high = info.nFileIndexHigh;
    judged->index_low = info.nFileIndexLow;
  }
  if (walk.deepest) CloseHandle(walk.deepest);
  judged->elsewhere = judged->judged && !NamedAsItLies(walked, judged->final_path);
  // The files land where the real path leads, whatever led there: that chain is judged as well,
  // from its own volume's root, and it may lead on no further.
  if (judged->trusted && (walk.redirected || judged->elsewhere)) {
    if (CopyText(walked, SETUP_PATH_UNITS, judged->final_path) && AppendText(walked, SETUP_PATH_UNITS, L"\\")) {
      WalkChain(walked, &walk);
      if (walk.deepest) CloseHandle(walk.deepest);
    } else {
      walk.trusted = FALSE;
    }
    judged->trusted = walk.trusted && !walk.redirected;
  }
}

void JudgeDestination(SetupState *state) { JudgeFolderChain(state->install_dir, &state->judged); }
