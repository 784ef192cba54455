/// \file
/// Test control of winsim's system side: the registry, the Administrators answer, COM and
/// shell links, special folders and the scripted folder picker. Included via winsim_test.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winsim {

// Back to the state after Reset(): empty registry, administrator, COM uninitialised on this
// thread, default shell folders (created in the sandbox), no scripted picker answers.
void ResetSystem();

// --- Registry ----------------------------------------------------------------------------
// Key paths name a root and a path below it: "HKLM\\Software\\X" (also HKEY_LOCAL_MACHINE,
// HKCU/HKEY_CURRENT_USER, HKCR/HKEY_CLASSES_ROOT, which is HKLM\Software\Classes). The tree
// starts empty: no key exists below the roots until something creates it.
//
// RegistryEntries(path): the key at `path` (default the whole HKLM) and everything below, as
// stored and unseen by call counts and faults, registry links as themselves: the key (its full
// path, names as created), its values sorted by name ignoring case, then each subkey in that
// order with its own values and subkeys. An unknown or missing path gives none. The registry's
// text form (tools/registry-text/registry_dump.h) prints them.
struct RegistryEntry {
  bool key;                   // a key: `name` is its full path; else one value of the key before it
  std::string name;           // a value's name, "" for the default value
  DWORD type;
  std::vector<uint8_t> data;
};
std::vector<RegistryEntry> RegistryEntries(const std::string &key_path = "HKLM");
bool RegistryKeyExists(const std::string &key_path);
// name "" is the key's default value.
bool RegistryValue(const std::string &key_path, const std::string &name, DWORD *type,
                   std::vector<uint8_t> *bytes);
// Seeds a value (creating the keys on the way); no counted calls, no faults.
void SetRegistryValue(const std::string &key_path, const std::string &name, DWORD type,
                      const std::vector<uint8_t> &bytes);
void CreateRegistryKey(const std::string &key_path);
void RemoveRegistryValue(const std::string &key_path, const std::string &name);
// Makes key_path a registry link to HKLM\<target_below_hklm>: its REG_LINK value
// "SymbolicLinkValue". Registry calls follow it unless opened with REG_OPTION_OPEN_LINK; the
// test-control calls above always see the link key itself.
void CreateRegistryLink(const std::string &key_path, const std::string &target_below_hklm);
// Registry handles the code under test has opened and not closed (predefined roots excluded).
size_t OpenKeyCount();
// Value data helpers: a terminated UTF-16 string, a little-endian DWORD.
std::vector<uint8_t> SzBytes(const std::string &utf8);
std::vector<uint8_t> DwordBytes(DWORD value);

// --- Security ----------------------------------------------------------------------------
// Whether the caller's token counts as a member of BUILTIN\Administrators (default true).
void SetAdministrator(bool is_admin);
// SIDs from AllocateAndInitializeSid not yet given back with FreeSid.
size_t LiveSids();
// Descriptors from ConvertStringSecurityDescriptorToSecurityDescriptorW not yet given back
// with LocalFree.
size_t LiveSecurityDescriptors();
// Every file and folder has an owner and an access list, kept by identity (hard links share
// them, renames keep them). A volume root nobody set is owned by SYSTEM with
// "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)" (administrators only). A file or
// folder that CreateDirectoryW or CreateFileW makes gets the descriptor given (a list that is
// not protected gets the parent's inheritable entries after its own) and else its parent's
// inheritable entries, marked inherited (ID); its owner is the descriptor's or the token's
// default owner (Administrators for an administrator, else the token's user). Files and folders
// made by a test fixture inherit the same way, computed from their parent when read.
//
// The access list a file or folder was given (by a descriptor at creation, SetKernelObjectSecurity
// or SetSecurity), in SDDL form with the rights as hex numbers and well-known SIDs as their
// aliases ("D:P(A;OICI;0x1f01ff;;;SY)..."); "" for one made without one (it inherits its
// parent's). Fault: FailCall("ConvertStringSecurityDescriptorToSecurityDescriptorW", n, code).
// Files keep their list when CreateFileW replaces them.
std::string FolderAccessList(const std::string &path);
// The owner an object was given, as an SDDL alias ("BA") or SID ("S-1-5-21-..."); "" for the
// default one.
std::string OwnerOf(const std::string &path);
// Seeds an object's owner and list as someone else left them (no counted call, no fault);
// FolderAccessList and OwnerOf then answer these. `owner` may be "" (left as it is).
void SetOwnerAndAccess(const std::string &path, const std::string &owner, const std::string &access);
// The same from one SDDL text: "O:S-1-5-21-1-2-3-1002D:(A;OICI;0x1301bf;;;AU)"; either part
// may be missing (that part is left as it is). SIDs are aliases or written out.
void SetSecurity(const std::string &path, const std::string &sddl);
// What the platform answers for the path's owner and list, "O:...D:..." (a reparse point's
// own; "" when nothing is there).
std::string SecurityOf(const std::string &path);
// The user of the process's token ("S-1-5-21-3623811015-3361044348-30300820-1001" after Reset).
void SetTokenUser(const std::string &sid);
// Token handles from OpenProcessToken not yet closed with CloseHandle.
size_t OpenTokenCount();

