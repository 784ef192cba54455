/// \file
/// The uninstaller: removes what an installation of Tevorlyn App Pack wrote (the programs in
/// its own folder, their Start Menu links, the registry entries) and then itself at restart.
#pragma once
#include <windows.h>

#include "common/is_user_admin.h"
#include "common/pack_programs.h"
#include "common/product_file.h"
#include "common/product.h"
#include "common/system32_dll_search.h"
#include "common/text_copy.h"

#define UNINSTALL_CAPTION L"" PRODUCT_NAME

const DWORD UNINSTALL_PATH_UNITS = MAX_PATH + 16;
// Room for every line a list can hold: about thirty items of a full path each.
const DWORD UNINSTALL_REPORT_UNITS = 12288;

// Items of one kind (could not be removed; go at restart), a line each, in the order met.
struct RemovalReport {
  WCHAR text[UNINSTALL_REPORT_UNITS];  // each line starts with a line break
  DWORD length;    // units in text, terminator excluded
  DWORD items;     // items met
  DWORD left_out;  // items that did not fit into text
};

struct Uninstaller {
  WCHAR program[UNINSTALL_PATH_UNITS];   // this program's own path
  WCHAR folder[UNINSTALL_PATH_UNITS];    // the folder holding it, with a trailing backslash
  WCHAR recorded[UNINSTALL_PATH_UNITS];  // "AppPath" as the installation recorded it
  WCHAR path[UNINSTALL_PATH_UNITS];      // scratch for the path being removed
  WCHAR moved_to[UNINSTALL_PATH_UNITS];  // scratch for the name a file in use is moved to
  RemovalReport failed;                  // what stays
  RemovalReport at_restart;              // what the system removes at the next restart
  BOOL kept_record;                      // the uninstall entry, "AppPath" and uninstall.exe stay
};

// How one registry entry of an installation goes.
enum RegistryRemovalKind {
  REMOVE_KEY_TREE,           // the key and everything below it
  REMOVE_EXTENSION_IF_OURS,  // the key's default value while it names `detail`, then the key if empty
  REMOVE_VALUE,              // the value `detail`, then the key if empty
};

struct RegistryRemoval {
  RegistryRemovalKind kind;
  LPCWSTR key;     // below HKEY_LOCAL_MACHINE
  LPCWSTR detail;  // a ProgID or a value name
};

// The removal plan: what an installation writes. The registry entries end with the record of
// the installation (the uninstall entry and "AppPath"), which goes last and only when
// everything else went.
extern const RegistryRemoval *const UNINSTALL_REGISTRY_ENTRIES;
extern const DWORD UNINSTALL_REGISTRY_ENTRY_COUNT;
// The index of the record's first entry in the plan; the record runs to the plan's end.
extern const DWORD UNINSTALL_RECORD_START;

// The whole run: the DLL search restriction, the Administrators check, the installation
// check, the question, the removal and its report. The result is the process's exit code,
// 0 on every path.
int RunUninstaller(HINSTANCE instance);

BOOL FindOwnLocation(Uninstaller *uninstaller, HMODULE module);
// Whether the folder (with its trailing backslash) is the root of a volume: a drive's or a
// share's root in any spelling, a volume's GUID name, a mount-point folder, or a path the
// system cannot place on a volume at all.
BOOL IsVolumeRoot(LPCWSTR folder);

// Whether this uninstaller runs from the recorded installation folder ("AppPath"), compared
// by file identity. When not, it has told the person where the installation is.
BOOL CheckInstallation(Uninstaller *uninstaller, HMODULE module);

// Removes one file of ours: a read-only one too; one in use is moved aside and its removal
// scheduled for the restart. What can be neither is reported as failed.
void RemoveOurFile(Uninstaller *uninstaller, LPCWSTR path);
// Moves the file to a free "<prefix><n>.tmp" name in `folder` (which ends in a backslash);
// the new path is left in uninstaller->moved_to. FALSE when no free name below MAX_PATH is left.
BOOL MoveAside(Uninstaller *uninstaller, LPCWSTR folder, LPCWSTR path);
// Whether the folder holds nothing besides `own_name` and files moved aside; FALSE also when
// it cannot be read (*listed then FALSE).
BOOL HoldsOnlyOurs(LPCWSTR folder, LPCWSTR own_name, BOOL *listed);

// Whether a Start Menu link is ours: it starts a file directly in the installation folder.
// Needs COM initialised on the calling thread.
ProductFile ReadLinkOwner(const Uninstaller *uninstaller, LPCWSTR path);
// Removes the file at `path` when `verdict` says it is ours; one that could not be read is
// reported as staying, one that is not ours stays unmentioned.
void RemoveWhenOurs(Uninstaller *uninstaller, LPCWSTR path, ProductFile verdict);

void RemoveProgramFiles(Uninstaller *uninstaller);
void RemoveShortcuts(Uninstaller *uninstaller);
// The plan's registry entries from `first` up to (not including) `end`; FALSE when any stayed.
BOOL RemoveRegistryEntries(Uninstaller *uninstaller, DWORD first, DWORD end);
// Moves the running uninstaller aside (to uninstaller->moved_to); FALSE (reported) when it cannot.
BOOL MoveSelfAside(Uninstaller *uninstaller);
// After the record of the installation has gone: schedules the uninstaller moved aside for
// removal at the next restart; when that cannot be done it moves back and is reported.
BOOL ScheduleSelfRemoval(Uninstaller *uninstaller);
// Moves the uninstaller back from where MoveSelfAside put it, under its own name; a failure is
// reported with the name it stays under.
BOOL RestoreSelf(Uninstaller *uninstaller);
// Schedules the installation folder when nothing of anyone else's is left in it.
void ScheduleFolderRemoval(Uninstaller *uninstaller);

// Deletes the key `sub_key` (one name) below `parent` with all its subkeys, deepest first,
// never following a registry link; each key is deleted by its name below the checked handle
// of its parent. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when there was no such key, or the first
// failure met; on a failure as much as could go has gone.
LONG DeleteKeyTree(HKEY parent, LPCWSTR sub_key);
// Opens the key `name` below `parent` as itself (REG_OPTION_OPEN_LINK), with KEY_QUERY_VALUE
// and `access`; a registry link is closed again and refused with ERROR_ACCESS_DENIED.
LONG OpenKeyAsItself(HKEY parent, LPCWSTR name, REGSAM access, HKEY *key);
// For a key path below HKEY_LOCAL_MACHINE\Software: opens HKLM\Software\Classes or HKLM\Software
// as the platform resolves it for this program's view, then every key below it down to the
// path's last name as itself, each relative to the one above, refusing a link among them; the
// last of them (the parent) is left open in *parent, the last name in *leaf.
// ERROR_FILE_NOT_FOUND when a key on the way is missing.
LONG OpenParentKey(LPCWSTR path, HKEY *parent, LPCWSTR *leaf);

// Whether a failed removal means the item was not there (nothing to report).
BOOL IsAlreadyGone(DWORD error);
// A line for a list: first, then second when given.
void ReportItem(RemovalReport *report, LPCWSTR first, LPCWSTR second);
void ReportFailure(Uninstaller *uninstaller, LPCWSTR first, LPCWSTR second);
void ShowOutcome(Uninstaller *uninstaller);
