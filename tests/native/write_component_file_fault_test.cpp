// WriteComponentFile when the platform's calls fail: making the new file, checking where it
// lies, writing it, stamping it, putting it in the name's place. Every path closes what it
// opened; every failure leaves the old file as it was and nothing beside it.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include "support/test_support.h"
#include "destination/destination_parts.h"

namespace {

using namespace testing_support;

TEST(WriteComponentFileFault, PlatformFailures) {
  struct Case {
    const char *name;
    void (*inject)();
    DWORD expected;
    bool stamped;
  } cases[] = {
      {"making fails", [] { winsim::FailCall("CreateFileW", 1, ERROR_ACCESS_DENIED); }, WRITE_NOT_OPENED, false},
      {"its real path cannot be read", [] { winsim::FailCall("GetFinalPathNameByHandleW", 1, ERROR_ACCESS_DENIED); },
       WRITE_NOT_OPENED, false},
      {"write fails", [] { winsim::FailCall("WriteFile", 1, ERROR_DISK_FULL); }, WRITE_SHORT, false},
      {"short write", [] { winsim::ShortWrite(1, 999); }, WRITE_SHORT, false},
      {"stamp fails", [] { winsim::FailCall("SetFileTime", 1, ERROR_ACCESS_DENIED); }, WRITE_OK, false},
      {"putting it in place fails", [] { winsim::FailCall("SetFileInformationByHandle", 1, ERROR_ACCESS_DENIED); },
       WRITE_NOT_OPENED, false},
      {"nothing fails", [] {}, WRITE_OK, true},
  };
  const uint64_t stamp = 133700000000000000ull;
  FILETIME ft = {(DWORD)stamp, (DWORD)(stamp >> 32)};
  const std::vector<uint8_t> old(123, 0xAB);
  for (const Case &c : cases) {
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", over an old file" : ", a new name"));
      std::string folder = NewTestFolder();
      OutputBuffer buffer;
      InitOutputBuffer(&buffer);
      ASSERT_NE(nullptr, AllocOutputBuffer(&buffer));
      std::string path = folder + "x.exe";
      if (existing) winsim::WriteWholeFile(path, old);
      c.inject();
      EXPECT_EQ(c.expected, WriteComponentFile(&buffer, W(path).data(), 100, 4000, &ft, nullptr));
      EXPECT_EQ(0u, winsim::OpenHandleCount()) << "a file was left open";
      std::vector<uint8_t> bytes;
      bool there = winsim::ReadWholeFile(path, &bytes);
      if (c.expected == WRITE_OK) {
        EXPECT_EQ(4000u, bytes.size());
        EXPECT_EQ(c.stamped, winsim::LastWriteTime(path) == stamp);
      } else if (existing) {
        EXPECT_TRUE(bytes == old) << "the old file changed";
      } else {
        EXPECT_FALSE(there) << "a file was left at the name";
      }
      EXPECT_FALSE(winsim::FileExists(path + "~0")) << "the new file was left beside it";
      FreeOutputBuffer(&buffer);
    }
  }
}

// A symbolic link at the name is replaced by the file, and the file it led to keeps its bytes;
// a link beside it, under the new file's first name, is not followed even where it leads
// nowhere: the file is made under the next name.
TEST(WriteComponentFileFault, ALinkAtTheNameIsReplaced) {
  std::string folder = NewTestFolder();
  OutputBuffer buffer;
  InitOutputBuffer(&buffer);
  ASSERT_NE(nullptr, AllocOutputBuffer(&buffer));
  const std::vector<uint8_t> old(50, 0x11);
  winsim::WriteWholeFile(folder + "target.dat", old);
  winsim::MakeSymbolicLink(folder + "link.exe", folder + "target.dat");
  winsim::WriteWholeFile(folder + "gone.dat", old);
  winsim::MakeSymbolicLink(folder + "link.exe~0", folder + "gone.dat");
  ASSERT_TRUE(DeleteFileW(W(folder + "gone.dat").data()));
  EXPECT_EQ(WRITE_OK, WriteComponentFile(&buffer, W(folder + "link.exe").data(), 0, 300, nullptr, nullptr));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(winsim::ReadWholeFile(folder + "target.dat", &bytes));
  EXPECT_TRUE(bytes == old);
  EXPECT_EQ(0u, GetFileAttributesW(W(folder + "link.exe").data()) & FILE_ATTRIBUTE_REPARSE_POINT);
  ASSERT_TRUE(winsim::ReadWholeFile(folder + "link.exe", &bytes));
  EXPECT_EQ(300u, bytes.size());
  EXPECT_FALSE(winsim::FileExists(folder + "gone.dat")) << "made through the link beside it";
  EXPECT_NE(0u, GetFileAttributesW(W(folder + "link.exe~0").data()) & FILE_ATTRIBUTE_REPARSE_POINT);
  FreeOutputBuffer(&buffer);
}

TEST(WriteComponentFileFault, OneWriteStraightFromTheBlock) {
  std::string folder = NewTestFolder();
  OutputBuffer buffer;
  InitOutputBuffer(&buffer);
  ASSERT_NE(nullptr, AllocOutputBuffer(&buffer));
  EXPECT_EQ(WRITE_OK, WriteComponentFile(&buffer, W(folder + "big.exe").data(), 0, 3000000, nullptr, nullptr));
  EXPECT_EQ(1u, winsim::CallCount("WriteFile"));
  FreeOutputBuffer(&buffer);
}

}  // namespace
