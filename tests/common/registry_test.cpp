// The registry rules the installer and uninstaller rely on, checked the same way on winsim and
// on the real platform: whole paths created at once, handles and their rights, deletion,
// enumeration order, values stored byte for byte and the size protocol of queries.
#include <gtest/gtest.h>

#include <cstring>

#include "common/registry_cases.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
using namespace registry_cases;

// Opens with KEY_READ and closes again; any failure to open, not only a missing key, counts as
// absent.
bool KeyExists(HKEY root, const char *path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, W(path).data(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Walks indexes from 0 until the first result other than success; chars is reset on each pass
// because RegEnumKeyExW overwrites it with the name's length. A name of 64 characters or more
// would end the walk early with ERROR_MORE_DATA.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  WCHAR name[64];
  for (DWORD i = 0;; ++i) {
    DWORD chars = 64;
    if (RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(U8(name));
  }
  return names;
}

TEST(Registry, CreateMakesEveryMissingLevelAndReportsDisposition) {
  TestKey root;
  DWORD disposition = 0xdeadbeef;
  // One call creates both missing levels, and disposition reports REG_CREATED_NEW_KEY.
  HKEY key = Create(root.get(), "Tevorlyn\\App Pack", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ((DWORD)REG_CREATED_NEW_KEY, disposition);
  EXPECT_TRUE(KeyExists(root.get(), "Tevorlyn"));
  // Lookups ignore case, so a path typed in another case finds the same keys.
  EXPECT_TRUE(KeyExists(root.get(), "TEVORLYN\\app pack"));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));

  // Creating the same path again in a different case opens the existing key and reports
  // REG_OPENED_EXISTING_KEY instead.
  HKEY again = Create(root.get(), "tevorlyn\\APP PACK", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ((DWORD)REG_OPENED_EXISTING_KEY, disposition);
  RegCloseKey(again);
  // The names keep the case they were created with.
  EXPECT_EQ(std::vector<std::string>{"Tevorlyn"}, SubkeyNames(root.get()));
  HKEY middle = Create(root.get(), "Tevorlyn");
  EXPECT_EQ(std::vector<std::string>{"App Pack"}, SubkeyNames(middle));
  RegCloseKey(middle);
}

TEST(Registry, MissingKeysValuesAndBadArgumentsReportTheirErrors) {
  TestKey root;
  HKEY key = Create(root.get(), "Present");
  // out starts as a dummy non-null handle, so the check after the table proves that a failed open
  // writes null into it.
  HKEY out = (HKEY)(ULONG_PTR)0x1234;
  DWORD count = 0;
  struct Case {
    const char *row;
    LONG expected;
    LONG got;
  } cases[] = {
      {"open a missing key", ERROR_FILE_NOT_FOUND, RegOpenKeyExW(root.get(), L"Absent", 0, KEY_READ, &out)},
      {"open below a missing key", ERROR_FILE_NOT_FOUND,
       RegOpenKeyExW(root.get(), L"Absent\\Deeper", 0, KEY_READ, &out)},
      {"open with a leading backslash", ERROR_BAD_PATHNAME, RegOpenKeyExW(root.get(), L"\\Present", 0, KEY_READ, &out)},
      {"query a missing value", ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, L"Nothing", nullptr, nullptr, nullptr, &count)},
      {"delete a missing value", ERROR_FILE_NOT_FOUND, RegDeleteValueW(key, L"Nothing")},
      {"delete a missing key", ERROR_FILE_NOT_FOUND, RegDeleteKeyW(root.get(), L"Absent")},
      {"query through an unknown handle", ERROR_INVALID_HANDLE,
       RegQueryValueExW((HKEY)(ULONG_PTR)0x999, L"x", nullptr, nullptr, nullptr, &count)},
      {"close an unknown handle", ERROR_INVALID_HANDLE, RegCloseKey((HKEY)(ULONG_PTR)0x999)},
  };
  // Every call in the table has already run, in order, while the array was being initialized; this
  // loop only compares the results.
  for (const Case &c : cases) EXPECT_EQ(c.expected, c.got) << c.row;
  EXPECT_EQ(nullptr, out) << "a failed open hands back no handle";
  RegCloseKey(key);
}

TEST(Registry, HandlesOnlyDoWhatTheyWereOpenedFor) {
  TestKey root;
  RegCloseKey(Create(root.get(), "Rights\\Existing"));
  HKEY reader = nullptr, writer = nullptr, sub = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root.get(), L"Rights", 0, KEY_READ, &reader));
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root.get(), L"Rights", 0, KEY_SET_VALUE, &writer));
  DWORD one = 1, count = 4;
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExW(reader, L"v", 0, REG_DWORD, (const BYTE *)&one, 4));
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(writer, L"v", 0, REG_DWORD, (const BYTE *)&one, 4));
  // The writer handle has only KEY_SET_VALUE, which does not include KEY_QUERY_VALUE, so even
  // asking for a value's size is refused.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueExW(writer, L"v", nullptr, nullptr, nullptr, &count));
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(reader, L"v", nullptr, nullptr, nullptr, &count));
  LONG created = RegCreateKeyExW(reader, L"New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
  if (UnderWine()) {
    // Known difference: Wine's server creates a key without asking what the parent's handle
    // may do; Windows requires KEY_CREATE_SUB_KEY on it. Fails once Wine checks.
    EXPECT_EQ(ERROR_SUCCESS, created) << "Wine now refuses: check it as Windows does";
    // Closes and deletes the key Wine created, so that the check after the branch holds on every
    // platform.
    RegCloseKey(sub);
    RegDeleteKeyW(root.get(), L"Rights\\New");
  } else {
    EXPECT_EQ(ERROR_ACCESS_DENIED, created) << "creating a key needs KEY_CREATE_SUB_KEY on its parent's handle";
  }
  EXPECT_FALSE(KeyExists(root.get(), "Rights\\New"));
  // RegCreateKeyExW on a key that already exists only opens it, so the read-only handle is enough.
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(reader, L"Existing", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr))
      << "opening an existing one does not";
  RegCloseKey(sub);
  RegCloseKey(reader);
  RegCloseKey(writer);
}

