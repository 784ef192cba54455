// SHGetFolderPathW as the installer asks it, checked the same way on winsim and on the real
// platform: the folders it names exist, carry no trailing separator, and an unknown CSIDL is
// refused. The paths themselves belong to each machine.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>

#include "support/test_support.h"

namespace {

using namespace testing_support;

TEST(ShellFolders, TheFoldersExistWithoutTrailingSeparator) {
  NewTestFolder();
  struct Case {
    const char *row;
    int csidl;
  } cases[] = {
      {"CSIDL_PROGRAM_FILES", CSIDL_PROGRAM_FILES},
      {"CSIDL_COMMON_PROGRAMS", CSIDL_COMMON_PROGRAMS},
      {"CSIDL_PROGRAMS", CSIDL_PROGRAMS},
      {"CSIDL_APPDATA", CSIDL_APPDATA},
      {"CSIDL_COMMON_APPDATA", CSIDL_COMMON_APPDATA},
      {"CSIDL_DESKTOPDIRECTORY", CSIDL_DESKTOPDIRECTORY},
      {"CSIDL_COMMON_DESKTOPDIRECTORY", CSIDL_COMMON_DESKTOPDIRECTORY},
      {"with CSIDL_FLAG_CREATE", CSIDL_PROGRAM_FILES | CSIDL_FLAG_CREATE},
  };
  for (const Case &c : cases) {
    WCHAR path[MAX_PATH];
    memset(path, 0xff, sizeof path);
    EXPECT_EQ(S_OK, SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path)) << c.row;
    std::string folder = U8(path);
    ASSERT_GT(folder.size(), 3u) << c.row;
    EXPECT_EQ(':', folder[1]) << c.row << ": " << folder;
    EXPECT_NE('\\', folder.back()) << c.row << ": " << folder;
    DWORD attributes = GetFileAttributesW(path);
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << c.row;
  }
  WCHAR path[MAX_PATH];
  EXPECT_EQ(E_INVALIDARG, SHGetFolderPathW(nullptr, 0x7f, nullptr, SHGFP_TYPE_CURRENT, path)) << "an unknown CSIDL";
}

}  // namespace
