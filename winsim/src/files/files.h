/// \file
/// files/: files, folders and volumes on the host sandbox: Windows paths resolved onto it,
/// file handles, moves, reparse points, folder listing and volume answers. It includes world/,
/// security/ (every object's owner and list) and registry/ (where pending renames are kept).
#pragma once

#include "../world/world.h"

#include <winsim_test_uninstall.h>  // PendingRename

namespace winsim {

// --- Paths (paths.cpp) ---------------------------------------------------------------------
// Windows path resolution onto the sandbox: drive letters, UNC shares, rooted and relative
// paths, both separators, case-insensitive names.

struct Resolved {
  DWORD error = 0;             // non-zero: the path is malformed or its volume is unknown
  std::string host;            // host path of the whole path
  std::string volume_key;      // "c:" or "\\server\share"
  bool exists = false;         // the whole path exists
  bool is_dir = false;         // ... as a folder
  bool parent_exists = false;  // every component before the last exists as a folder
  bool is_root = false;        // the path names a volume root
  bool trailing_sep = false;   // the path ends in a separator
};

Resolved Resolve(LPCWSTR path);

// --- Host objects (host_objects.cpp) -------------------------------------------------------
// The host path of what a handle opened at `host` really is (every link resolved; the last
// component kept when it is a reparse point opened as itself); "" when there is none.
std::string RealHostPath(const std::string &host, bool as_itself);
// The volume holding a real host path, and the path below its root ("\a\b", "" for the root):
// a share before a drive letter mapped to it, never a letter that stands for a folder.
const Volume *VolumeOf(const std::string &real, std::string *below);
// The attributes of what a handle opened at `host` refers to: a folder or a file (with its
// recorded read-only bit), and a reparse point's mark when it was opened as itself.
DWORD ObjectAttributes(const std::string &host, bool as_itself);
// The whole content of the file at a host path; false when it cannot be read.
bool ReadHostFile(const std::string &host, std::vector<uint8_t> *bytes);

// --- File handles (files.cpp) --------------------------------------------------------------
// Whether some open handle on the file does not share delete access (so it can be neither
// deleted nor renamed now).
bool OpenWithoutDeleteSharing(const std::string &host);
// Whether some handle is open on a file or folder inside the folder `host`.
bool OpenBelow(const std::string &host);
// What an open file handle refers to: its host path, the access it was opened with, and
// whether it is a reparse point opened as itself. False for an unknown handle.
bool HandleTarget(HANDLE h, std::string *host, DWORD *access, bool *as_itself);
// Renames the host object `from` to `to`, replacing what stood there (`replaced_host`: its host
// path, "" for nothing), and moves what winsim records by path along.
bool RenameObject(const std::string &from, const std::string &replaced_host, const std::string &to, bool is_dir);
// Points an open handle at the name its file was renamed to.
void RetargetHandle(HANDLE h, const std::string &host);
// Marks the file of an open handle to go when the handle closes (FILE_DISPOSITION_INFO).
void DeleteOnClose(HANDLE h, bool on);
// Removes a file's name as DeleteFileW does once every check has passed.
bool UnlinkFile(const std::string &host);
// The host file descriptor behind a file handle, -1 for none.
int HandleDescriptor(HANDLE h);
// File handles open now; ResetHandles closes them all.
size_t OpenFileHandles();
void ResetHandles();

// --- Elsewhere in the room -----------------------------------------------------------------
// file_find.cpp: find handles FindFirstFileW gave out and FindClose has not taken back.
size_t OpenFindHandles();
// file_move.cpp: the moves and removals MOVEFILE_DELAY_UNTIL_REBOOT scheduled, in their order
// (a new world has none), and their copy in the registry's PendingFileRenameOperations.
std::vector<PendingRename> &PendingMoves();
void ForgetPendingMoves();
// volume_path.cpp: a drive's volume GUID name, "\\?\Volume{...}\".
std::string VolumeGuidName(char letter);

}  // namespace winsim