// Program files loaded with LoadLibraryExW as data and not yet given back with FreeLibrary.
size_t LoadedDataModules();

// --- Reparse points ----------------------------------------------------------------------
// Turns `path` (which must not exist; its parent must) into a reparse point. Every platform
// call follows it unless the path is opened with FILE_FLAG_OPEN_REPARSE_POINT, which opens the
// reparse point itself; GetFileAttributesW shows FILE_ATTRIBUTE_REPARSE_POINT on it.
//   MakeJunction: a junction (IO_REPARSE_TAG_MOUNT_POINT, substitute "\??\" + target) to an
//     existing folder; MakeSymbolicLink: a folder symbolic link (IO_REPARSE_TAG_SYMLINK);
//   MakeMountPoint: a volume mount point (IO_REPARSE_TAG_MOUNT_POINT, substitute
//     "\??\Volume{...}\") onto the root of drive `letter`;
//   MakeFakeMountPoint: a junction into the existing `folder` of drive `letter` whose
//     substitute merely begins like a mount point's: "\??\Volume{...}\" + folder;
//   MakeJunctionNamed: a junction to an existing folder whose substitute name is `substitute`
//     as given, whatever it names;
//   MakeCloudFolder: a plain folder carrying IO_REPARSE_TAG_CLOUD, which redirects nothing.
// A file symbolic link: MakeSymbolicLink to an existing file.
void MakeJunction(const std::string &path, const std::string &target);
void MakeSymbolicLink(const std::string &path, const std::string &target);
void MakeMountPoint(const std::string &path, char letter);
void MakeFakeMountPoint(const std::string &path, char letter, const std::string &folder);
void MakeJunctionNamed(const std::string &path, const std::string &target, const std::string &substitute);
void MakeCloudFolder(const std::string &path);

// --- COM ---------------------------------------------------------------------------------
// Faults: FailCall("CoInitializeEx" | "CoCreateInstance" | "QueryInterface" |
// "IPersistFile::Save" | "SHGetFolderPathW", n, code). A code with the severity bit set
// (0x8xxxxxxx) is returned as the HRESULT; any other code gives E_FAIL (E_NOINTERFACE for
// QueryInterface, HRESULT_FROM_WIN32(code) for IPersistFile::Save).
// Shell link objects and other COM objects alive now.
size_t LiveComObjects();
// CoTaskMemAlloc blocks not yet freed (item lists from the picker included).
size_t LiveTaskAllocations();
// CoInitializeEx calls on this thread not yet balanced by CoUninitialize.
unsigned ComInitDepth();

// --- Shell folders -----------------------------------------------------------------------
// Defaults (folders created in the sandbox by Reset):
//   CSIDL_PROGRAM_FILES            C:\Program Files
//   CSIDL_COMMON_PROGRAMS          C:\ProgramData\Microsoft\Windows\Start Menu\Programs
//   CSIDL_PROGRAMS                 C:\Users\User\AppData\Roaming\Microsoft\Windows\Start Menu\Programs
//   CSIDL_APPDATA                  C:\Users\User\AppData\Roaming
//   CSIDL_COMMON_APPDATA           C:\ProgramData
//   CSIDL_DESKTOPDIRECTORY         C:\Users\User\Desktop
//   CSIDL_COMMON_DESKTOPDIRECTORY  C:\Users\Public\Desktop
// SetShellFolder replaces the answer for csidl (no folder is created; CSIDL_FLAG_CREATE does).
void SetShellFolder(int csidl, const std::string &path);

// --- Folder picker -----------------------------------------------------------------------
enum class PickerKind { Cancel, Folder, NonFileSystemItem };
struct PickerAnswer {
  PickerKind kind = PickerKind::Cancel;
  std::string path;  // Folder: the chosen folder; NonFileSystemItem: its display name
};
// Queues the answer of the next SHBrowseForFolderW; with none queued the picker is cancelled.
void ScriptPicker(const PickerAnswer &answer);

// One SHBrowseForFolderW call, and what its callback did to the picker window while it ran
// (through SetWindowTextW and SendMessageW on the handle it was given).
struct PickerRecord {
  HWND owner = nullptr;
  HWND window = nullptr;         // the handle the callback received
  std::string title;             // lpszTitle
  UINT flags = 0;                // ulFlags
  bool root_given = false;       // pidlRoot was not null
  bool callback_given = false;   // lpfn was not null
  LPARAM lparam = 0;             // lParam as given
  bool caption_set = false;
  std::string caption;
  bool ok_text_set = false;
  std::string ok_text;
  bool selection_set = false;
  std::string selection;         // BFFM_SETSELECTIONW's path (when wParam is TRUE)
  bool selection_wparam = false; // wParam was TRUE: lParam was a path, not an item list
  std::string status_text;       // BFFM_SETSTATUSTEXTW
};
std::vector<PickerRecord> Pickers();

}  // namespace winsim
