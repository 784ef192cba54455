/// \file
/// FindFirstFileW, FindNextFileW, FindClose: the entries of one folder whose names match a
/// pattern of '*' and '?', compared ignoring case, in name order.
#include "files.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace winsim {
namespace {

// Any name works here as long as it stays present in the world's call map. Searches() uses its
// absence as the sign that the world was reset and the open searches must be dropped.
const char kResetMarker[] = "winsim:find-handles";

// One open search. The matching names are gathered, sorted once by FindFirstFileW and then handed
// out in order, with `next` indexing the next name for FindNextFileW.
struct Search {
  std::string folder_host;
  std::vector<std::string> names;  // matching entries, host spelling
  size_t next = 0;
};

// Every access goes through here, so a world reset empties the searches before any lookup. The
// marker is then written back, so later calls keep them until the next reset.
std::map<uintptr_t, Search> &Searches() {
  static std::map<uintptr_t, Search> searches;
  World &w = TheWorld();
  if (!w.calls.count(kResetMarker)) {
    searches.clear();
    w.calls[kResetMarker] = 0;
  }
  return searches;
}

// Find handles start at this value and step by 4. A world reset does not restart the counter, so a
// new handle never repeats an old one.
uintptr_t g_next_find = 0x7f000000;

// Recursive wildcard match; callers lower both strings first. A '*' either matches nothing or eats
// one character and stays. For example, "a*c" against "abc": the star first tries "c" against "bc"
// and fails, then eats 'b' and "c" matches "c".
bool Matches(const char *pattern, const char *name) {
  if (!*pattern) return !*name;
  if (*pattern == '*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
  if (!*name) return false;
  return (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

// If stat fails, only the name is filled and every other field stays zero. Folders get no size and
// no attribute besides the folder flag.
void Fill(const Search &search, const std::string &name, LPWIN32_FIND_DATAW data) {
  ZeroMemory(data, sizeof *data);
  std::string host = search.folder_host + "/" + name;
  struct stat st;
  if (stat(host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
      data->dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE | TheWorld().attributes[host];
      data->nFileSizeHigh = (DWORD)((uint64_t)st.st_size >> 32);
      data->nFileSizeLow = (DWORD)st.st_size;
    }
    data->ftCreationTime = ToFileTime(TheWorld().creation[host]);
    data->ftLastAccessTime = ToFileTime(FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec));
    data->ftLastWriteTime = ToFileTime(FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
  }
  std::vector<WCHAR> wide = Wide(name);
  // wide includes its terminator, so the name is cut to at most MAX_PATH-1 characters. The zeroed
  // buffer keeps the final zero.
  size_t n = std::min(wide.size() - 1, (size_t)MAX_PATH - 1);
  for (size_t i = 0; i < n; ++i) data->cFileName[i] = wide[i];
}

}  // namespace

// EnsureReady runs first so a pending reset clears the searches before they are counted.
size_t OpenFindHandles() {
  EnsureReady();
  return Searches().size();
}

}  // namespace winsim

using namespace winsim;

// Returns at once when Injected reports a fault for this call and pattern.
extern "C" HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (Injected("FindFirstFileW", pattern)) return INVALID_HANDLE_VALUE;
  if (!pattern || !data) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  std::string full = Utf8(pattern);
  size_t cut = full.find_last_of("\\/");
  // The folder keeps its trailing separator. For "C:\d\*.txt" the folder is "C:\d\" and the
  // pattern is "*.txt"; a bare pattern searches ".".
  std::string folder = cut == std::string::npos ? std::string(".") : full.substr(0, cut + 1);
  std::string wanted = Lower(cut == std::string::npos ? full : full.substr(cut + 1));
  // A pattern ending in a separator, such as "C:\d\", leaves nothing to match.
  if (wanted.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  if (wanted == "*.*") wanted = "*";  // the platform's old spelling of "everything"
  Resolved r = Resolve(Wide(folder).data());
  if (r.error) return SetLastError(r.error), INVALID_HANDLE_VALUE;
  if (!r.exists || !r.is_dir) return SetLastError(ERROR_PATH_NOT_FOUND), INVALID_HANDLE_VALUE;

  Search search;
  search.folder_host = r.host;
  DIR *dir = opendir(r.host.c_str());
  if (!dir) return SetLastError(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
  while (struct dirent *entry = readdir(dir)) {
    std::string name = entry->d_name;
    // A volume's root lists no "." and "..".
    if (r.is_root && (name == "." || name == "..")) continue;
    if (Matches(wanted.c_str(), Lower(name).c_str())) search.names.push_back(name);
  }
  closedir(dir);
  // No handle is allocated for a search that fails, so failures never need FindClose.
  if (search.names.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  // Sorting by the lowered name gives the case-blind name order. The stored names keep their host
  // spelling.
  std::sort(search.names.begin(), search.names.end(),
            [](const std::string &a, const std::string &b) { return Lower(a) < Lower(b); });
  // The first match is returned right away, so FindNextFileW starts at index 1.
  Fill(search, search.names[0], data);
  search.next = 1;
  uintptr_t handle = g_next_find;
  g_next_find += 4;
  Searches()[handle] = search;
  return (HANDLE)handle;
}

extern "C" BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  if (Injected("FindNextFileW", nullptr)) return FALSE;
  auto it = Searches().find((uintptr_t)find);
  // A missing output buffer is reported as a bad handle too.
  if (it == Searches().end() || !data) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  Search &search = it->second;
  if (search.next >= search.names.size()) return SetLastError(ERROR_NO_MORE_FILES), FALSE;
  Fill(search, search.names[search.next++], data);
  return TRUE;
}

// No fault check here, so closing always works for a live handle.
extern "C" BOOL WINAPI FindClose(HANDLE find) {
  auto it = Searches().find((uintptr_t)find);
  if (it == Searches().end()) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  Searches().erase(it);
  return TRUE;
}