TEST(Registry, PathsAreRelativeToTheHandleTheyAreGivenWith) {
  TestKey root;
  HKEY top = Create(root.get(), "Top");
  HKEY nested = Create(top, "Tevorlyn\\Sub");
  ASSERT_EQ(ERROR_SUCCESS, SetBytes(nested, "Here", REG_DWORD, DwordBytes(1)));
  HKEY seen = nullptr;
  // The full path from HKEY_CURRENT_USER reaches the key created through the nested handles, which
  // shows that each path was taken relative to the handle it was given with.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, W(root.path() + "\\Top\\Tevorlyn\\Sub").data(), 0,
                                         KEY_READ, &seen));
  DWORD count = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(seen, L"Here", nullptr, nullptr, nullptr, &count));
  RegCloseKey(seen);
  HKEY same = nullptr;
  // An empty subkey path opens a new, distinct handle to the same key.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(nested, L"", 0, KEY_READ, &same)) << "an empty path opens the key again";
  EXPECT_NE(nested, same);
  // The value written as "Here" is found as "here": value names compare without case.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(same, L"here", nullptr, nullptr, nullptr, &count));
  for (HKEY k : {same, nested, top}) EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(k));
  // Closing a predefined root such as HKEY_CURRENT_USER returns success, and the root can still be
  // used afterwards.
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_CURRENT_USER)) << "closing a predefined root is harmless";
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, root.path().c_str())) << "and leaves it usable";
}

TEST(Registry, DeleteKeyRefusesKeysWithSubkeysAndDeadHandlesFail) {
  TestKey root;
  RegCloseKey(Create(root.get(), "Gone\\Child"));
  // A key that still has subkeys cannot be deleted, so a tree has to be removed leaf first.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(root.get(), L"Gone"));
  EXPECT_TRUE(KeyExists(root.get(), "Gone\\Child"));
  HKEY child = nullptr;
  // This handle stays open while its key is deleted; writes through it then fail with
  // ERROR_KEY_DELETED.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root.get(), L"Gone\\Child", 0, KEY_ALL_ACCESS, &child));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(root.get(), L"gone\\CHILD"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(root.get(), L"Gone"));
  EXPECT_FALSE(KeyExists(root.get(), "Gone"));
  DWORD one = 1;
  EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(child, L"v", 0, REG_DWORD, (const BYTE *)&one, 4));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(child)) << "the handle itself still needs closing";
}

