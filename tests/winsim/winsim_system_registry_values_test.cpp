// winsim's own side of its registry value calls: the shared value cases read back through its
// control API, and injected faults. The rules shared with the platform are in
// tests/common/registry_test.cpp, which reads the same cases back through the platform's calls.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include <algorithm>
#include <string>

#include "common/registry_cases.h"
#include "tools/registry-text/registry_dump.h"

namespace {

using namespace registry_cases;

// The values of tests/common/registry_cases.h, each written into an empty key through the
// platform's calls: the control API finds none before, reads back the type and bytes written,
// lists the one value under the name the key keeps, and finds none once it is deleted.
TEST(WinsimRegistryValues, TheControlApiReadsValuesExactlyAsStored) {
  const std::string path = "HKLM\\Software\\Values";
  for (const ValueCase &c : ValueCases()) {
    winsim::Reset();
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Values");
    EXPECT_FALSE(winsim::RegistryValue(path, c.read_as, nullptr, nullptr)) << c.row;
    ASSERT_EQ(ERROR_SUCCESS, Store(key, c)) << c.row;
    DWORD type = 0xdeadbeef;
    std::vector<uint8_t> stored;
    EXPECT_TRUE(winsim::RegistryValue(path, c.read_as, &type, &stored)) << c.row;
    EXPECT_EQ(c.type, type) << c.row;
    EXPECT_EQ(c.bytes, stored) << c.row;
    // The dump: the key's line, then its one value's, which starts with the name it keeps.
    const std::string listed = *c.listed_as ? "\"" + std::string(c.listed_as) + "\" " : std::string("@ ");
    const std::string dump = observer::RegistryDump(path);
    EXPECT_EQ(0u, dump.find(path + "\n  " + listed)) << c.row << "\n" << dump;
    EXPECT_EQ(2, std::count(dump.begin(), dump.end(), '\n')) << c.row << "\n" << dump;
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, ValueName(c.name).get())) << c.row;
    EXPECT_FALSE(winsim::RegistryValue(path, c.read_as, nullptr, nullptr)) << c.row;
    RegCloseKey(key);
  }
}

TEST(WinsimRegistryValues, InjectedFaultsAreReturnedAndLeaveNoTrace) {
  winsim::Reset();
  winsim::FailCall("RegCreateKeyExW", 1, ERROR_ACCESS_DENIED);
  winsim::FailPath("RegSetValueExW", "InstallLocation", ERROR_WRITE_FAULT);
  winsim::FailPath("RegOpenKeyExW", "Software\\Tevorlyn", ERROR_BAD_PATHNAME);
  winsim::FailCall("RegQueryValueExW", 1, ERROR_MORE_DATA);
  SetLastError(0xdeadbeef);
  HKEY key = (HKEY)(ULONG_PTR)0x1234;
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Tevorlyn", 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(nullptr, key);
  EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software"));
  EXPECT_EQ(0xdeadbeefu, GetLastError()) << "registry calls report through their result only";

  key = Create(HKEY_LOCAL_MACHINE, "Software\\Tevorlyn");
  EXPECT_EQ(ERROR_WRITE_FAULT, SetBytes(key, "installlocation", REG_SZ, SzBytes("C:\\x")));
  EXPECT_EQ(ERROR_SUCCESS, SetBytes(key, "DisplayName", REG_SZ, SzBytes("x")));
  EXPECT_FALSE(winsim::RegistryValue("HKLM\\Software\\Tevorlyn", "InstallLocation", nullptr, nullptr));
  DWORD count = 0;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, L"DisplayName", nullptr, nullptr, nullptr, &count));
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"DisplayName", nullptr, nullptr, nullptr, &count));
  HKEY opened = nullptr;
  EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TEVORLYN", 0, KEY_READ, &opened));
  EXPECT_EQ(2u, winsim::CallCount("RegSetValueExW"));
  RegCloseKey(key);
  EXPECT_EQ(0u, winsim::OpenKeyCount());
}

}  // namespace
