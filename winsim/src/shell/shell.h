/// \file
/// shell/: COM and the shell: apartments and task memory, shell link objects and the .lnk
/// files they save, special folders, item lists, the folder picker and Dynamic Annotation. It
/// includes world/, files/ (links and folders are files) and user/ (annotated windows, the
/// picker's window).
#pragma once

#include "../world/world.h"

#include <objbase.h>
#include <shobjidl.h>
#include <winsim_test_system.h>  // PickerAnswer, PickerRecord

#include <deque>
#include <set>

namespace winsim {

// --- Apartments and task memory (com_apartment.cpp) ----------------------------------------
// COM objects alive now, and CoTaskMemAlloc blocks not yet freed.
struct ComState {
  size_t live_objects = 0;
  std::set<void *> task_blocks;
};
ComState &TheCom();
bool ComInitialized();
// CoInitializeEx calls on this thread not yet balanced by CoUninitialize.
unsigned ComInitCount();
void ComObjectCreated();
void ComObjectDestroyed();
// Back to no object, no block, and COM uninitialised on this thread.
void ResetCom();

// --- Special folders (shell_folders.cpp) ---------------------------------------------------
// What SHGetFolderPathW answers, by CSIDL; ResetShellFolders puts back the defaults and makes
// their folders in the sandbox.
std::map<int, std::string> &ShellFolders();
void ResetShellFolders();

// --- The folder picker (shell_picker.cpp) --------------------------------------------------
// The scripted answers still to give, what each SHBrowseForFolderW call saw, and the picker
// whose callback is running now.
struct PickerState {
  std::deque<PickerAnswer> script;
  std::vector<PickerRecord> records;
  HWND running = nullptr;
  uintptr_t next_window = 0x7E000;
};
PickerState &ThePicker();
void ResetPicker();

// A new shell link object, handed out as riid with one reference (no counted QueryInterface).
HRESULT NewShellLink(REFIID riid, void **object);
// Dynamic Annotation's property services, handed out the same way.
HRESULT NewAccPropServices(REFIID riid, void **object);

// An injected code with the severity bit set is the HRESULT itself; any other gives `fallback`.
inline HRESULT InjectedHresult(DWORD code, HRESULT fallback) {
  return (code & 0x80000000u) ? (HRESULT)code : fallback;
}

// Item lists: one item naming a file-system path, or a virtual item (no path) with a display
// name; allocated with CoTaskMemAlloc, null when that fails.
PIDLIST_ABSOLUTE NewPathItemList(const std::string &path);
PIDLIST_ABSOLUTE NewVirtualItemList(const std::string &display_name);
// The path of a file-system item list; false for null, empty, virtual or foreign lists.
bool ItemListPath(PCIDLIST_ABSOLUTE pidl, std::string *path);

}  // namespace winsim
