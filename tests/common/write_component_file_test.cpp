// WriteComponentFile against the platform's files: replacing, empty writes, the bounds of the
// block, missing folders and held files, and which of the three times it sets.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "payload/payload.h"

namespace {

using namespace testing_support;

const uint64_t kStamp = 133700000000000000ull;  // 2024-09-09, well away from "now"

class WriteComponentFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewTestFolder();
    InitOutputBuffer(&buffer_);
    ASSERT_NE(nullptr, AllocOutputBuffer(&buffer_));
    for (DWORD i = 0; i < buffer_.length; ++i) buffer_.data[i] = (BYTE)(i * 7 + (i >> 13));
  }
  void TearDown() override { FreeOutputBuffer(&buffer_); }

  DWORD Write(const std::string &name, DWORD offset, DWORD size, const FILETIME *time) {
    return WriteComponentFile(&buffer_, W(folder_ + name).data(), offset, size, time, nullptr);
  }
  std::vector<uint8_t> Slice(DWORD offset, DWORD size) {
    return std::vector<uint8_t>(buffer_.data + offset, buffer_.data + offset + size);
  }
  std::vector<uint8_t> Contents(const std::string &name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadBytes(folder_ + name, &bytes)) << name;
    return bytes;
  }

  std::string folder_;
  OutputBuffer buffer_;
};

FILETIME Stamp() {
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)kStamp;
  ft.dwHighDateTime = (DWORD)(kStamp >> 32);
  return ft;
}

TEST_F(WriteComponentFileTest, WritesTheEntryAndOnlyItsLastWriteTime) {
  FILETIME stamp = Stamp();
  uint64_t before = Now();
  ASSERT_EQ(WRITE_OK, Write("a.exe", 1000, 5000, &stamp));
  EXPECT_EQ(Slice(1000, 5000), Contents("a.exe"));
  FileTimes t;
  ASSERT_TRUE(Times(folder_ + "a.exe", &t));
  EXPECT_EQ(kStamp, t.last_write);
  // Creation stays as the system set it: at the moment of writing, not the stamp.
  if (UnderWine()) {
    // Known difference: Wine keeps no creation time of its own and answers one derived from the
    // Unix times, which setting the last write time moves to the stamp. Fails once Wine keeps it.
    EXPECT_EQ(kStamp, t.creation) << "Wine now keeps the creation time: check it as Windows does";
    return;
  }
  EXPECT_NE(kStamp, t.creation);
  EXPECT_GE(t.creation + 20000000, before);
}

TEST_F(WriteComponentFileTest, WithoutTimeTheFileKeepsTheTimeOfWriting) {
  uint64_t before = Now();
  ASSERT_EQ(WRITE_OK, Write("b.exe", 0, 100, nullptr));
  FileTimes t;
  ASSERT_TRUE(Times(folder_ + "b.exe", &t));
  EXPECT_GE(t.last_write + 20000000, before);  // file systems may round to a coarser tick
  EXPECT_LE(t.last_write, Now() + 20000000);
}

TEST_F(WriteComponentFileTest, ReplacesAnExistingFile) {
  ASSERT_TRUE(WriteBytes(folder_ + "c.exe", std::vector<uint8_t>(20000, 0xEE)));
  FILETIME stamp = Stamp();
  ASSERT_EQ(WRITE_OK, Write("C.EXE", 64, 300, &stamp));  // names compare without case
  EXPECT_EQ(Slice(64, 300), Contents("c.exe"));
}

TEST_F(WriteComponentFileTest, EmptyWritesAndTheBoundOfTheBlock) {
  struct Case {
    const char *name;
    DWORD offset, size;
    DWORD expected_bytes;
  } cases[] = {
      {"size0.exe", 10, 0, 0},
      {"at_length.exe", OUTPUT_BUFFER_CAPACITY, 1000, 0},
      {"past_end.exe", OUTPUT_BUFFER_CAPACITY - 10, 100, 10},
      {"whole.exe", 0, 0xFFFFFFFFu, OUTPUT_BUFFER_CAPACITY},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteBytes(folder_ + c.name, std::vector<uint8_t>(50, 1)));  // emptied first
    EXPECT_EQ(WRITE_OK, Write(c.name, c.offset, c.size, nullptr)) << c.name;
    std::vector<uint8_t> got = Contents(c.name);
    EXPECT_EQ(c.expected_bytes, got.size()) << c.name;
    if (c.expected_bytes) {
      EXPECT_TRUE(got == Slice(c.offset, c.expected_bytes)) << c.name;
    }
  }
}

TEST_F(WriteComponentFileTest, RefusesWithoutOpeningAnything) {
  OutputBuffer empty;
  InitOutputBuffer(&empty);
  EXPECT_EQ(WRITE_NOT_OPENED, Write("over.exe", OUTPUT_BUFFER_CAPACITY + 1, 0, nullptr));
  EXPECT_FALSE(Exists(folder_ + "over.exe"));
  EXPECT_EQ(WRITE_NOT_OPENED, WriteComponentFile(&empty, W(folder_ + "none.exe").data(), 0, 10, nullptr, nullptr));
  EXPECT_FALSE(Exists(folder_ + "none.exe"));
  EXPECT_EQ(WRITE_NOT_OPENED, WriteComponentFile(&buffer_, nullptr, 0, 10, nullptr, nullptr));
}

TEST_F(WriteComponentFileTest, CreatesNoFolders) {
  EXPECT_EQ(WRITE_NOT_OPENED, Write("missing\\d.exe", 0, 10, nullptr));
  EXPECT_FALSE(Exists(folder_ + "missing"));
}

TEST_F(WriteComponentFileTest, AFileHeldOpenByAnotherIsLeftAlone) {
  std::vector<uint8_t> old(300, 0x5A);
  ASSERT_TRUE(WriteBytes(folder_ + "held.exe", old));
  HANDLE other = CreateFileW(W(folder_ + "held.exe").data(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, other);
  EXPECT_EQ(WRITE_NOT_OPENED, Write("held.exe", 0, 10, nullptr));
  CloseHandle(other);
  EXPECT_EQ(old, Contents("held.exe"));
}

TEST_F(WriteComponentFileTest, AReadOnlyFileIsLeftAlone) {
  std::vector<uint8_t> old(30, 0x11);
  ASSERT_TRUE(WriteBytes(folder_ + "ro.exe", old));
  ASSERT_TRUE(SetFileAttributesW(W(folder_ + "ro.exe").data(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WRITE_NOT_OPENED, Write("ro.exe", 0, 10, nullptr));
  EXPECT_EQ(old, Contents("ro.exe"));
  SetFileAttributesW(W(folder_ + "ro.exe").data(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
