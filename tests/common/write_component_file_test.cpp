// WriteComponentFile against the platform's files: replacing (never through a second name),
// empty writes, the bounds of the block, missing folders, held and hidden files, and which of
// the three times it sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "destination/destination_parts.h"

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

  // The names in the folder, sorted: nothing is left beside a file the writer made or refused.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(W(folder_ + "*").data(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      std::string name = U8(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
  }
  DWORD Links(const std::string &name) {
    HANDLE file = CreateFileW(W(folder_ + name).data(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    info.nNumberOfLinks = 0;
    if (file != INVALID_HANDLE_VALUE) {
      GetFileInformationByHandle(file, &info);
      CloseHandle(file);
    }
    return info.nNumberOfLinks;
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

// What stands at the name is replaced, not written through: a second hard link keeps the old
// bytes, and the new file has one link, a file's attributes as creating it leaves them, and
// nothing beside it.
TEST_F(WriteComponentFileTest, ReplacesTheNameNotTheFileBehindIt) {
  std::vector<uint8_t> old(700, 0x3C);
  ASSERT_TRUE(WriteBytes(folder_ + "kept.dat", old));
  ASSERT_TRUE(CreateHardLinkW(W(folder_ + "linked.exe").data(), W(folder_ + "kept.dat").data(), nullptr));
  ASSERT_EQ(2u, Links("kept.dat"));
  ASSERT_EQ(WRITE_OK, Write("linked.exe", 10, 400, nullptr));
  EXPECT_EQ(Slice(10, 400), Contents("linked.exe"));
  EXPECT_EQ(old, Contents("kept.dat"));
  EXPECT_EQ(1u, Links("linked.exe"));
  EXPECT_EQ(1u, Links("kept.dat"));
  EXPECT_EQ((DWORD)FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesW(W(folder_ + "linked.exe").data()));
  EXPECT_EQ((std::vector<std::string>{"kept.dat", "linked.exe"}), Names());
}

// A name already taken beside the file is someone else's: it stays as it is.
TEST_F(WriteComponentFileTest, ANameTakenBesideItStays) {
  std::vector<uint8_t> theirs(40, 0x77);
  ASSERT_TRUE(WriteBytes(folder_ + "d.exe~0", theirs));
  ASSERT_EQ(WRITE_OK, Write("d.exe", 0, 100, nullptr));
  EXPECT_EQ(Slice(0, 100), Contents("d.exe"));
  EXPECT_EQ(theirs, Contents("d.exe~0"));
  EXPECT_EQ((std::vector<std::string>{"d.exe", "d.exe~0"}), Names());
}

// A hidden or system file is refused as creating a file over it with FILE_ATTRIBUTE_NORMAL is,
// and keeps its bytes and attributes.
TEST_F(WriteComponentFileTest, AHiddenOrSystemFileIsLeftAlone) {
  for (DWORD attribute : {(DWORD)FILE_ATTRIBUTE_HIDDEN, (DWORD)FILE_ATTRIBUTE_SYSTEM}) {
    SCOPED_TRACE(attribute);
    std::string name = attribute == FILE_ATTRIBUTE_HIDDEN ? "hidden.exe" : "system.exe";
    std::vector<uint8_t> old(25, 0x42);
    ASSERT_TRUE(WriteBytes(folder_ + name, old));
    ASSERT_TRUE(SetFileAttributesW(W(folder_ + name).data(), attribute));
    // The platform's own answer, on a file of the same kind.
    ASSERT_TRUE(WriteBytes(folder_ + "probe", old));
    ASSERT_TRUE(SetFileAttributesW(W(folder_ + "probe").data(), attribute));
    HANDLE probe = CreateFileW(W(folder_ + "probe").data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (UnderWine()) {
      // Known difference: Wine replaces the file, keeping its attribute, where Windows refuses.
      // Fails once Wine refuses it too.
      EXPECT_NE(INVALID_HANDLE_VALUE, probe) << "Wine now refuses a hidden or system file: check it as Windows does";
    } else {
      EXPECT_EQ(INVALID_HANDLE_VALUE, probe);
    }
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    SetFileAttributesW(W(folder_ + "probe").data(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(W(folder_ + "probe").data());

    EXPECT_EQ(WRITE_NOT_OPENED, Write(name, 0, 10, nullptr));
    EXPECT_EQ(old, Contents(name));
    EXPECT_EQ(attribute | FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesW(W(folder_ + name).data()));
    EXPECT_EQ(std::vector<std::string>{name}, Names());
    SetFileAttributesW(W(folder_ + name).data(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(W(folder_ + name).data());
  }
}

// Where the file must really lie is checked on the file made: elsewhere, it goes again through
// its own handle and what stood at the name stays.
TEST_F(WriteComponentFileTest, ANewFileThatLiesElsewhereIsRemoved) {
  std::vector<uint8_t> old(60, 0x19);
  ASSERT_TRUE(WriteBytes(folder_ + "e.exe", old));
  FilePlacement place = {L"C:\Elsewhere\e.exe", nullptr};
  EXPECT_EQ(WRITE_NOT_OPENED, WriteComponentFile(&buffer_, W(folder_ + "e.exe").data(), 0, 10, nullptr, &place));
  EXPECT_EQ(old, Contents("e.exe"));
  EXPECT_EQ(std::vector<std::string>{"e.exe"}, Names());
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
  EXPECT_EQ(std::vector<std::string>{"held.exe"}, Names());
}

TEST_F(WriteComponentFileTest, AReadOnlyFileIsLeftAlone) {
  std::vector<uint8_t> old(30, 0x11);
  ASSERT_TRUE(WriteBytes(folder_ + "ro.exe", old));
  ASSERT_TRUE(SetFileAttributesW(W(folder_ + "ro.exe").data(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WRITE_NOT_OPENED, Write("ro.exe", 0, 10, nullptr));
  EXPECT_EQ(old, Contents("ro.exe"));
  EXPECT_EQ(std::vector<std::string>{"ro.exe"}, Names());
  SetFileAttributesW(W(folder_ + "ro.exe").data(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
