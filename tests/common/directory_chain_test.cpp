// CreateDirectoryChain against the platform's folders: nested creation up to the last
// separator, existing folders, a file in the way, both separators, the MAX_PATH refusal.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "install/install.h"

namespace {

using namespace testing_support;

bool IsFolder(const std::string &path) {
  DWORD a = GetFileAttributesW(W(path).data());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(CreateDirectoryChain, MakesEveryFolderUpToTheLastSeparator) {
  std::string base = NewTestFolder();
  struct Case {
    const char *path;           // below the test folder
    const char *made;           // the deepest folder that must exist afterwards
    const char *not_a_folder;   // must not exist as a folder
  } cases[] = {
      {"A\\B\\file.exe", "A\\B", "A\\B\\file.exe"},
      {"C\\D\\", "C\\D", nullptr},
      {"E/F\\G/x", "E\\F\\G", "E\\F\\G\\x"},
      {"A\\B\\C\\", "A\\B\\C", nullptr},  // A and B exist already
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(CreateDirectoryChain(W(base + c.path).data())) << c.path;
    EXPECT_TRUE(IsFolder(base + c.made)) << c.path;
    if (c.not_a_folder) {
      EXPECT_FALSE(Exists(base + c.not_a_folder)) << c.path;
    }
  }
}

TEST(CreateDirectoryChain, AFileInTheWayStopsIt) {
  std::string base = NewTestFolder();
  ASSERT_TRUE(WriteBytes(base + "blocker", {1}));
  EXPECT_FALSE(CreateDirectoryChain(W(base + "blocker\\below\\x").data()));
  EXPECT_FALSE(Exists(base + "blocker\\below"));
}

TEST(CreateDirectoryChain, EmptyPathIsDoneAndLongPathsAreRefused) {
  std::string base = NewTestFolder();
  EXPECT_TRUE(CreateDirectoryChain(W("").data()));
  // A folder "y" and a file name that brings the path to the given length: up to MAX_PATH - 1
  // units the folder is made; from MAX_PATH on the path is refused before anything is made.
  const struct {
    size_t length;
    bool made;
  } cases[] = {{MAX_PATH - 1, true}, {MAX_PATH, false}, {MAX_PATH + 1, false}, {MAX_PATH + 40, false}};
  for (const auto &c : cases) {
    std::string folder = base + "y" + std::to_string(c.length) + "\\";
    std::string path = folder + std::string(c.length - folder.size(), 'z');
    ASSERT_EQ(c.length, path.size());
    EXPECT_EQ(c.made, CreateDirectoryChain(W(path).data()) != FALSE) << c.length << " units";
    EXPECT_EQ(c.made, IsFolder(folder)) << c.length << " units";
  }
}

}  // namespace
