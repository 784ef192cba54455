/// \file
/// MoveFileExW: moves within a volume now, or records a move or removal for the next restart
/// (MOVEFILE_DELAY_UNTIL_REBOOT) the way the platform does, in PendingFileRenameOperations.
#include "../registry/registry_tree.h"
#include "../security/security.h"
#include "files.h"

#include <cstdio>
#include <sys/stat.h>

namespace winsim {
namespace {

const char kSessionManager[] = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager";
const char kPendingValue[] = "PendingFileRenameOperations";
const char kResetMarker[] = "winsim:pending-renames";

void AppendString(std::vector<uint8_t> *data, const std::string &utf8) {
  std::vector<uint8_t> bytes = SzData(utf8);
  data->insert(data->end(), bytes.begin(), bytes.end());
}

// REG_MULTI_SZ: pairs of strings (source, target or empty), ended by one more empty string.
void RecordInRegistry(const PendingRename &rename) {
  RegKeyPtr key = KeyAtPath(kSessionManager, true);
  RegValue *value = FindValue(key.get(), kPendingValue);
  std::vector<uint8_t> data;
  if (value && value->type == REG_MULTI_SZ && value->data.size() >= 2)
    data.assign(value->data.begin(), value->data.end() - 2);  // the list's closing empty string
  AppendString(&data, "\\??\\" + rename.from);
  AppendString(&data, rename.to.empty() ? std::string() : "\\??\\" + rename.to);
  AppendString(&data, std::string());
  StoreValue(key.get(), kPendingValue, REG_MULTI_SZ, data);
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

// The host rename behind a move: a replaced file's security goes with it (unless another hard
// link keeps the file); the moved one keeps its own, which follows the file, not its name.
bool RenameObject(const std::string &from, const std::string &replaced_host, const std::string &to, bool is_dir) {
  std::string replaced = !replaced_host.empty() && replaced_host != from ? ObjectKey(replaced_host, false) : std::string();
  struct stat st;
  bool last_name = !replaced.empty() && lstat(to.c_str(), &st) == 0 && st.st_nlink <= 1 &&
                   replaced != ObjectKey(from, false);
  if (rename(from.c_str(), to.c_str()) != 0) return false;
  World &w = TheWorld();
  if (last_name) ForgetObject(replaced);
  // A link that stood at the name is gone; a link that moved is a link at its new name.
  auto moved = w.reparse.find(from);
  std::pair<DWORD, std::string> link = moved == w.reparse.end() ? std::pair<DWORD, std::string>() : moved->second;
  bool is_link = moved != w.reparse.end();
  w.reparse.erase(to);
  if (is_link && to != from) {
    w.reparse.erase(from);
    w.reparse[to] = link;
  }
  if (!is_dir && to != from) {
    w.attributes[to] = w.attributes[from];
    w.creation[to] = w.creation[from];
    w.attributes.erase(from);
    w.creation.erase(from);
  }
  return true;
}

std::vector<PendingRename> &PendingMoves() {
  static std::vector<PendingRename> pending;
  World &w = TheWorld();
  if (!w.calls.count(kResetMarker)) {
    pending.clear();
    w.calls[kResetMarker] = 0;
  }
  return pending;
}

void ForgetPendingMoves() {
  PendingMoves().clear();
  if (RegKeyPtr key = KeyAtPath(kSessionManager, false)) EraseValue(key.get(), kPendingValue);
}

}  // namespace winsim

using namespace winsim;

extern "C" BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR new_name, DWORD flags) {
  if (Injected("MoveFileExW", existing)) return FALSE;
  if (!existing) return Fail(ERROR_INVALID_PARAMETER);
  Resolved from = Resolve(existing);
  if (from.error) return Fail(from.error);

  if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    // Documented: the delayed form cannot be combined with copying.
    if (flags & MOVEFILE_COPY_ALLOWED) return Fail(ERROR_INVALID_PARAMETER);
    PendingRename pending{Utf8(existing), new_name ? Utf8(new_name) : std::string()};
    if (new_name) {
      Resolved to = Resolve(new_name);
      if (to.error) return Fail(to.error);
    }
    PendingMoves().push_back(pending);
    RecordInRegistry(pending);
    return TRUE;
  }

  // Moving now: a rename within one volume (copying across volumes and sharing are not modelled).
  if (!new_name) return Fail(ERROR_INVALID_PARAMETER);
  Resolved to = Resolve(new_name);
  if (to.error) return Fail(to.error);
  if (!from.exists) return Fail(from.parent_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (!to.parent_exists) return Fail(ERROR_PATH_NOT_FOUND);
  if (from.volume_key != to.volume_key) return Fail(ERROR_NOT_SAME_DEVICE);
  if (to.exists && to.host != from.host) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (to.is_dir || from.is_dir) return Fail(ERROR_ACCESS_DENIED);
  }
  // A file or folder open without delete sharing cannot be renamed (a running program's image
  // can), nor a folder while anything inside it is open.
  if (OpenWithoutDeleteSharing(from.host)) return Fail(ERROR_SHARING_VIOLATION);
  if (from.is_dir && OpenBelow(from.host)) return Fail(ERROR_SHARING_VIOLATION);
  if (!RenameObject(from.host, to.exists ? to.host : std::string(), to.host, from.is_dir)) return Fail(ERROR_ACCESS_DENIED);
  return TRUE;
}
