/// \file
/// winsim's internal state shared by its source files: faults, call counters, the sandbox.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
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
  // Security by object identity (object_security.h): the list given at creation or since
  // (SDDL "D:..."), the owner given ("S-1-..."), and what a new object got by default (owner,
  // list; "" where given). An object with none of these inherits from its parent when read.
  std::map<std::string, std::string> access;
  std::map<std::string, std::string> owner;
  std::map<std::string, std::pair<std::string, std::string>> defaulted;
  std::map<std::string, std::pair<DWORD, std::string>> reparse;  // host path -> tag, substitute name
  std::vector<std::string> mount_points;     // PathKey of each mount-point folder, no trailing separator
};

World &TheWorld();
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
// Handle values: one sequence for files, folders and tokens. CloseToken closes a token handle
// (false when h is none).
uintptr_t NewHandleValue();
bool CloseToken(HANDLE h);
bool TokenIsAdministrator();

uint64_t FileTimeFromUnix(int64_t seconds, long nanoseconds);
void UnixFromFileTime(uint64_t value, int64_t *seconds, long *nanoseconds);

}  // namespace winsim
