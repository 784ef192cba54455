/// \file
/// File handles: CreateFileW with dispositions and share modes, WriteFile, ReadFile,
/// SetFileTime/GetFileTime, GetFileSize, GetFileInformationByHandle, CloseHandle (and a file marked
/// to go with it), DeleteFileW.
#include "../security/security.h"
#include "files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winsim {
namespace {

// One open handle. `host` is the host path it was opened through, `volume_key` is the resolved
// volume's key at open time, and `access`/`share` are the caller's raw flags, which the sharing
// checks compare.
struct OpenFile {
  int fd = -1;
  std::string host;
  DWORD access = 0;
  DWORD share = 0;
  std::string volume_key;
  bool as_itself = false;  // a reparse point opened with FILE_FLAG_OPEN_REPARSE_POINT
  bool delete_on_close = false;
};

// Unlike the find searches, these handles survive a world reset until ResetHandles is called.
std::map<uintptr_t, OpenFile> &Handles() {
  static std::map<uintptr_t, OpenFile> handles;
  return handles;
}


// The pointer stays valid while other handles are added, but not once this entry is erased.
OpenFile *Lookup(HANDLE h) {
  auto it = Handles().find((uintptr_t)h);
  return it == Handles().end() ? nullptr : &it->second;
}

// Two openers coexist only if each one's share mode admits the other's access.
bool SharingConflicts(const std::string &host, DWORD access, DWORD share) {
  // Only GENERIC_READ and GENERIC_WRITE are weighed here; delete sharing is checked separately.
  // For example, if a file is open for reading with FILE_SHARE_READ only, a new writer conflicts
  // because the existing share mode lacks FILE_SHARE_WRITE. A new reader that shares only reading
  // is refused if the old handle writes.
  for (auto &entry : Handles()) {
    const OpenFile &o = entry.second;
    if (o.host != host) continue;
    if ((access & GENERIC_WRITE) && !(o.share & FILE_SHARE_WRITE)) return true;
    if ((access & GENERIC_READ) && !(o.share & FILE_SHARE_READ)) return true;
    if ((o.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return true;
    if ((o.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return true;
  }
  return false;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

// This counts a handle on exactly this host path whose share mode leaves out FILE_SHARE_DELETE,
// including folder handles.
bool OpenWithoutDeleteSharing(const std::string &host) {
  for (auto &entry : Handles())
    if (entry.second.host == host && !(entry.second.share & FILE_SHARE_DELETE)) return true;
  return false;
}

// The added "/" keeps "/x/ab" from counting as below "/x/a". The folder's own handles do not
// count.
bool OpenBelow(const std::string &host) {
  for (auto &entry : Handles())
    if (entry.second.host.compare(0, host.size() + 1, host + "/") == 0) return true;
  return false;
}

// `host` must not be null. `access` and `as_itself` may be, and are then skipped.
bool HandleTarget(HANDLE h, std::string *host, DWORD *access, bool *as_itself) {
  OpenFile *f = Lookup(h);
  if (!f) return false;
  *host = f->host;
  if (access) *access = f->access;
  if (as_itself) *as_itself = f->as_itself;
  return true;
}

// Each volume has a serial number of its own, the same for every spelling of its name.
DWORD VolumeSerial(const std::string &volume_key) {
  // This is 32-bit FNV-1a, so a serial depends only on the key's characters. Callers pass lowered
  // names so that spellings differing only in case agree.
  uint32_t hash = 2166136261u;
  for (char c : volume_key) hash = (hash ^ (uint8_t)c) * 16777619u;
  return hash;
}

// Every descriptor is closed without honouring delete_on_close, so marked files stay on disk.
void ResetHandles() {
  for (auto &entry : Handles()) close(entry.second.fd);
  Handles().clear();
}

size_t OpenFileHandles() { return Handles().size(); }

// Unknown handles are ignored, which holds here and in DeleteOnClose.
void RetargetHandle(HANDLE h, const std::string &host) {
  OpenFile *f = Lookup(h);
  if (f) f->host = host;
}

// Passing false clears an earlier mark, so the file survives its last close.
void DeleteOnClose(HANDLE h, bool on) {
  OpenFile *f = Lookup(h);
  if (f) f->delete_on_close = on;
}

bool UnlinkFile(const std::string &host) {
  World &w = TheWorld();
  // The file's security goes with its last name; a file with another hard link keeps it.
  struct stat st;
  // The link count and object key are read before the unlink, while the name still leads to the
  // file.
  bool last_name = lstat(host.c_str(), &st) == 0 && st.st_nlink <= 1;
  std::string key = ObjectKey(host, false);
  // On failure the world's maps are left exactly as they were.
  if (unlink(host.c_str()) != 0) return false;
  w.attributes.erase(host);
  w.creation.erase(host);
  w.reparse.erase(host);
  if (last_name) ForgetObject(key);
  return true;
}

// -1 marks an unknown handle; callers test for a negative result.
int HandleDescriptor(HANDLE h) {
  OpenFile *f = Lookup(h);
  return f ? f->fd : -1;
}

}  // namespace winsim

using namespace winsim;

extern "C" HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD attributes_and_flags, HANDLE) {
  // Returns at once when Injected reports a fault for this call and name.
  if (Injected("CreateFileW", name)) return INVALID_HANDLE_VALUE;
  Descriptor given;
  bool has_given = security && security->lpSecurityDescriptor;
  // A malformed descriptor fails before the path is even resolved.
  if (has_given && !ReadDescriptor(security->lpSecurityDescriptor, &given)) return Fail(ERROR_INVALID_SECURITY_DESCR);
  Resolved r = Resolve(name);
  if (r.error) return Fail(r.error);
  if (!r.parent_exists) return Fail(ERROR_PATH_NOT_FOUND);
  World &w = TheWorld();
  // Roots and folders are opened read-only as directories. The handle keeps the caller's access
  // and share values for the later sharing checks.
  if (r.is_root || r.is_dir) {
    // A folder opens only with backup semantics, and only as it is.
    if (!(attributes_and_flags & FILE_FLAG_BACKUP_SEMANTICS) || (access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS) return Fail(ERROR_ACCESS_DENIED);
    // The link itself is opened only when the flag is given and the world records a reparse point
    // at this path. Otherwise the folder it leads to is opened.
    bool as_itself = (attributes_and_flags & FILE_FLAG_OPEN_REPARSE_POINT) && w.reparse.count(r.host);
    // A reparse point opened as itself: the host's link, not the folder it leads to.
    int fd = as_itself ? open(r.host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                       : open(r.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(ERROR_ACCESS_DENIED);
    uintptr_t h = NewHandleValue();
    // delete_on_close starts false on every new handle.
    Handles()[h] = OpenFile{fd, r.host, access, share, r.volume_key, as_itself};
    SetLastError(disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return (HANDLE)h;
  }
  // Past this point the target is not a folder, so a name ending in a separator is invalid.
  if (r.trailing_sep) return Fail(ERROR_INVALID_NAME);
  if (r.exists && (attributes_and_flags & FILE_FLAG_OPEN_REPARSE_POINT) && w.reparse.count(r.host)) {
    // A file symbolic link opened as itself: the link, never the file it leads to. Its own
    // data is not modelled, so no disposition changes anything.
    if (disposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS);
    int fd = open(r.host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(ERROR_ACCESS_DENIED);
    uintptr_t h = NewHandleValue();
    Handles()[h] = OpenFile{fd, r.host, access, share, r.volume_key, true};
    SetLastError(disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return (HANDLE)h;
  }
  if (r.exists) {
    if (disposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS);
    if (SharingConflicts(r.host, access, share)) return Fail(ERROR_SHARING_VIOLATION);
    // Any write access to a read-only file is refused, whatever the disposition.
    if ((access & GENERIC_WRITE) && (w.attributes[r.host] & FILE_ATTRIBUTE_READONLY))
      return Fail(ERROR_ACCESS_DENIED);
    // Documented: replacing a hidden or system file must name those attributes again.
    DWORD kept = w.attributes[r.host] & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // For example, a hidden file replaced with CREATE_ALWAYS and no FILE_ATTRIBUTE_HIDDEN in the
    // flags fails.
    if (disposition == CREATE_ALWAYS && (kept & ~attributes_and_flags)) return Fail(ERROR_ACCESS_DENIED);
  } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
    return Fail(ERROR_FILE_NOT_FOUND);
  } else if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    // This range check is reached only for a missing file. OPEN_ALWAYS and CREATE_ALWAYS then
    // create it, as does CREATE_NEW.
    return Fail(ERROR_INVALID_PARAMETER);
  }

  // O_CREAT is harmless on existing files, since only CREATE_NEW adds O_EXCL. Access with neither
  // read nor write opens read-only.
  int flags = O_CLOEXEC | O_CREAT;
  bool rd = access & GENERIC_READ, wr = access & GENERIC_WRITE;
  flags |= rd && wr ? O_RDWR : wr ? O_WRONLY : O_RDONLY;
  if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) flags |= O_TRUNC;
  // A new file is never made through a name that is there, a link that leads nowhere included.
  if (disposition == CREATE_NEW) flags |= O_EXCL;
  int fd = open(r.host.c_str(), flags, 0644);
  // EEXIST comes from O_EXCL, for example when a dangling link sits at the name.
  if (fd < 0) return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
  // Only a newly made file gets a creation time, zeroed attributes and its own security. An
  // existing file keeps its own.
  if (!r.exists) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    w.creation[r.host] = ToU64(now);
    w.attributes[r.host] = 0;
    SecureNewObject(r.host, has_given ? &given : nullptr);
  }
  uintptr_t h = NewHandleValue();
  Handles()[h] = OpenFile{fd, r.host, access, share, r.volume_key};
  // The platform reports whether an existing file was opened, also on success.
  bool reports_existing = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  SetLastError(reports_existing && r.exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return (HANDLE)h;
}

// `written` is zeroed first, so every failure reports 0 bytes.
extern "C" BOOL WINAPI WriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED) {
  if (written) *written = 0;
  Fault hit;
  bool injected = Injected("WriteFile", nullptr, &hit);
  // A short-write fault does not fail the call; it only caps the number of bytes written below.
  if (injected && !hit.short_write) return FALSE;
  OpenFile *f = Lookup(file);
  if (!f) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!(f->access & GENERIC_WRITE)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  // For example, with count 100 and short_bytes 10, only 10 bytes are written and the call returns
  // TRUE with *written = 10.
  DWORD want = injected && hit.short_bytes < count ? hit.short_bytes : count;
  const char *p = (const char *)data;
  DWORD done = 0;
  // Partial writes are retried until the capped amount is done. A zero-byte write counts as a
  // fault, so the loop always ends.
  while (done < want) {
    ssize_t n = write(f->fd, p + done, want - done);
    if (n <= 0) return SetLastError(ERROR_WRITE_FAULT), FALSE;
    done += (DWORD)n;
  }
  if (written) *written = done;
  return TRUE;
}

extern "C" BOOL WINAPI ReadFile(HANDLE file, LPVOID data, DWORD count, LPDWORD read_count, LPOVERLAPPED) {
  if (read_count) *read_count = 0;
  if (Injected("ReadFile", nullptr)) return FALSE;
  OpenFile *f = Lookup(file);
  if (!f) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!(f->access & GENERIC_READ)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  // This is one read. At end of file it returns TRUE with 0 bytes, and it may return fewer bytes
  // than asked.
  ssize_t n = read(f->fd, data, count);
  if (n < 0) return SetLastError(ERROR_INVALID_FUNCTION), FALSE;
  if (read_count) *read_count = (DWORD)n;
  return TRUE;
}

extern "C" BOOL WINAPI SetFileTime(HANDLE file, const FILETIME *creation, const FILETIME *last_access,
                                   const FILETIME *last_write) {
  if (Injected("SetFileTime", nullptr)) return FALSE;
  OpenFile *f = Lookup(file);
  if (!f) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!(f->access & GENERIC_WRITE)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  struct timespec times[2];
  // futimens takes access then modification, and UTIME_OMIT leaves a time that was not given
  // unchanged.
  times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
  const FILETIME *given[2] = {last_access, last_write};
  for (int i = 0; i < 2; ++i) {
    if (!given[i]) continue;
    int64_t s;
    long ns;
    UnixFromFileTime(ToU64(*given[i]), &s, &ns);
    times[i].tv_sec = (time_t)s;
    times[i].tv_nsec = ns;
  }
  if (futimens(f->fd, times) != 0) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // The creation time lives only in the world's map. It is stored only after the host times were
  // set successfully.
  if (creation) TheWorld().creation[f->host] = ToU64(*creation);
  return TRUE;
}

extern "C" BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write) {
  OpenFile *f = Lookup(file);
  if (!f) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  struct stat st;
  if (fstat(f->fd, &st) != 0) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  // A file whose creation time was never recorded reports ToFileTime(0).
  if (creation) *creation = ToFileTime(TheWorld().creation[f->host]);
  if (last_access) *last_access = ToFileTime(FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec));
  if (last_write) *last_write = ToFileTime(FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
  return TRUE;
}

extern "C" DWORD WINAPI GetFileSize(HANDLE file, LPDWORD high) {
  OpenFile *f = Lookup(file);
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    // The error value is also a possible low part of a real size. The ERROR_SUCCESS set below
    // tells the two apart, and without `high` larger sizes lose their upper 32 bits.
    return 0xFFFFFFFFu;
  }
  if (high) *high = (DWORD)((uint64_t)st.st_size >> 32);
  SetLastError(ERROR_SUCCESS);
  return (DWORD)st.st_size;
}

extern "C" BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
  if (Injected("GetFileInformationByHandle", nullptr)) return FALSE;
  OpenFile *f = Lookup(file);
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  // A bad handle is reported before a missing buffer.
  if (!info) return SetLastError(ERROR_NOACCESS), FALSE;
  ZeroMemory(info, sizeof *info);
  info->dwFileAttributes = ObjectAttributes(f->host, f->as_itself);
  // A link opened as itself holds no data of its own here.
  bool dir = (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || f->as_itself;
  info->ftCreationTime = ToFileTime(TheWorld().creation[f->host]);
  info->ftLastAccessTime = ToFileTime(FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec));
  info->ftLastWriteTime = ToFileTime(FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
  // The volume the object really lies on, however the path that opened it began.
  std::string below;
  const Volume *volume = VolumeOf(RealHostPath(f->host, f->as_itself), &below);
  // If the real path lies on no known volume, the serial falls back to the key recorded when the
  // handle was opened.
  info->dwVolumeSerialNumber = VolumeSerial(volume ? Lower(volume->name) : f->volume_key);
  if (!dir) {
    info->nFileSizeHigh = (DWORD)((uint64_t)st.st_size >> 32);
    info->nFileSizeLow = (DWORD)st.st_size;
  }
  info->nNumberOfLinks = (DWORD)st.st_nlink;
  // The host's inode stands for the file index: one per file or folder, whatever the spelling.
  info->nFileIndexHigh = (DWORD)((uint64_t)st.st_ino >> 32);
  info->nFileIndexLow = (DWORD)st.st_ino;
  return TRUE;
}

extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
  if (Injected("CloseHandle", nullptr)) return FALSE;
  auto it = Handles().find((uintptr_t)object);
  // Handles that are not files are passed to CloseToken; only when that also fails is the handle
  // called invalid.
  if (it == Handles().end()) return CloseToken(object) ? TRUE : (SetLastError(ERROR_INVALID_HANDLE), FALSE);
  close(it->second.fd);
  // The path and mark are copied because erasing the entry invalidates `it`.
  std::string host = it->second.host;
  bool remove = it->second.delete_on_close;
  Handles().erase(it);
  // Marked to go: its name goes with the last handle on it.
  if (remove) {
    bool still_open = false;
    // This runs after the erase, so the handle being closed never counts as still open.
    for (auto &entry : Handles()) still_open = still_open || entry.second.host == host;
    if (!still_open) UnlinkFile(host);
  }
  return TRUE;
}

extern "C" BOOL WINAPI DeleteFileW(LPCWSTR name) {
  if (Injected("DeleteFileW", name)) return FALSE;
  Resolved r = Resolve(name);
  if (r.error) return SetLastError(r.error), FALSE;
  if (!r.parent_exists) return SetLastError(ERROR_PATH_NOT_FOUND), FALSE;
  // The checks run in this order: missing folder, missing file, folder, read-only, then open
  // without delete sharing. For a file hit by several of these, the first one found decides the
  // error.
  if (!r.exists) return SetLastError(ERROR_FILE_NOT_FOUND), FALSE;
  if (r.is_dir) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  World &w = TheWorld();
  if (w.attributes[r.host] & FILE_ATTRIBUTE_READONLY) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  if (OpenWithoutDeleteSharing(r.host)) return SetLastError(ERROR_SHARING_VIOLATION), FALSE;
  if (!UnlinkFile(r.host)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  return TRUE;
}
