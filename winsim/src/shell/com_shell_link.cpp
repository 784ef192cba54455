/// \file
/// The shell link object (CLSID_ShellLink): IShellLinkW holds the link's fields, IPersistFile
/// saves them as a .lnk file through winsim's own file calls, so paths, sharing and faults apply.
#include "../files/files.h"
#include "link_file.h"
#include "shell.h"

namespace winsim {
namespace {

// lstrcpynW copies at most chars-1 characters plus a terminator, so a short buffer gets a
// truncated string and still S_OK: chars 4 with "abcdef" gives "abc".
HRESULT CopyOut(const std::string &text, LPWSTR out, int chars) {
  if (!out || chars <= 0) return E_INVALIDARG;
  lstrcpynW(out, Wide(text).data(), chars);
  return S_OK;
}

// A null text answers E_INVALIDARG and leaves the field untouched; Changed then marks the link
// dirty only on success.
HRESULT Store(LPCWSTR text, std::string *field) {
  if (!text) return E_INVALIDARG;
  *field = Utf8(text);
  return S_OK;
}

// Gives the attribute written into the saved header: 0 when the target fails to resolve or does
// not exist, otherwise directory or archive.
DWORD TargetAttributes(const std::string &target) {
  Resolved r = Resolve(Wide(target).data());
  if (r.error || !r.exists) return 0;
  return r.is_dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

// A single object implements both interfaces and shares refs, so a reference taken through either
// keeps it alive. dirty records changes since the last Load or remembered Save, and current_file
// is the file those named.
struct ShellLink final : IShellLinkW, IPersistFile {
  ULONG refs = 1;
  LinkContents link;
  std::string current_file;
  bool dirty = false;

  ShellLink() { ComObjectCreated(); }
  ~ShellLink() { ComObjectDestroyed(); }

  // NewShellLink calls this directly, so creation never meets the QueryInterface fault.
  // IID_IUnknown maps to the IShellLinkW base, so every IUnknown request yields one pointer.
  HRESULT Query(REFIID riid, void **object) {
    if (riid == IID_IUnknown || riid == IID_IShellLinkW) {
      *object = static_cast<IShellLinkW *>(this);
    } else if (riid == IID_IPersist || riid == IID_IPersistFile) {
      *object = static_cast<IPersistFile *>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ++refs;
    return S_OK;
  }

  // IUnknown, shared by both interfaces.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    Fault hit;
    // An injected fault answers its own HRESULT, or E_NOINTERFACE, with *object already null.
    if (Injected("QueryInterface", nullptr, &hit)) return InjectedHresult(hit.error, E_NOINTERFACE);
    return Query(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs;
    if (!left) delete this;
    return left;
  }

  // IShellLinkW.
  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int chars, LPWIN32_FIND_DATAW, DWORD) override {
    HRESULT hr = CopyOut(link.target, file, chars);
    // A null or zero-size buffer fails first. Otherwise an empty target still copies an empty
    // string and answers S_FALSE.
    return FAILED(hr) ? hr : link.target.empty() ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE *pidl) override {
    if (!pidl) return E_POINTER;
    *pidl = nullptr;
    // With no target there is no item list: *pidl stays null and the result is S_FALSE.
    if (link.target.empty()) return S_FALSE;
    *pidl = NewPathItemList(link.target);
    return *pidl ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE pidl) override {
    std::string path;
    // Null, empty, virtual or foreign lists are refused before the target changes.
    if (!ItemListPath(pidl, &path)) return E_INVALIDARG;
    return SetTarget(path);
  }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int chars) override {
    return CopyOut(link.description, name, chars);
  }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR name) override { return Changed(Store(name, &link.description)); }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR dir, int chars) override {
    return CopyOut(link.working_dir, dir, chars);
  }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR dir) override { return Changed(Store(dir, &link.working_dir)); }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR args, int chars) override { return CopyOut(link.arguments, args, chars); }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR args) override { return Changed(Store(args, &link.arguments)); }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD *hotkey) override {
    if (!hotkey) return E_POINTER;
    *hotkey = link.hotkey;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD hotkey) override {
    link.hotkey = hotkey;
    return Changed(S_OK);
  }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int *show_cmd) override {
    if (!show_cmd) return E_POINTER;
    *show_cmd = link.show_command;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int show_cmd) override {
    link.show_command = show_cmd;
    return Changed(S_OK);
  }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR icon_path, int chars, int *icon_index) override {
    if (!icon_index) return E_POINTER;
    *icon_index = link.icon_index;
    return CopyOut(link.icon_path, icon_path, chars);
  }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR icon_path, int icon_index) override {
    link.icon_index = icon_index;
    // A null icon path is stored as empty, which leaves the icon location out of the saved file;
    // the index is set either way.
    return Changed(Store(icon_path ? icon_path : L"", &link.icon_path));
  }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR path_rel, DWORD) override {
    return Changed(Store(path_rel, &link.relative_path));
  }
  // Nothing is checked here; the call always succeeds.
  HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override {
    // Unlike SetIDList, an empty string is refused; an empty target would save no LinkInfo.
    if (!file || !file[0]) return E_INVALIDARG;
    return SetTarget(Utf8(file));
  }

  // IPersist and IPersistFile.
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID *clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPCOLESTR file_name, DWORD mode) override;
  HRESULT STDMETHODCALLTYPE Save(LPCOLESTR file_name, BOOL remember) override;
  HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR *file_name) override {
    if (!file_name) return E_POINTER;
    // Without a current file the pattern "*.lnk" is returned with S_FALSE. The copy includes its
    // terminator and must be freed with CoTaskMemFree.
    std::vector<WCHAR> w = Wide(current_file.empty() ? "*.lnk" : current_file);
    *file_name = (LPOLESTR)CoTaskMemAlloc(w.size() * sizeof(WCHAR));
    if (!*file_name) return E_OUTOFMEMORY;
    memcpy(*file_name, w.data(), w.size() * sizeof(WCHAR));
    return current_file.empty() ? S_FALSE : S_OK;
  }

  // SetPath and SetIDList both end here, so either one marks the link dirty.
  HRESULT SetTarget(const std::string &path) {
    link.target = path;
    return Changed(S_OK);
  }
  HRESULT Changed(HRESULT hr) {
    if (SUCCEEDED(hr)) dirty = true;
    return hr;
  }
};

