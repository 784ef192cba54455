// The rules of moving, listing and identifying files that the uninstaller relies on, checked
// the same way on winsim and on the real platform: MoveFileExW's refusals and their errors,
// FindFirstFileW's patterns and ends, and one file seen through two names.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_support.h"

namespace {

using namespace testing_support;

// Wraps ReadBytes so that a file's bytes can be compared in one expression, as the move test does
// before and after each move.
std::vector<uint8_t> Contents(const std::string &path) {
  std::vector<uint8_t> bytes;
  ReadBytes(path, &bytes);
  return bytes;
}

// The rows run in order on shared files, so each row depends on the ones before it. The second row
// refuses b.txt onto c.txt and leaves both, and only then does the third row replace c.txt. Folder
// must still exist when d.txt is refused onto it, so it is moved only in the last row.
TEST(MoveFile, MovesAndRefusalsWithTheirErrors) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(CreateDirectoryW(W(dir + "Folder").data(), nullptr));
  ASSERT_TRUE(WriteBytes(dir + "Folder\\inside.txt", {9}));
  struct Case {
    const char *row, *from, *to;
    DWORD flags;
    BOOL result;
    // Compared only when result is FALSE; the successful rows carry 0, which is never checked.
    DWORD error;  // with a refusal
  } cases[] = {
      {"a file to a new name", "a.txt", "renamed.txt", 0, TRUE, 0},
      {"onto an existing file without leave to replace", "b.txt", "c.txt", 0, FALSE, ERROR_ALREADY_EXISTS},
      {"onto an existing file with MOVEFILE_REPLACE_EXISTING", "b.txt", "c.txt", MOVEFILE_REPLACE_EXISTING, TRUE, 0},
      {"a file onto a folder", "d.txt", "Folder", MOVEFILE_REPLACE_EXISTING, FALSE, ERROR_ACCESS_DENIED},
      {"a missing file", "absent.txt", "e.txt", 0, FALSE, ERROR_FILE_NOT_FOUND},
      {"a file below a missing folder", "nowhere\\f.txt", "f.txt", 0, FALSE, ERROR_PATH_NOT_FOUND},
      {"into a missing folder", "g.txt", "nowhere\\g.txt", 0, FALSE, ERROR_PATH_NOT_FOUND},
      {"a folder with its contents", "Folder", "Moved", 0, TRUE, 0},
  };
  // Each file holds one byte, the first character of its name, so the contents show which file
  // arrived. After the replacing move, c.txt must hold 'b', not 'c'. e.txt and f.txt are never
  // made, and absent.txt is missing on purpose.
  for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "g.txt"}) {
    ASSERT_TRUE(WriteBytes(dir + name, std::vector<uint8_t>(name, name + 1)));
  }
  for (const Case &c : cases) {
    std::string from = dir + c.from, to = dir + c.to;
    // This is false for a missing source and for the folder row, so neither is read: a missing
    // source ends in a refusal, and for the folder only the disappearance of the old name is
    // checked here.
    bool was_file = Exists(from) && !(GetFileAttributesW(W(from).data()) & FILE_ATTRIBUTE_DIRECTORY);
    std::vector<uint8_t> moved = was_file ? Contents(from) : std::vector<uint8_t>();
    // The sentinel shows that a refusal set its own error rather than leaving an earlier one in
    // place.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(c.result, MoveFileExW(W(from).data(), W(to).data(), c.flags)) << c.row;
    if (!c.result) {
      EXPECT_EQ(c.error, GetLastError()) << c.row;
      continue;
    }
    EXPECT_FALSE(Exists(from)) << c.row;
    if (was_file) {
      EXPECT_EQ(moved, Contents(to)) << c.row;
    }
  }
  // The folder's move carried its contents: the byte 9 written before the loop is found under the
  // new name.
  EXPECT_EQ(std::vector<uint8_t>{9}, Contents(dir + "Moved\\inside.txt"));
  EXPECT_TRUE(Exists(dir + "d.txt")) << "a refused move leaves the file";
}

// The file is opened with FILE_SHARE_READ but without FILE_SHARE_DELETE, and while that handle is
// open the rename is refused with a sharing violation. Once the handle is closed, the same move
// goes through.
TEST(MoveFile, AFileOpenWithoutDeleteSharingStays) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(WriteBytes(dir + "held.txt", {1}));
  HANDLE h = CreateFileW(W(dir + "held.txt").data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(MoveFileExW(W(dir + "held.txt").data(), W(dir + "other.txt").data(), 0));
  EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
  CloseHandle(h);
  EXPECT_TRUE(MoveFileExW(W(dir + "held.txt").data(), W(dir + "other.txt").data(), 0));
}

