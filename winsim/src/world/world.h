/// \file
/// world/: the simulated machine every other room stands on: its volumes and sandbox, call
/// counters and injected faults, the last error, the heap and the string conversions. It
/// includes no other room.
///
/// winsim's rooms from the bottom up. A room includes only rooms below it; its main header
/// (second column) opens with its job and the rooms it includes.
///   world/     world.h          the machine's state, faults, errors, heap, strings
///   security/  security.h       SIDs, descriptors, the token, every object's security
///   registry/  registry_tree.h  the registry's trees, handles and calls
///   files/     files.h          paths, file handles, folders, moves, reparse points, volumes
///   modules/   modules.h        the program's resources and path, data files, DLL search
///   user/      user.h           windows, dialogs, controls, messages, timers, GDI colours
///   shell/     shell.h          COM, shell links, special folders, the folder picker
///   control/   (no header)      the test-control interface of winsim_test*.h
/// The one call that goes up: EnsureReady, declared here, is defined beside Reset in control/.
#pragma once

#include <windows.h>
#include <winsim_strings.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace winsim {

struct Fault {
  std::string op;
  unsigned call = 0;       // absolute call number that fails; 0 = match by path
  std::string path_key;    // normalised Windows path; empty = any
  DWORD error = 0;
  bool short_write = false;
  DWORD short_bytes = 0;
};

struct Volume {
  std::string host_root;   // host folder that is this volume's root
  uint64_t free_bytes = 0;
  std::string name;        // "C:" or "\\server\share" as the test spelled it
  UINT drive_type = 3;     // DRIVE_FIXED; DRIVE_REMOTE for a share or a drive mapped to one
  std::string alias_of;    // a drive letter standing for a folder (subst): the key of the volume
                           // that folder lies on; "" for a volume of its own
};

struct World {
  bool ready = false;
  std::string sandbox;                       // host folder holding every volume
  std::map<std::string, Volume> volumes;     // "c:" or "\\server\share" (lower case)
  std::string current_dir = "C:\\";
  std::map<std::string, unsigned> calls;
  std::vector<Fault> faults;
  size_t fail_alloc_from = 0;
  std::map<std::string, DWORD> attributes;   // host path -> extra attributes (read-only)
  std::map<std::string, uint64_t> creation;  // host path -> creation FILETIME
  // Security by object identity (security/security.h): the list given at creation or since
  // (SDDL "D:..."), the owner given ("S-1-..."), and what a new object got by default (owner,
  // list; "" where given). An object with none of these inherits from its parent when read.
  std::map<std::string, std::string> access;
  std::map<std::string, std::string> owner;
  std::map<std::string, std::pair<std::string, std::string>> defaulted;
  std::map<std::string, std::pair<DWORD, std::string>> reparse;  // host path -> tag, substitute name
  std::vector<std::string> mount_points;     // PathKey of each mount-point folder, no trailing separator
};

World &TheWorld();
// Makes the world on a program's first platform call, as Reset() does, keeping the last error
// the program set before it. Defined beside Reset (control/world_control.cpp): a new world is a
// reset one.
void EnsureReady();

// Counts the call and reports whether a registered fault hits it. `path` may be null.
// On a hit the fault's error is set as the last error and returned through *hit.
bool Injected(const char *op, LPCWSTR path, Fault *hit);
bool Injected(const char *op, LPCWSTR path);

// Normalised key of a Windows path for comparisons: '/' as '\', ASCII lower case.
std::string PathKey(const std::string &utf8);
std::string Lower(const std::string &s);

// FILETIME <-> 64-bit values and host time stamps.
uint64_t ToU64(const FILETIME &ft);
FILETIME ToFileTime(uint64_t value);
// Handle values: one sequence for files, folders and tokens.
uintptr_t NewHandleValue();

uint64_t FileTimeFromUnix(int64_t seconds, long nanoseconds);
void UnixFromFileTime(uint64_t value, int64_t *seconds, long *nanoseconds);

// error.cpp: back to last error 0.
void ResetLastError();
// heap.cpp: the blocks HeapAlloc has handed out and HeapFree not yet taken back.
std::set<void *> &LiveHeapBlocks();
void ResetHeap();

}  // namespace winsim
