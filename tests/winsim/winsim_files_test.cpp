// winsim's own world: drives, shares, subst drives, rooted and relative paths, configured free
// space.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include "support/test_support.h"

namespace {

using testing_support::W;

// Each case creates a folder through one spelling and checks it under another. The expected forms
// differ in letter case, slash direction and a trailing separator. A rooted path and a bare
// relative one both land at the root of C:. A '..' step collapses, and trailing dots and spaces
// are dropped.
TEST(WinsimPaths, FormsOfPathsLandInTheirVolume) {
  winsim::Reset();
  winsim::AddDrive('D', 1000);
  winsim::AddShare("server", "share", 5000);
  struct Case {
    const char *make, *seen_as;
  } cases[] = {
      {"D:\\Apps", "d:\\apps\\"},
      {"\\\\Server\\Share\\dir", "\\\\server\\share\\DIR"},
      {"\\rooted", "C:\\Rooted"},
      {"relative", "c:/relative/"},
      {"C:\\x\\..\\y", "C:\\y"},
      {"C:\\trail. ", "C:\\trail"},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(CreateDirectoryW(W(c.make).data(), nullptr)) << c.make;
    EXPECT_TRUE(winsim::FolderExists(c.seen_as)) << c.make << " seen as " << c.seen_as;
  }
  // A drive letter that was never added gives ERROR_PATH_NOT_FOUND. An unknown server under a UNC
  // path gives ERROR_BAD_NETPATH instead, and a '|' in a name gives ERROR_INVALID_NAME.
  EXPECT_FALSE(CreateDirectoryW(L"E:\\nodrive", nullptr));
  EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, GetLastError());
  EXPECT_FALSE(CreateDirectoryW(L"\\\\nobody\\share\\x", nullptr));
  EXPECT_EQ((DWORD)ERROR_BAD_NETPATH, GetLastError());
  EXPECT_FALSE(CreateDirectoryW(L"C:\\bad|name", nullptr));
  EXPECT_EQ((DWORD)ERROR_INVALID_NAME, GetLastError());
}

TEST(WinsimPaths, FreeSpaceIsPerVolume) {
  winsim::Reset();
  winsim::AddDrive('D', 1234);
  // 1ull << 52 is far above 32 bits, so this checks that the whole 64-bit QuadPart carries the
  // configured value.
  winsim::SetFreeSpace('C', 1ull << 52);
  ULARGE_INTEGER got;
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &got, nullptr, nullptr));
  EXPECT_EQ(1234u, got.QuadPart);
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &got, nullptr, nullptr));
  EXPECT_EQ(1ull << 52, got.QuadPart);
  // The fault is registered under 'c:/', yet the expectation shows it hitting a call on 'C:\',
  // while D: stays unaffected.
  winsim::FailPath("GetDiskFreeSpaceExW", "c:/", ERROR_ACCESS_DENIED);
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"C:\\", &got, nullptr, nullptr));
  EXPECT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &got, nullptr, nullptr));
}

// A subst drive is a name for a folder of another volume: its root is that folder (the same
// object, with the folder's own list), its kind and free space are that volume's, its paths keep
// their letter as volume path, and a handle's real path is the folder's.
TEST(WinsimPaths, ASubstDriveStandsForAFolder) {
  winsim::Reset();
  winsim::SetFreeSpace('C', 4321);
  ASSERT_TRUE(CreateDirectoryW(L"C:\\Some", nullptr));
  ASSERT_TRUE(CreateDirectoryW(L"C:\\Some\\Folder", nullptr));
  // Security is set on the folder before the subst, so the later comparison shows the drive root
  // reporting the folder's descriptor.
  winsim::SetSecurity("C:\\Some\\Folder", "O:S-1-5-21-1-2-3-1002D:P(A;OICI;FA;;;AU)");
  winsim::SubstDrive('S', "C:\\Some\\Folder");
  ASSERT_TRUE(CreateDirectoryW(L"S:\\Apps", nullptr));
  EXPECT_TRUE(winsim::FolderExists("C:\\Some\\Folder\\Apps"));
  EXPECT_EQ((UINT)DRIVE_FIXED, GetDriveTypeW(L"S:\\"));
  ULARGE_INTEGER free_bytes;
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"S:\\Apps", &free_bytes, nullptr, nullptr));
  EXPECT_EQ(4321u, free_bytes.QuadPart);
  WCHAR volume[MAX_PATH];
  ASSERT_TRUE(GetVolumePathNameW(L"S:\\Apps\\x", volume, MAX_PATH));
  EXPECT_EQ("S:\\", winsim::Utf8(volume));
  EXPECT_EQ(winsim::SecurityOf("C:\\Some\\Folder"), winsim::SecurityOf("S:\\"));

  struct Case {
    const char *opened, *real;
    DWORD flags;
  } cases[] = {
      {"S:\\", "\\\\?\\C:\\Some\\Folder", FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT},
      {"S:\\Apps", "\\\\?\\C:\\Some\\Folder\\Apps", FILE_FLAG_BACKUP_SEMANTICS},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.opened);
    BY_HANDLE_FILE_INFORMATION through_letter, through_folder;
    HANDLE h = CreateFileW(W(c.opened).data(), READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING, c.flags, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    WCHAR real[MAX_PATH];
    DWORD length = GetFinalPathNameByHandleW(h, real, MAX_PATH, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    EXPECT_TRUE(GetFileInformationByHandle(h, &through_letter));
    CloseHandle(h);
    EXPECT_EQ(c.real, winsim::Utf8(real));
    // The returned length counts characters without the terminator, so it must equal the size of
    // the ASCII expected path.
    EXPECT_EQ(std::string(c.real).size(), length);
    h = CreateFileW(W(std::string(c.real).substr(4)).data(), READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    c.flags, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_TRUE(GetFileInformationByHandle(h, &through_folder));
    CloseHandle(h);
    // An equal volume serial and an equal low file index show that the letter and the folder reach
    // one object.
    EXPECT_EQ(through_folder.dwVolumeSerialNumber, through_letter.dwVolumeSerialNumber) << "the same volume";
    EXPECT_EQ(through_folder.nFileIndexLow, through_letter.nFileIndexLow) << "the same folder";
  }
}

}  // namespace