// Falls back to E_FAIL when the failing call left no last error, since HRESULT_FROM_WIN32(0) is
// S_OK.
HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

HRESULT ShellLink::Save(LPCOLESTR file_name, BOOL remember) {
  Fault hit;
  // The fault check comes before the arguments, so an injected fault wins even with a null name.
  if (Injected("IPersistFile::Save", file_name, &hit)) return InjectedHresult(hit.error, HRESULT_FROM_WIN32(hit.error));
  // A null name saves to the current file; with neither, E_INVALIDARG is returned before any file
  // is touched.
  std::string name = file_name ? Utf8(file_name) : current_file;
  if (name.empty()) return E_INVALIDARG;
  // Attributes are recomputed at each save from the target as it resolves now.
  link.target_attributes = link.target.empty() ? 0 : TargetAttributes(link.target);
  std::vector<uint8_t> bytes = BuildLinkFile(link);
  // Share mode 0 and CREATE_ALWAYS: an existing file is replaced, and winsim's sharing rules apply
  // to the open.
  HANDLE file = CreateFileW(Wide(name).data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrorResult();
  DWORD written = 0;
  HRESULT hr = S_OK;
  if (!WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr)) hr = LastErrorResult();
  else if (written != bytes.size()) hr = HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
  // The handle is closed on every path; a close error is reported only when nothing failed before
  // it.
  if (!CloseHandle(file) && SUCCEEDED(hr)) hr = LastErrorResult();
  if (FAILED(hr)) return hr;
  // Without remember the file is written, but the object stays dirty and keeps its current file.
  if (remember) {
    current_file = name;
    dirty = false;
  }
  return S_OK;
}

// Reads the link's target through winsim's own file calls, so paths, sharing and faults apply;
// the other fields are not read back.
HRESULT ShellLink::Load(LPCOLESTR file_name, DWORD) {
  Fault hit;
  if (Injected("IPersistFile::Load", file_name, &hit)) return InjectedHresult(hit.error, HRESULT_FROM_WIN32(hit.error));
  if (!file_name) return E_INVALIDARG;
  // A file that cannot be opened answers its last error as an HRESULT.
  HANDLE file = CreateFileW(file_name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrorResult();
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  DWORD got = 0;
  HRESULT hr = S_OK;
  // Reads 4096-byte chunks until ReadFile reports zero bytes; a read error ends the loop, and the
  // handle is still closed below.
  for (;;) {
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      hr = LastErrorResult();
      break;
    }
    if (!got) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  CloseHandle(file);
  if (FAILED(hr)) return hr;
  LinkContents read;
  // Malformed bytes, or a link without LinkInfo, answer E_FAIL and leave the object unchanged.
  if (!ReadLinkTarget(bytes, &read.target)) return E_FAIL;
  // All contents are replaced by a fresh LinkContents holding only the target, so the other fields
  // return to their defaults (show command 1).
  link = read;
  current_file = Utf8(file_name);
  dirty = false;
  return S_OK;
}

}  // namespace

// Query adds the caller's reference and Release drops the creator's. An unsupported riid deletes
// the object and answers E_NOINTERFACE with *object null.
HRESULT NewShellLink(REFIID riid, void **object) {
  ShellLink *link = new ShellLink();
  HRESULT hr = link->Query(riid, object);
  link->Release();
  return hr;
}

}  // namespace winsim
