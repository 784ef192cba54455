// The small path and text helpers: AppendSlash, FormatUnsigned, the DPI inset and the rule
// that a destination folder leaves room for the file names behind it.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "install/install.h"
#include "common/path_text.h"
#include "common/text_copy.h"
#include "wizard/wizard.h"

namespace {

using testing_support::U8;
using testing_support::W;

TEST(AppendSlash, Table) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"", "\\"},
      {"C:", "C:\\"},
      {"C:\\Apps", "C:\\Apps\\"},
      {"C:\\Apps\\", "C:\\Apps\\"},
      {"C:\\Apps/", "C:\\Apps\\"},
      {"C:\\Apps\\\\", "C:\\Apps\\\\"},  // only the last unit is looked at
      {"\\\\server\\share", "\\\\server\\share\\"},
  };
  for (const Case &c : cases) {
    WCHAR buffer[64];
    std::vector<WCHAR> in = W(c.in);
    for (size_t i = 0; i < in.size(); ++i) buffer[i] = in[i];
    AppendSlash(buffer);
    EXPECT_EQ(c.out, U8(buffer)) << "in: \"" << c.in << "\"";
  }
}

TEST(FormatUnsigned, Table) {
  struct Case {
    const char *format;
    DWORD value;
    const char *text;
  } cases[] = {
      {"%u MB", 512000, "512000 MB"},
      {"%u MB", 0, "0 MB"},
      {"%u MB", 4294967295u, "4294967295 MB"},
      {"%x", 255, "ff"},
      {"%x!", 0xDEADBEEF, "deadbeef!"},
      {"no conversion", 7, "no conversion"},
      {"[%d]", 42, "[42]"},  // any other conversion character is decimal
      {"trailing %", 9, "trailing 9"},  // outside the contract: nothing read past the end
  };
  for (const Case &c : cases) {
    char out[80];
    memset(out, 0x7F, sizeof out);
    int n = FormatUnsigned(out, c.format, c.value);
    EXPECT_STREQ(c.text, out) << c.format;
    EXPECT_EQ((int)strlen(c.text), n) << c.format;
  }
}

TEST(FormatUnsigned, StopsAtSixtyThreeCharacters) {
  std::string format = "%u" + std::string(100, 'z');
  char out[128];
  EXPECT_EQ(63, FormatUnsigned(out, format.c_str(), 12345));
  EXPECT_EQ(63u, strlen(out));
}

TEST(DpiInset, Table) {
  const struct {
    UINT dpi;
    int inset;
  } cases[] = {{96, 5}, {120, 6}, {144, 7}, {192, 10}, {288, 15}, {383, 19}, {384, 20}, {480, 20}, {0, 0}};
  for (const auto &c : cases) EXPECT_EQ(c.inset, DpiInset(c.dpi)) << "dpi " << c.dpi;
}

TEST(DestinationFits, TheFolderMustBeReadBackFromAppPath) {
  // "AppPath" holds the folder with its backslash, and is read back in 472 bytes with the
  // terminator: 235 characters. Every file name appended to such a folder stays below MAX_PATH.
  std::string fits = "C:\\" + std::string(231, 'f') + "\\";
  ASSERT_EQ(235u, fits.size());
  EXPECT_TRUE(DestinationFits(W(fits).data()));
  EXPECT_FALSE(DestinationFits(W(fits.substr(0, 234) + "g\\").data()));
  EXPECT_TRUE(DestinationFits(W("C:\\Program Files\\Tevorlyn\\").data()));
}

// All or nothing: text that does not fit leaves the buffer as it was, and nothing is written
// past the capacity given (the guard units stay untouched).
TEST(TextCopy, BoundedAllOrNothing) {
  struct Case {
    const char *start, *add;
    bool append;
    size_t capacity;
    bool fits;
    const char *out;
  } cases[] = {
      {"", "abc", false, 4, true, "abc"},
      {"", "abcd", false, 4, false, "xxxxxxx"},
      {"", "", false, 1, true, ""},
      {"", "a", false, 0, false, "xxxxxxx"},
      {"ab", "c", true, 4, true, "abc"},
      {"ab", "cd", true, 4, false, "ab"},
      {"abc", "", true, 4, true, "abc"},
  };
  for (const Case &c : cases) {
    WCHAR buffer[8];
    for (WCHAR &unit : buffer) unit = L'x';
    buffer[7] = 0;
    if (c.append) {
      std::vector<WCHAR> start = W(c.start);
      for (size_t i = 0; i < start.size(); ++i) buffer[i] = start[i];
    }
    BOOL fits = c.append ? AppendText(buffer, c.capacity, W(c.add).data())
                         : CopyText(buffer, c.capacity, W(c.add).data());
    EXPECT_EQ(c.fits, fits != FALSE) << c.start << " + " << c.add;
    EXPECT_EQ(c.out, U8(buffer)) << c.start << " + " << c.add;
    for (size_t i = c.capacity; i < 7; ++i) EXPECT_EQ(L'x', buffer[i]) << "written past the capacity";
  }
}

// A join is measured whole before anything is written: one that does not fit leaves the buffer
// as it was, even when its first parts would fit.
TEST(TextCopy, JoinAllOrNothing) {
  struct Case {
    const char *first, *second, *third;  // nullptr: not given
    size_t capacity;
    bool fits;
    const char *out;
  } cases[] = {
      {"ab", "cd", nullptr, 5, true, "abcd"},
      {"ab", "cd", "e", 6, true, "abcde"},
      {"ab", nullptr, "e", 4, true, "abe"},
      {"ab", "cd", "e", 5, false, "xxxxxxx"},
      {"abc", nullptr, nullptr, 3, false, "xxxxxxx"},
      {"", "", "", 1, true, ""},
      {"a", nullptr, nullptr, 0, false, "xxxxxxx"},
  };
  for (const Case &c : cases) {
    WCHAR buffer[8];
    for (WCHAR &unit : buffer) unit = L'x';
    buffer[7] = 0;
    std::vector<WCHAR> first = W(c.first), second = W(c.second ? c.second : ""), third = W(c.third ? c.third : "");
    BOOL fits = JoinText(buffer, c.capacity, first.data(), c.second ? second.data() : nullptr,
                         c.third ? third.data() : nullptr);
    std::string row = std::string(c.first) + " + " + (c.second ? c.second : "-") + " + " + (c.third ? c.third : "-") +
                      " into " + std::to_string(c.capacity);
    EXPECT_EQ(c.fits, fits != FALSE) << row;
    EXPECT_EQ(c.out, U8(buffer)) << row;
    for (size_t i = c.capacity; i < 7; ++i) EXPECT_EQ(L'x', buffer[i]) << row << ": written past the capacity";
  }
}

}  // namespace