TEST(Registry, EnumerationWalksAKey) {
  TestKey root;
  HKEY key = Create(root.get(), "Walk");
  // Subkeys are created in the order Zeta, alpha, Beta, but they are enumerated sorted without
  // regard to case: alpha, Beta, Zeta.
  for (const char *name : {"Zeta", "alpha", "Beta"}) RegCloseKey(Create(key, name));
  SetBytes(key, "second", REG_DWORD, DwordBytes(2));
  SetBytes(key, "First", REG_SZ, SzBytes("1"));

  WCHAR name[64];
  for (DWORD i = 0; i < 3; ++i) {
    DWORD chars = 64;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr)) << i;
    // On success, chars comes back as the name's length without its terminator.
    EXPECT_EQ((DWORD)lstrlenW(name), chars) << i;
  }
  DWORD chars = 64;
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExW(key, 3, name, &chars, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "Zeta"}), SubkeyNames(key)) << "subkeys come sorted";
  DWORD tiny = 4;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(key, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr))
      << "\"alpha\" and its terminator need 6 characters";

  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    DWORD chars = 64, type = 0, bytes = 0;
    // Each entry is recorded as name:type:size. REG_DWORD is type 4 with 4 bytes, and REG_SZ "1"
    // is type 1 with 4 bytes (two WCHARs including the terminator).
    LONG r = RegEnumValueW(key, i, name, &chars, nullptr, &type, nullptr, &bytes);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(ERROR_SUCCESS, r) << i;
    values.push_back(U8(name) + ":" + std::to_string(type) + ":" + std::to_string(bytes));
  }
  if (UnderWine()) {
    // Known difference: Wine's server keeps a key's values sorted by name; Windows hands them
    // out in the order they were written. Fails once Wine keeps that order.
    EXPECT_EQ((std::vector<std::string>{"First:1:4", "second:4:4"}), values) << "Wine now keeps the written order";
  } else {
    EXPECT_EQ((std::vector<std::string>{"second:4:4", "First:1:4"}), values) << "values come in the order written";
  }

  // The lengths counted exclude the terminator: the longest subkey name is 5 ("alpha"), the
  // longest value name is 6 ("second"), and the largest data is 4 bytes.
  DWORD sub_keys = 0, longest = 0, value_count = 0, longest_name = 0, largest = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &sub_keys, &longest, nullptr, &value_count,
                                            &longest_name, &largest, nullptr, nullptr));
  EXPECT_EQ(3u, sub_keys);
  EXPECT_EQ(5u, longest);
  EXPECT_EQ(2u, value_count);
  EXPECT_EQ(6u, longest_name);
  EXPECT_EQ(4u, largest);
  RegCloseKey(key);
}

