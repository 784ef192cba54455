/// \file
/// The destination module's own parts: the trust rule, what a folder opened as itself is, the
/// walk of a path's folders, the real path of an open object and the one way a program file is
/// written. Only destination/ and the tests that take these parts apart include this.
#pragma once
#include <windows.h>

#include "destination/destination.h"
#include "payload/payload.h"

// The access entries of the destination and what is written there: SYSTEM and Administrators
// full control, Users read and execute. `inherit` is "OICI" for a folder (passed on to what it
// holds) and "" for a file.
#define DESTINATION_ACES(inherit) \
  L"(A;" inherit L";FA;;;SY)(A;" inherit L";FA;;;BA)(A;" inherit L";0x1200a9;;;BU)"
// Protected ("P"): nothing the parent allows is added.
#define DESTINATION_FOLDER_ACCESS L"D:P" DESTINATION_ACES(L"OICI")
#define DESTINATION_OWNER L"O:BA"

// What a folder opened as itself is: unreadable, a file, a folder, a reparse point that sends
// nothing elsewhere (cloud files), a mount point of a volume's root ("\??\Volume{GUID}\"),
// or a junction or symbolic link.
enum FolderKind { FOLDER_UNREAD, FOLDER_FILE, FOLDER_PLAIN, FOLDER_REPARSE, FOLDER_MOUNT_POINT, FOLDER_LINK };

// What the trust rule reads a folder's security with.
struct TrustContext {
  PSID user;                     // the installing user, from the process token; may be null
  DWORD_PTR token_user[16];      // TOKEN_USER and the SID behind it
  DWORD_PTR descriptor[2048 / sizeof(DWORD_PTR)];  // one folder's owner and access list
};
BOOL OpenTrustContext(TrustContext *context);
// SYSTEM, Administrators, TrustedInstaller, the installing user.
BOOL IsTrustedSid(const TrustContext *context, PSID sid);
// One folder of the destination's chain, opened as itself with READ_CONTROL: owned by a trusted
// account, and no other account may delete it, change its list or owner, or (above the
// destination) remove what it holds, or (the destination) add or change what it holds. A folder
// that is a reparse point besides: no other account may write its data or its attributes, and
// so set anew where it leads.
BOOL FolderIsTrusted(TrustContext *context, HANDLE folder, BOOL destination);
BOOL LinkIsTrusted(TrustContext *context, HANDLE link, BOOL destination);
// The rule a folder of the chain is judged by, as what it is: an unread one is not trusted, a
// reparse point is judged as a link, any other as a folder.
BOOL KindIsTrusted(TrustContext *context, HANDLE folder, FolderKind kind, BOOL destination);

// The folder at `path`, opened to be listed and held: while the handle is open it can be
// neither renamed nor removed. Opened as itself, a junction or link is not followed and what the
// folder is comes in *kind; else it is followed as the system follows it to a file, and *kind
// says FOLDER_PLAIN. INVALID_HANDLE_VALUE, with the platform's error, when it cannot be opened.
HANDLE OpenFolder(LPCWSTR path, BOOL as_itself, FolderKind *kind, SetupScratch *scratch);

// One folder of a path being walked: the path cut behind the folder's name, where its
// separator stands and where its name ends, whether it is the root or the last folder.
struct FolderStep {
  LPCWSTR folder;
  int separator;
  int name_end;
  BOOL root;
  BOOL last;
};
// FALSE stops the walk.
typedef BOOL (*FolderVisit)(void *context, const FolderStep *step);
// Visits each folder of `path` (with its trailing separator) from its root down; FALSE when a
// visit stopped it or the path has no root. The path is cut in place and given back whole.
BOOL WalkFolders(LPWSTR path, FolderVisit visit, void *context);

// The judgement of JudgeDestination for any path (with its trailing separator), into *judged.
void JudgeFolderChain(LPCWSTR path, JudgedDestination *judged);

// Where an open file or folder really lies, in its plain form (C:\a, \\server\share\a) without
// a trailing separator; FALSE when it cannot be had or does not fit in `units`.
BOOL FinalPath(HANDLE object, LPWSTR path, DWORD units);

// Where a file must really lie once written (its path with every junction and link resolved,
// as FinalPath gives it; null: wherever its folder's name leads) and the owner and list it is
// made with (null: what its folder passes on, as on a share).
struct FilePlacement {
  LPCWSTR real_path;
  PSECURITY_DESCRIPTOR security;
};
// The file is made new beside `path` and, once written in full, put in the name's place by its
// own handle: whatever stood there is replaced, never written through. `place` may be null.
// Nothing on disk changes unless the result is WRITE_OK: a new file the call made and could not
// finish goes again through its handle, and what stood at the name stays. A directory, or a
// read-only, hidden or system file at the name is refused as creating the file over it would
// be (WRITE_NOT_OPENED).
DWORD WriteComponentFile(const OutputBuffer *buffer, LPCWSTR path, DWORD offset, DWORD size,
                         const FILETIME *time, const FilePlacement *place);