// Collects every name the search returns and sorts them. *error receives the last error either
// from a refused FindFirstFileW or after FindNextFileW stops, which is ERROR_NO_MORE_FILES for a
// search that ran to its end.
std::vector<std::string> Find(const std::string &pattern, DWORD *error) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  SetLastError(0xdeadbeef);
  HANDLE h = FindFirstFileW(W(pattern).data(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return names;
  }
  // do-while, because FindFirstFileW has already filled data with the first match.
  do names.push_back(U8(data.cFileName));
  while (FindNextFileW(h, &data));
  *error = GetLastError();
  FindClose(h);
  // std::sort compares bytes, so capitals come first: "Sub" and "Two.TXT" sort before "one.txt",
  // as the expected lists are written.
  std::sort(names.begin(), names.end());  // the order is the file system's own
  return names;
}

// "*" also lists "." and ".." and the subfolder. "*.txt" matches "Two.TXT" regardless of case. A
// pattern with no match in an existing folder ends with ERROR_FILE_NOT_FOUND, while a missing
// folder gives ERROR_PATH_NOT_FOUND.
TEST(FindFile, PatternsAndTheirEnds) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(CreateDirectoryW(W(dir + "List").data(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(dir + "List\\Sub").data(), nullptr));
  for (const char *name : {"one.txt", "Two.TXT", "three.bin"}) ASSERT_TRUE(WriteBytes(dir + "List\\" + name, {1}));
  struct Case {
    const char *pattern;
    std::vector<std::string> names;
    DWORD error;  // the last error at the end of the search, or of its refusal
  } cases[] = {
      {"List\\*", {".", "..", "Sub", "Two.TXT", "one.txt", "three.bin"}, ERROR_NO_MORE_FILES},
      {"List\\*.txt", {"Two.TXT", "one.txt"}, ERROR_NO_MORE_FILES},
      {"List\\ONE.TXT", {"one.txt"}, ERROR_NO_MORE_FILES},
      {"List\\*.none", {}, ERROR_FILE_NOT_FOUND},
      {"Missing\\*", {}, ERROR_PATH_NOT_FOUND},
  };
  for (const Case &c : cases) {
    DWORD error = 0;
    EXPECT_EQ(c.names, Find(dir + c.pattern, &error)) << c.pattern;
    EXPECT_EQ(c.error, error) << c.pattern;
  }
}

// The volume serial number together with the two halves of the file index identify a file. The
// same file reached through other case and a forward slash gives the same triple, and a different
// file on the same volume differs in its index.
TEST(FileIdentity, OneFileThroughTwoNamesIsOneFile) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(CreateDirectoryW(W(dir + "Sub").data(), nullptr));
  ASSERT_TRUE(WriteBytes(dir + "Sub\\file.bin", std::vector<uint8_t>(1234, 1)));
  ASSERT_TRUE(WriteBytes(dir + "Sub\\other.bin", {2}));
  struct Seen {
    BY_HANDLE_FILE_INFORMATION info;
    bool ok;
  };
  auto see = [](const std::string &path) {
    Seen s = {};
    // The file is opened with no access rights, only to query it. Full sharing keeps the open from
    // conflicting with other handles, and FILE_FLAG_BACKUP_SEMANTICS lets the folder open too.
    HANDLE h = CreateFileW(W(path).data(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A failed open returns s with ok still false, which the ASSERT below catches before any field
    // is read.
    if (h == INVALID_HANDLE_VALUE) return s;
    s.ok = GetFileInformationByHandle(h, &s.info);
    CloseHandle(h);
    return s;
  };
  Seen a = see(dir + "Sub\\file.bin"), b = see(dir + "SUB/FILE.BIN"), other = see(dir + "Sub\\other.bin"),
       folder = see(dir + "Sub");
  ASSERT_TRUE(a.ok && b.ok && other.ok && folder.ok);
  EXPECT_EQ(a.info.dwVolumeSerialNumber, b.info.dwVolumeSerialNumber);
  EXPECT_EQ(a.info.nFileIndexHigh, b.info.nFileIndexHigh);
  EXPECT_EQ(a.info.nFileIndexLow, b.info.nFileIndexLow);
  EXPECT_EQ(a.info.dwVolumeSerialNumber, other.info.dwVolumeSerialNumber) << "one volume";
  // Two files differ if either half of the index differs, so only both halves being equal counts
  // as a match.
  EXPECT_FALSE(a.info.nFileIndexLow == other.info.nFileIndexLow && a.info.nFileIndexHigh == other.info.nFileIndexHigh);
  // 1234 fits in the low half of the size; the high half is not checked.
  EXPECT_EQ(1234u, a.info.nFileSizeLow);
  EXPECT_EQ(1u, a.info.nNumberOfLinks);
  EXPECT_FALSE(a.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(folder.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) << "a folder opens for its identity too";
}

}  // namespace
