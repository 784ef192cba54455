// winsim's calls that the uninstaller makes, against the platform's documented behaviour:
// GetModuleFileNameW, MoveFileExW (now and at restart) and the restart itself,
// FindFirstFileW/FindNextFileW/FindClose, folder handles and file identity, registry links.
// Outputs are poisoned first, so untouched and written can be told apart.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include <algorithm>
#include <cstring>

namespace {

using winsim::Utf8;
using winsim::Wide;

const DWORD kPoisonError = 0xdeadbeef;

// Each case resets the simulator, may override the module path, then checks the returned count,
// the buffer and the last error. Example: "C:\a\b.exe" is 10 units, so size 11 holds it with its
// terminator and returns 10; size 10 keeps 9 characters plus a terminator, still returns 10 and
// sets ERROR_INSUFFICIENT_BUFFER.
TEST(WinsimModulePath, AnswersWhatTheTestSet) {
  struct Case {
    const char *name;
    std::string set;  // "" keeps the default
    HMODULE module;
    DWORD size;
    DWORD result;
    std::string text;
    DWORD error;  // last error afterwards
  } cases[] = {
      {"default", "", nullptr, MAX_PATH, 21, "C:\\winsim\\program.exe", kPoisonError},
      {"own handle", "D:\\Apps\\uninstall.exe", GetModuleHandleW(nullptr), MAX_PATH, 21, "D:\\Apps\\uninstall.exe",
       kPoisonError},
      {"exactly fits", "C:\\a\\b.exe", nullptr, 11, 10, "C:\\a\\b.exe", kPoisonError},
      {"one unit short: cut and terminated", "C:\\a\\b.exe", nullptr, 10, 10, "C:\\a\\b.ex",
       (DWORD)ERROR_INSUFFICIENT_BUFFER},
      {"another module", "", (HMODULE)0x12340000, MAX_PATH, 0, "", 126 /* ERROR_MOD_NOT_FOUND */},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before every case so a path set by an earlier case cannot leak into the "default" or
    // "another module" case.
    winsim::Reset();
    if (!c.set.empty()) winsim::SetModulePath(c.set);
    WCHAR buffer[MAX_PATH + 1];
    // Every WCHAR becomes 0xffff, which no written path contains, so the failing case can show
    // that buffer[0] was never touched.
    memset(buffer, 0xff, sizeof buffer);
    // Because the last error is poisoned, a case expecting kPoisonError back asserts that a
    // successful call left the last error alone.
    SetLastError(kPoisonError);
    EXPECT_EQ(c.result, GetModuleFileNameW(c.module, buffer, c.size));
    EXPECT_EQ(c.error, GetLastError());
    // Text is compared only when a count came back; a zero result must instead leave the 0xffff
    // fill in place.
    if (c.result) EXPECT_EQ(c.text, Utf8(buffer));
    else EXPECT_EQ((WCHAR)0xffff, buffer[0]) << "untouched";
  }
}

// Reset must drop a path given to SetModulePath, so a later query reports the built-in default
// again.
TEST(WinsimModulePath, ResetForgetsTheSetPath) {
  winsim::Reset();
  winsim::SetModulePath("E:\\x.exe");
  winsim::Reset();
  WCHAR buffer[MAX_PATH];
  ASSERT_NE(0u, GetModuleFileNameW(nullptr, buffer, MAX_PATH));
  EXPECT_EQ("C:\\winsim\\program.exe", Utf8(buffer));
}

// Splits REG_MULTI_SZ bytes into strings by cutting at every zero unit, so the list's closing
// empty string comes out as a trailing "" entry. Example: units a,0,0 give {"a", ""}. Units after
// the last zero are not returned, and an odd final byte is dropped by the division by 2.
std::vector<std::string> MultiSz(const std::vector<uint8_t> &data) {
  std::vector<std::string> out;
  std::vector<WCHAR> units(data.size() / 2);
  // Copying into WCHAR storage lets the loop read whole 16-bit units from the raw byte vector.
  memcpy(units.data(), data.data(), units.size() * 2);
  std::string current;
  size_t start = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i]) continue;
    units[i] = 0;
    // Utf8 reads from start up to the zero found at i, which ends the current string.
    out.push_back(Utf8(units.data() + start));
    start = i + 1;
  }
  return out;
}