// Each value of the table, written into an empty key: absent before, read back by query and by
// enumeration as written, under the name the key lists, the key's only value, gone once deleted.
TEST(RegistryValues, ValuesComeBackExactlyAsStored) {
  for (const ValueCase &c : ValueCases()) {
    // A fresh TestKey on each pass keeps every case in an empty key.
    TestKey root;
    HKEY key = root.get();
    DWORD count = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, ValueName(c.name).get(), nullptr, nullptr, nullptr, &count))
        << c.row << ": an empty key holds no value, not even a default one";
    ASSERT_EQ(ERROR_SUCCESS, Store(key, c)) << c.row;

    std::vector<uint8_t> expected = c.bytes;
    // Outside Wine the answer is always kAsStored; under Wine the row's answer for Wine 10 or
    // later is chosen, otherwise its answer for Wine 8.
    ValueCase::Answer wine = !UnderWine() ? ValueCase::kAsStored : WineMajor() >= 10 ? c.wine10 : c.wine8;
    uint8_t buffer[64];
    // The buffer is filled with 0xff so that any byte written beyond the reported count shows up.
    memset(buffer, 0xff, sizeof buffer);
    DWORD type = 0xdeadbeef;
    count = sizeof buffer;
    // read_as "" becomes an empty string, not a null pointer, so this also checks that an empty
    // name reaches the default value.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, W(c.read_as).data(), nullptr, &type, buffer, &count)) << c.row;
    // Either of Wine's two ways of adding the terminator; the bytes as stored alone are neither.
    if (wine == ValueCase::kWineAddsATerminator)
      wine = count > c.bytes.size() ? ValueCase::kWineCountsATerminator : ValueCase::kWineWritesATerminatorPast;
    if (wine == ValueCase::kWineCountsATerminator) expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(c.type, type) << c.row;
    EXPECT_EQ(expected, std::vector<uint8_t>(buffer, buffer + count)) << c.row;
    if (wine == ValueCase::kWineWritesATerminatorPast) {
      // A written-past terminator takes exactly two zero bytes right after the data, with the fill
      // left untouched after them.
      EXPECT_EQ(std::vector<uint8_t>({0, 0, 0xff}), std::vector<uint8_t>(buffer + count, buffer + count + 3))
          << c.row << ": Wine now leaves the bytes past the data alone";
    } else {
      EXPECT_EQ(0xff, buffer[count]) << c.row << ": nothing is written past the data";
    }

    WCHAR name[64];
    DWORD chars = 64;
    type = 0xdeadbeef;
    count = sizeof buffer;
    // Enumeration reuses the buffer; count is reset so that the whole buffer is offered again, and
    // the expected bytes include any counted terminator.
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(key, 0, name, &chars, nullptr, &type, buffer, &count)) << c.row;
    EXPECT_EQ(c.listed_as, U8(name)) << c.row;
    // chars excludes the terminator, so the default value's name "" gives 0.
    EXPECT_EQ(strlen(c.listed_as), (size_t)chars) << c.row;
    EXPECT_EQ(c.type, type) << c.row;
    EXPECT_EQ(expected, std::vector<uint8_t>(buffer, buffer + count)) << c.row;
    chars = 64;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueW(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr)) << c.row;
    DWORD values = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr));
    // Even the replaced-name case leaves a single value, since the second write replaced the
    // first.
    EXPECT_EQ(1u, values) << c.row;

    // The value is deleted under the name it was written with and then looked up under read_as, so
    // both names have to reach the same value.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, ValueName(c.name).get())) << c.row;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, W(c.read_as).data(), nullptr, nullptr, nullptr, &count))
        << c.row;
  }
}

TEST(RegistryValues, QueryFollowsTheBufferSizeProtocol) {
  TestKey root;
  HKEY key = root.get();
  // "D:\Apps\" is 8 characters plus a terminator, 9 WCHARs, which makes 18 bytes.
  std::vector<uint8_t> text = SzBytes("D:\\Apps\\");  // 18 bytes
  ASSERT_EQ(ERROR_SUCCESS, SetBytes(key, "AppPath", REG_SZ, text));

  DWORD type = 0, count = 0xdeadbeef;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"AppPath", nullptr, &type, nullptr, &count)) << "size only";
  EXPECT_EQ(18u, count);
  EXPECT_EQ((DWORD)REG_SZ, type);

  uint8_t small[17];
  memset(small, 0xff, sizeof small);
  count = sizeof small;
  type = 0;
  // A 17-byte buffer gets ERROR_MORE_DATA, with count set to the 18 bytes needed and the type
  // still filled in.
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, L"AppPath", nullptr, &type, small, &count)) << "too small";
  EXPECT_EQ(18u, count);
  EXPECT_EQ((DWORD)REG_SZ, type);

  uint8_t exact[18];
  count = sizeof exact;
  // The stored terminator is part of the 18 bytes, so an exact-size buffer receives the whole
  // value.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"AppPath", nullptr, nullptr, exact, &count)) << "exact size";
  EXPECT_EQ(text, std::vector<uint8_t>(exact, exact + 18));

  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key, L"AppPath", nullptr, nullptr, exact, nullptr))
      << "a buffer without its size";
  // With both the data pointer and the count null, the call still succeeds and reports only the
  // type.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"AppPath", nullptr, &type, nullptr, nullptr)) << "type only";
}

}  // namespace
