/// \file
/// The installation: the nine timer-driven steps, folder creation, shortcuts and the registry
/// entries they write.
#pragma once
#include <windows.h>

#include "common/pack_programs.h"
#include "state/setup_state.h"

const DWORD INSTALL_VALUE_UNITS = 308;  // a full file path plus quotes and arguments

// The two registry value strings of one step, each with its byte count (terminator included).
struct InstallValues {
  WCHAR icon_value[INSTALL_VALUE_UNITS];     // path followed by ",0"
  DWORD icon_bytes;
  WCHAR command_value[INSTALL_VALUE_UNITS];  // quoted path, for components followed by "%1" quoted
  DWORD command_bytes;
};

// The longest file name appended to the destination folder.
const int INSTALL_LONGEST_FILE_NAME = PackLongestFileName();

void RunInstallStep(DWORD step);

// "Software" and each name up to the first null one behind a backslash, in the state's scratch
// area; null when they do not fit there (256 units, terminator included).
LPWSTR BuildRegistryPath(SetupState *state, LPCWSTR name1, LPCWSTR name2, LPCWSTR name3, LPCWSTR name4,
                         LPCWSTR name5, LPCWSTR name6);

// The access entries of the destination and what is written there: SYSTEM and Administrators
// full control, Users read and execute. `inherit` is "OICI" for a folder (passed on to what it
// holds) and "" for a file.
#define DESTINATION_ACES(inherit) \
  L"(A;" inherit L";FA;;;SY)(A;" inherit L";FA;;;BA)(A;" inherit L";0x1200a9;;;BU)"
// Protected ("P"): nothing the parent allows is added.
#define DESTINATION_FOLDER_ACCESS L"D:P" DESTINATION_ACES(L"OICI")
#define DESTINATION_OWNER L"O:BA"

// Every missing folder along a path (the Start Menu folder's), inheriting its parent's list.
BOOL CreateDirectoryChain(LPCWSTR path);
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
// destination) remove what it holds, or (the destination) add or change what it holds.
BOOL FolderIsTrusted(TrustContext *context, HANDLE folder, BOOL destination);
// The same for a folder that is a reparse point: besides, no other account may write its data
// or its attributes, and so set anew where it leads.
BOOL LinkIsTrusted(TrustContext *context, HANDLE link, BOOL destination);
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
// visit stopped it. The path is cut in place and given back whole.
BOOL WalkFolders(LPWSTR path, FolderVisit visit, void *context);
// Judges install_dir into state->judged: administrators-only or not, and where it really lies
// (see judge_destination.cpp). Writes nothing.
void JudgeDestination(SetupState *state);
// The same walk, into *judged, for the path given (with its trailing separator).
void JudgeFolderChain(LPCWSTR path, JudgedDestination *judged);
// What a folder opened as itself is: unreadable, a file, a folder, a reparse point that sends
// nothing elsewhere (cloud files), a mount point of a volume's root ("\\??\Volume{GUID}\"),
// or a junction or symbolic link.
enum FolderKind { FOLDER_UNREAD, FOLDER_FILE, FOLDER_PLAIN, FOLDER_REPARSE, FOLDER_MOUNT_POINT, FOLDER_LINK };
FolderKind ReadFolderKind(HANDLE folder, SetupScratch *scratch);

// Before the first write into install_dir: walks its real path, making what is missing, and
// holds it (see hold_destination.cpp). FALSE: nothing may be written there now.
BOOL HoldDestination(SetupState *state);
void ReleaseDestination(SetupState *state);
// Writes payload entry `row` to the file named in install_dir, by the destination's real path,
// made with the protected list where the destination is not administrators-only; WRITE_OK on
// success.
DWORD WriteDestinationFile(SetupState *state, DWORD row, BOOL with_time);
// Whether an existing uninstall.exe at `path` may be replaced: there is none, or its version
// resource names this product.
BOOL MayReplaceUninstaller(LPCWSTR path);
HRESULT CreateShortcut(LPCWSTR target, LPCWSTR link_path);

// TRUE when the key could be created or opened and the value set.
BOOL WriteRegistryValue(LPCWSTR key_path, LPCWSTR value_name, DWORD type, const void *data, DWORD bytes);
void WriteComponentRegistration(SetupState *state, DWORD component, const InstallValues *values);
// The two writes of the last step whose results count: FALSE when a value could not be written.
BOOL WriteAppPath(SetupState *state);
BOOL WriteUninstallEntry(SetupState *state, const InstallValues *values);

// Whether a destination folder (with its trailing backslash) can be recorded in "AppPath" and
// read back whole.
BOOL DestinationFits(LPCWSTR folder);