// Delayed moves are only queued: three calls give three entries in call order, nothing on disk
// changes yet, and the queue is mirrored into the Session Manager value.
TEST(WinsimMoveFile, AtRestartIsRecordedInOrderAndInTheRegistry) {
  winsim::Reset();
  winsim::WriteWholeFile("C:\\Apps\\a.exe", {1});
  EXPECT_TRUE(MoveFileExW(L"C:\\Apps\\a.exe", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_TRUE(MoveFileExW(L"C:\\Apps\\b.txt", L"C:\\Apps\\c.txt", MOVEFILE_DELAY_UNTIL_REBOOT))
      << "the source is not looked at now";
  EXPECT_TRUE(MoveFileExW(L"C:\\Apps", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  // The source of entry 1 is not checked here; the registry strings below cover it.
  std::vector<winsim::PendingRename> pending = winsim::PendingRenames();
  ASSERT_EQ(3u, pending.size());
  EXPECT_EQ("C:\\Apps\\a.exe", pending[0].from);
  EXPECT_EQ("", pending[0].to);
  EXPECT_EQ("C:\\Apps\\c.txt", pending[1].to);
  EXPECT_EQ("C:\\Apps", pending[2].from);
  EXPECT_TRUE(winsim::FileExists("C:\\Apps\\a.exe")) << "nothing happens before the restart";

  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(winsim::RegistryValue("HKLM\\System\\CurrentControlSet\\Control\\Session Manager",
                                    "PendingFileRenameOperations", &type, &data));
  EXPECT_EQ((DWORD)REG_MULTI_SZ, type);
  EXPECT_EQ((std::vector<std::string>{"\\??\\C:\\Apps\\a.exe", "", "\\??\\C:\\Apps\\b.txt", "\\??\\C:\\Apps\\c.txt",
                                      "\\??\\C:\\Apps", "", ""}),
            MultiSz(data));

  // Reset clears the queue as well as the files.
  winsim::Reset();
  EXPECT_TRUE(winsim::PendingRenames().empty());
}

// Each refused move must fail with its error, queue nothing and leave C:\d\a.txt in place. Drive D
// is added so the cross-volume case reaches a volume that exists rather than failing on a missing
// path.
TEST(WinsimMoveFile, Refusals) {
  struct Case {
    const char *name;
    const char *from;
    const char *to;  // null: none
    DWORD flags;
    DWORD error;
  } cases[] = {
      {"at restart, copying allowed", "C:\\d\\a.txt", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_COPY_ALLOWED,
       ERROR_INVALID_PARAMETER},
      {"at restart, a malformed path", "C:\\d\\a|b.txt", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT, ERROR_INVALID_NAME},
      {"now, without a target", "C:\\d\\a.txt", nullptr, 0, ERROR_INVALID_PARAMETER},
      {"now, a missing source", "C:\\d\\none.txt", "C:\\d\\x.txt", 0, ERROR_FILE_NOT_FOUND},
      {"now, a missing source folder", "C:\\none\\a.txt", "C:\\d\\x.txt", 0, ERROR_PATH_NOT_FOUND},
      {"now, onto an existing file", "C:\\d\\a.txt", "C:\\d\\b.txt", 0, ERROR_ALREADY_EXISTS},
      {"now, into a missing folder", "C:\\d\\a.txt", "C:\\none\\a.txt", 0, ERROR_PATH_NOT_FOUND},
      {"now, to another volume", "C:\\d\\a.txt", "D:\\a.txt", 0, ERROR_NOT_SAME_DEVICE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    winsim::Reset();
    winsim::AddDrive('D', 1 << 20);
    winsim::WriteWholeFile("C:\\d\\a.txt", {'a'});
    winsim::WriteWholeFile("C:\\d\\b.txt", {'b'});
    SetLastError(kPoisonError);
    // The Wide temporaries live until the end of the full expression, so both pointers stay valid
    // for the whole MoveFileExW call.
    EXPECT_FALSE(MoveFileExW(Wide(c.from).data(), c.to ? Wide(c.to).data() : nullptr, c.flags));
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_TRUE(winsim::PendingRenames().empty());
    EXPECT_TRUE(winsim::FileExists("C:\\d\\a.txt"));
  }
}

// A plain move renames within the volume. With MOVEFILE_REPLACE_EXISTING it may overwrite, and the
// target matches case-insensitively: moving onto "B.TXT" replaces b.txt, which then holds the
// moved 'a'.
TEST(WinsimMoveFile, NowRenamesWithinAVolume) {
  winsim::Reset();
  winsim::WriteWholeFile("C:\\d\\a.txt", {'a'});
  winsim::WriteWholeFile("C:\\d\\b.txt", {'b'});
  EXPECT_TRUE(MoveFileExW(L"C:\\d\\a.txt", L"C:\\d\\c.txt", 0));
  EXPECT_FALSE(winsim::FileExists("C:\\d\\a.txt"));
  EXPECT_TRUE(MoveFileExW(L"C:\\d\\c.txt", L"C:\\d\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(winsim::ReadWholeFile("C:\\d\\b.txt", &bytes));
  EXPECT_EQ(std::vector<uint8_t>{'a'}, bytes);
  // A folder moves with the same call when no flags are given.
  EXPECT_TRUE(MoveFileExW(L"C:\\d", L"C:\\e", 0)) << "a folder too";
  EXPECT_TRUE(winsim::FolderExists("C:\\e"));
}

// Runs a full FindFirstFileW/FindNextFileW loop and returns the entry names, with a backslash
// appended to folders. *error receives the last error after the loop, which is ERROR_NO_MORE_FILES
// on a normal end or the reason the first call failed.
std::vector<std::string> List(const char *pattern, DWORD *error) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  // Poisoned so a field the simulator leaves unwritten cannot look like a valid value.
  memset(&data, 0xff, sizeof data);
  SetLastError(kPoisonError);
  HANDLE find = FindFirstFileW(Wide(pattern).data(), &data);
  // A failed first call yields no handle, so there is nothing to close and the list stays empty.
  if (find == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return names;
  }
  do {
    std::string name = Utf8(data.cFileName);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += "\\";
    names.push_back(name);
    // Poisoned again before each FindNextFileW, so every entry is judged on what that call wrote
    // and not on what the previous entry left.
    memset(&data, 0xff, sizeof data);
  } while (FindNextFileW(find, &data));
  *error = GetLastError();
  EXPECT_TRUE(FindClose(find));
  return names;
}

// Order ignores case: "b.exe" comes before "C.txt" although 'C' sorts before 'b' by code. "*.*"
// also matches "notes", which has no dot, "c:/app/SUB" finds Sub despite the slashes and the case,
// and a pattern ending in a backslash matches nothing.
TEST(WinsimFindFile, ListsMatchingEntriesInNameOrder) {
  struct Case {
    const char *pattern;
    std::vector<std::string> names;
    DWORD error;
  } cases[] = {
      {"C:\\App\\*", {".\\", "..\\", "b.exe", "C.txt", "notes", "Sub\\"}, ERROR_NO_MORE_FILES},
      {"C:\\App\\*.*", {".\\", "..\\", "b.exe", "C.txt", "notes", "Sub\\"}, ERROR_NO_MORE_FILES},
      {"C:\\App\\*.EXE", {"b.exe"}, ERROR_NO_MORE_FILES},
      {"C:\\App\\?.txt", {"C.txt"}, ERROR_NO_MORE_FILES},
      {"c:/app/SUB", {"Sub\\"}, ERROR_NO_MORE_FILES},
      {"C:\\App\\*.dll", {}, ERROR_FILE_NOT_FOUND},
      {"C:\\None\\*", {}, ERROR_PATH_NOT_FOUND},
      {"C:\\App\\", {}, ERROR_FILE_NOT_FOUND},
  };
  winsim::Reset();
  winsim::WriteWholeFile("C:\\App\\b.exe", {1, 2, 3});
  winsim::WriteWholeFile("C:\\App\\C.txt", {});
  winsim::WriteWholeFile("C:\\App\\notes", {});
  // Writing a file under Sub is what makes Sub show up as a folder entry in C:\App.
  winsim::WriteWholeFile("C:\\App\\Sub\\x", {});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pattern);
    DWORD error = 0;
    EXPECT_EQ(c.names, List(c.pattern, &error));
    EXPECT_EQ(c.error, error);
    // Every listing must have closed its search, so no search handle is left open between cases.
    EXPECT_EQ(0u, winsim::OpenFindCount());
  }
}

// A single-file pattern fills the entry from the simulated file. The search then runs dry, and a
// second FindClose on the same handle is refused.
TEST(WinsimFindFile, FillsTheEntryAndKnowsItsHandles) {
  winsim::Reset();
  winsim::WriteWholeFile("C:\\App\\b.exe", {1, 2, 3});
  SetFileAttributesW(L"C:\\App\\b.exe", FILE_ATTRIBUTE_READONLY);
  WIN32_FIND_DATAW data;
  memset(&data, 0xff, sizeof data);
  HANDLE find = FindFirstFileW(L"C:\\App\\b.exe", &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, find);
  EXPECT_EQ(1u, winsim::OpenFindCount());
  // Only READONLY was set, yet ARCHIVE is expected beside it.
  EXPECT_EQ((DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY), data.dwFileAttributes);
  EXPECT_EQ(3u, data.nFileSizeLow);
  EXPECT_EQ(0u, data.nFileSizeHigh);
  // The two FILETIME halves are joined into one 64-bit count so they can be compared with the
  // simulator's stored write time.
  EXPECT_EQ(winsim::LastWriteTime("C:\\App\\b.exe"),
            ((uint64_t)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ("b.exe", Utf8(data.cFileName));
  EXPECT_EQ(0, data.cAlternateFileName[0]);
  SetLastError(kPoisonError);
  EXPECT_FALSE(FindNextFileW(find, &data));
  EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
  EXPECT_TRUE(FindClose(find));
  EXPECT_EQ(0u, winsim::OpenFindCount());
  SetLastError(kPoisonError);
  // The handle was already released by the FindClose above, so this one fails with
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FindClose(find));
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());

  // A volume's root has no "." and "..".
  DWORD error = 0;
  std::vector<std::string> root = List("C:\\*", &error);
  EXPECT_TRUE(std::find(root.begin(), root.end(), ".\\") == root.end());
  EXPECT_TRUE(std::find(root.begin(), root.end(), "App\\") != root.end());
}

// Holds what GetFileInformationByHandle reported for a path. When the open fails, only error is
// set and the other fields stay 0.
struct Identity {
  DWORD error = 0;  // of CreateFileW; 0: opened
  DWORD serial = 0, high = 0, low = 0, attributes = 0;
};

// Opens for attribute reading with every share mode, so it never conflicts with another opener.
// The handle is closed before returning, which the final OpenHandleCount check relies on.
Identity IdentityOf(const std::string &path, DWORD flags) {
  Identity id;
  SetLastError(kPoisonError);
  HANDLE h = CreateFileW(Wide(path).data(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    id.error = GetLastError();
    return id;
  }
  BY_HANDLE_FILE_INFORMATION info;
  // Poisoned so a field the simulator does not fill shows up as 0xffffffff.
  memset(&info, 0xff, sizeof info);
  EXPECT_TRUE(GetFileInformationByHandle(h, &info));
  EXPECT_TRUE(CloseHandle(h));
  id.serial = info.dwVolumeSerialNumber;
  id.high = info.nFileIndexHigh;
  id.low = info.nFileIndexLow;
  id.attributes = info.dwFileAttributes;
  return id;
}

// One folder or file has one identity however its path is spelled; another has another; each
// volume its own serial number. Folders open only with backup semantics.
TEST(WinsimFileIdentity, StablePerFileAndVolume) {
  winsim::Reset();
  // Drive D holds the same folder and file, so the D case differs from the reference only in its
  // volume.
  winsim::AddDrive('D', 1 << 20);
  winsim::WriteWholeFile("C:\\Apps\\Tevorlyn\\a.exe", {1});
  winsim::WriteWholeFile("D:\\Apps\\Tevorlyn\\a.exe", {1});
  const Identity folder = IdentityOf("C:\\Apps\\Tevorlyn", FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_EQ(0u, folder.error);
  EXPECT_EQ((DWORD)FILE_ATTRIBUTE_DIRECTORY, folder.attributes);
  const Identity file = IdentityOf("C:\\Apps\\Tevorlyn\\a.exe", 0);
  ASSERT_EQ(0u, file.error);
  struct Case {
    const char *path;
    DWORD flags;
    DWORD error;
    const Identity *same_as;  // null: a different file or folder
    bool same_volume;
  } cases[] = {
      {"c:\\apps\\TEVORLYN", FILE_FLAG_BACKUP_SEMANTICS, 0, &folder, true},
      {"C:/Apps/Tevorlyn/", FILE_FLAG_BACKUP_SEMANTICS, 0, &folder, true},
      {"C:\\Apps\\Tevorlyn\\", FILE_FLAG_BACKUP_SEMANTICS, 0, &folder, true},
      {"C:\\Apps\\.\\Tevorlyn", FILE_FLAG_BACKUP_SEMANTICS, 0, &folder, true},
      {"c:/apps/tevorlyn/A.EXE", 0, 0, &file, true},
      {"C:\\Apps", FILE_FLAG_BACKUP_SEMANTICS, 0, nullptr, true},
      {"C:\\", FILE_FLAG_BACKUP_SEMANTICS, 0, nullptr, true},
      {"D:\\Apps\\Tevorlyn", FILE_FLAG_BACKUP_SEMANTICS, 0, nullptr, false},
      {"C:\\Apps\\Tevorlyn", 0, ERROR_ACCESS_DENIED, nullptr, true},
      {"C:\\Apps\\Tevorlyn\\a.exe\\", 0, ERROR_INVALID_NAME, nullptr, true},
      {"C:\\Apps\\Gone", FILE_FLAG_BACKUP_SEMANTICS, ERROR_FILE_NOT_FOUND, nullptr, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    Identity id = IdentityOf(c.path, c.flags);
    EXPECT_EQ(c.error, id.error);
    if (c.error) continue;
    // Cases expecting a different object are compared with the folder. For example, C:\Apps shares
    // the folder's serial (same volume) but not its index.
    const Identity &ref = c.same_as ? *c.same_as : folder;
    EXPECT_EQ(c.same_volume, id.serial == ref.serial);
    // Two objects are the same only when the serial and both index halves all match.
    EXPECT_EQ(c.same_as != nullptr, id.serial == ref.serial && id.high == ref.high && id.low == ref.low);
  }
  // Each IdentityOf closed its handle, including on the refused opens.
  EXPECT_EQ(0u, winsim::OpenHandleCount());
}

TEST(WinsimMoveFile, NowNeedsDeleteSharingFromEveryOpener) {
  // A rename succeeds while another handle is open only if that opener granted FILE_SHARE_DELETE;
  // FILE_SHARE_READ alone must give a sharing violation.
  for (DWORD share : {(DWORD)FILE_SHARE_READ, (DWORD)(FILE_SHARE_READ | FILE_SHARE_DELETE)}) {
    SCOPED_TRACE(share);
    winsim::Reset();
    winsim::WriteWholeFile("C:\\d\\a.txt", {'a'});
    HANDLE h = CreateFileW(L"C:\\d\\a.txt", GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    SetLastError(kPoisonError);
    BOOL moved = MoveFileExW(L"C:\\d\\a.txt", L"C:\\d\\b.txt", 0);
    EXPECT_EQ(share & FILE_SHARE_DELETE ? TRUE : FALSE, moved);
    if (!moved) {
      EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
    }
    // b.txt exists exactly when the move succeeded.
    EXPECT_NE(!moved, winsim::FileExists("C:\\d\\b.txt"));
    // Closed before the next iteration's Reset.
    CloseHandle(h);
  }
}

// The restart carries out the list in its order and clears it; a folder goes only when empty
// by then, a file even when read-only.
TEST(WinsimRestart, CarriesOutTheScheduledOperations) {
  winsim::Reset();
  winsim::WriteWholeFile("C:\\App\\a.exe", {1});
  winsim::WriteWholeFile("C:\\App\\b.exe", {2});
  winsim::WriteWholeFile("C:\\Kept\\c.txt", {3});
  SetFileAttributesW(L"C:\\App\\a.exe", FILE_ATTRIBUTE_READONLY);
  // a.exe is read-only but must still be deleted at restart.
  ASSERT_TRUE(MoveFileExW(L"C:\\App\\a.exe", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  ASSERT_TRUE(MoveFileExW(L"C:\\App\\b.exe", L"C:\\Kept\\b.exe", MOVEFILE_DELAY_UNTIL_REBOOT));
  // By the time this runs, a.exe has been deleted and b.exe moved out, so C:\App is empty and
  // goes.
  ASSERT_TRUE(MoveFileExW(L"C:\\App", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  // Kept still holds c.txt plus the moved b.exe, so this deletion leaves the folder in place.
  ASSERT_TRUE(MoveFileExW(L"C:\\Kept", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  // Queuing succeeds for a path that never existed, since delayed moves do not look at the source.
  ASSERT_TRUE(MoveFileExW(L"C:\\Nothing.txt", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  winsim::Restart();
  EXPECT_FALSE(winsim::FolderExists("C:\\App")) << "emptied by the operations before it";
  EXPECT_TRUE(winsim::FileExists("C:\\Kept\\b.exe"));
  EXPECT_TRUE(winsim::FileExists("C:\\Kept\\c.txt"));
  EXPECT_TRUE(winsim::PendingRenames().empty());
  // Clearing the queue removes the registry value itself, not just its contents.
  EXPECT_FALSE(winsim::RegistryValue("HKLM\\System\\CurrentControlSet\\Control\\Session Manager",
                                     "PendingFileRenameOperations", nullptr, nullptr));
}

// Reports whether the open key carries a SymbolicLinkValue of type REG_LINK. In this setup a
// followed link lands on a target key that has no such value, which gives "none".
std::string QueryLinkType(HKEY key) {
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr);
  return result != ERROR_SUCCESS ? "none" : type == REG_LINK ? "link" : "other";
}

// A registry link is followed by every call that names it, unless it is opened with
// REG_OPTION_OPEN_LINK; deleting it by name deletes what it points at.
TEST(WinsimRegistryLink, FollowedUnlessOpenedAsALink) {
  // Each case opens a path under HKLM and checks either the Owner value of the key reached, or
  // that the opened key is the link itself.
  struct Case {
    const char *name;
    const char *path;
    DWORD options;
    LONG result;
    std::string opened;  // "target", "link"
  } cases[] = {
      {"followed", "Software\\Ours\\Evil", 0, ERROR_SUCCESS, "target"},
      {"followed on the way", "Software\\Ours\\Evil\\Inner", 0, ERROR_SUCCESS, "inner"},
      {"opened as a link", "Software\\Ours\\Evil", REG_OPTION_OPEN_LINK, ERROR_SUCCESS, "link"},
      {"only the last is opened as a link", "Software\\Ours\\Evil\\Inner", REG_OPTION_OPEN_LINK, ERROR_SUCCESS,
       "inner"},
      {"a dangling link", "Software\\Ours\\Dangling", 0, ERROR_FILE_NOT_FOUND, ""},
      {"a dangling link opened as a link", "Software\\Ours\\Dangling", REG_OPTION_OPEN_LINK, ERROR_SUCCESS, "link"},
      {"an unknown option", "Software\\Ours", 0x100, ERROR_INVALID_PARAMETER, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    winsim::Reset();
    winsim::SetRegistryValue("HKLM\\Software\\Victim", "Owner", REG_SZ, winsim::SzBytes("target"));
    winsim::SetRegistryValue("HKLM\\Software\\Victim\\Inner", "Owner", REG_SZ, winsim::SzBytes("inner"));
    winsim::CreateRegistryLink("HKLM\\Software\\Ours\\Evil", "Software\\Victim");
    winsim::CreateRegistryLink("HKLM\\Software\\Ours\\Dangling", "Software\\Gone");
    // Seeded with a non-null value so a failed open must visibly set key to null.
    HKEY key = (HKEY)0x1;
    EXPECT_EQ(c.result, RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(c.path).data(), c.options, KEY_QUERY_VALUE, &key));
    if (c.result != ERROR_SUCCESS) {
      EXPECT_EQ(nullptr, key);
      continue;
    }
    if (c.opened == "link") {
      EXPECT_EQ("link", QueryLinkType(key));
    } else {
      WCHAR owner[16] = {0};
      // Two bytes are held back so the last WCHAR stays zero and Utf8 finds a terminator even if
      // the value fills the buffer.
      DWORD bytes = sizeof owner - 2;
      EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"Owner", nullptr, nullptr, (LPBYTE)owner, &bytes));
      EXPECT_EQ(c.opened, Utf8(owner));
    }
    RegCloseKey(key);
  }

  // Deletion by name goes through the link: the target key is removed and the link key remains.
  winsim::Reset();
  winsim::CreateRegistryKey("HKLM\\Software\\Victim");
  winsim::CreateRegistryLink("HKLM\\Software\\Ours\\Evil", "Software\\Victim");
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Ours\\Evil"));
  EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Victim")) << "the target went";
  EXPECT_TRUE(winsim::RegistryKeyExists("HKLM\\Software\\Ours\\Evil")) << "the link stayed";
}

// lstrcpyW and lstrcatW are counted (they never fail), so a test can tell they were not used.
TEST(WinsimStrings, UnboundedCopiesAreCounted) {
  winsim::Reset();
  WCHAR text[16];
  lstrcpyW(text, L"ab");
  lstrcatW(text, L"cd");
  EXPECT_EQ("abcd", Utf8(text));
  // Each of the two calls above is counted once.
  EXPECT_EQ(1u, winsim::CallCount("lstrcpyW"));
  EXPECT_EQ(1u, winsim::CallCount("lstrcatW"));
}

}  // namespace

namespace {

// GetVolumePathNameW: the leading part of the path that names its volume's root, with a
// backslash at the end; a buffer too small and a device path that is no volume fail.
TEST(WinsimVolumePath, AnswersTheVolumeRoot) {
  winsim::Reset();
  winsim::AddShare("server", "apps", 1 << 20);
  winsim::AddMountPoint("C:\\Data\\Disk2");
  // The simulator's volume GUID path for drive C, used both as an input prefix and as the expected
  // root.
  const std::string guid = winsim::VolumeGuidPath('C');
  struct Case {
    std::string path;
    DWORD units;
    BOOL result;
    std::string root;
    DWORD error;
  } cases[] = {
      {"C:\\Program Files\\Tevorlyn\\", MAX_PATH, TRUE, "C:\\", kPoisonError},
      {"c:", MAX_PATH, TRUE, "c:\\", kPoisonError},
      {"\\\\server\\apps\\Tevorlyn", MAX_PATH, TRUE, "\\\\server\\apps\\", kPoisonError},
      {"\\\\?\\C:\\Apps\\", MAX_PATH, TRUE, "\\\\?\\C:\\", kPoisonError},
      {"\\\\.\\C:\\Apps\\", MAX_PATH, TRUE, "\\\\.\\C:\\", kPoisonError},
      {"\\\\?\\UNC\\server\\apps\\x\\", MAX_PATH, TRUE, "\\\\?\\UNC\\server\\apps\\", kPoisonError},
      {guid + "Apps\\", MAX_PATH, TRUE, guid, kPoisonError},
      {"C:\\Data\\Disk2\\Apps\\", MAX_PATH, TRUE, "C:\\Data\\Disk2\\", kPoisonError},
      {"C:\\Data\\Disk2", MAX_PATH, TRUE, "C:\\Data\\Disk2\\", kPoisonError},
      {"C:\\Data\\Disk", MAX_PATH, TRUE, "C:\\", kPoisonError},
      {"Apps\\", MAX_PATH, TRUE, "C:\\", kPoisonError},
      {"C:\\Apps\\", 4, TRUE, "C:\\", kPoisonError},
      {"C:\\Apps\\", 3, FALSE, "", (DWORD)ERROR_FILENAME_EXCED_RANGE},
      {"Q:\\Apps\\", MAX_PATH, FALSE, "", (DWORD)ERROR_PATH_NOT_FOUND},
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\", MAX_PATH, FALSE, "", (DWORD)ERROR_INVALID_NAME},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    WCHAR buffer[MAX_PATH];
    memset(buffer, 0xff, sizeof buffer);
    SetLastError(kPoisonError);
    EXPECT_EQ(c.result, GetVolumePathNameW(Wide(c.path).data(), buffer, c.units));
    EXPECT_EQ(c.error, GetLastError());
    // The buffer is read only on success; failing cases check just the result and the last error.
    if (c.result) {
      EXPECT_EQ(c.root, Utf8(buffer));
    }
  }
}

}  // namespace
