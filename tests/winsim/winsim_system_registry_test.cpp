// winsim's own side of its registry key calls: the keys its control API sees, the handles it
// tracks, and its model of the roots. The rules shared with the platform are in
// tests/common/registry_test.cpp.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include "common/registry_cases.h"
#include "tools/registry-text/registry_dump.h"

namespace {

using namespace registry_cases;

TEST(WinsimRegistry, CreateMakesEveryMissingLevelAndReportsDisposition) {
  winsim::Reset();
  // 0xdeadbeef is a sentinel, so the check below proves the call wrote the disposition.
  DWORD disposition = 0xdeadbeef;
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Tevorlyn\\App Pack", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ((DWORD)REG_CREATED_NEW_KEY, disposition);
  // Create makes each missing level, so both intermediate keys exist.
  EXPECT_TRUE(winsim::RegistryKeyExists("HKLM\\Software"));
  EXPECT_TRUE(winsim::RegistryKeyExists("HKLM\\Software\\Tevorlyn"));
  // Lookups match without regard to case and accept the long root name.
  EXPECT_TRUE(winsim::RegistryKeyExists("HKEY_LOCAL_MACHINE\\software\\TEVORLYN\\app pack"));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));

  // The same path in a different case opens the existing key instead of making a second one.
  HKEY again = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\tevorlyn\\APP PACK", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ((DWORD)REG_OPENED_EXISTING_KEY, disposition);
  RegCloseKey(again);
  // The names keep the case they were created with.
  EXPECT_EQ("HKLM\nHKLM\\Software\nHKLM\\Software\\Tevorlyn\nHKLM\\Software\\Tevorlyn\\App Pack\n",
            observer::RegistryDump());
}

TEST(WinsimRegistry, FailedCallsLeaveNoHandleOpen) {
  winsim::Reset();
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Present");
  HKEY out = nullptr;
  // Neither failed open hands back a handle, which the open-key count below confirms.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Absent", 0, KEY_READ, &out));
  // A path starting with a backslash is refused as a bad path name, not as a missing key.
  EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\Software", 0, KEY_READ, &out));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey((HKEY)(ULONG_PTR)0x999));
  // Only the key from Create is still counted.
  EXPECT_EQ(1u, winsim::OpenKeyCount());
  RegCloseKey(key);
  EXPECT_EQ(0u, winsim::OpenKeyCount());
}

TEST(WinsimRegistry, PathsAreRelativeToTheHandleTheyAreGivenWith) {
  winsim::Reset();
  HKEY software = Create(HKEY_LOCAL_MACHINE, "Software");
  // The path resolves under the software handle, so the key lands at HKLM\Software\Tevorlyn\Sub.
  HKEY nested = Create(software, "Tevorlyn\\Sub");
  ASSERT_EQ(ERROR_SUCCESS, SetBytes(nested, "Here", REG_DWORD, DwordBytes(1)));
  EXPECT_TRUE(winsim::RegistryValue("HKLM\\Software\\Tevorlyn\\Sub", "Here", nullptr, nullptr));
  HKEY same = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(nested, L"", 0, KEY_READ, &same)) << "an empty path opens the key again";
  // Reopening yields a new handle, and each handle is tracked separately.
  EXPECT_NE(nested, same);
  DWORD count = 0;
  // The value name matches "Here" without regard to case.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(same, L"here", nullptr, nullptr, nullptr, &count));
  // software, nested and same make three open handles.
  EXPECT_EQ(3u, winsim::OpenKeyCount());
  for (HKEY k : {same, nested, software}) EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(k));
  // Closing the predefined root succeeds and changes no count.
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE)) << "closing a predefined root is harmless";
  EXPECT_EQ(0u, winsim::OpenKeyCount());
}

TEST(WinsimRegistry, RootsAreSeparateAndClassesRootIsMachineClasses) {
  winsim::Reset();
  HKEY user = Create(HKEY_CURRENT_USER, "Software\\Tevorlyn");
  RegCloseKey(user);
  EXPECT_TRUE(winsim::RegistryKeyExists("HKCU\\Software\\Tevorlyn"));
  // HKCU and HKLM are separate trees, so the key made under HKCU is absent under HKLM.
  EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Tevorlyn"));

  HKEY ext = Create(HKEY_CLASSES_ROOT, ".tvl");
  // A null value name writes the key's default value, which is read back below under the empty
  // name.
  ASSERT_EQ(ERROR_SUCCESS, SetBytes(ext, nullptr, REG_SZ, SzBytes("Tevorlyn.Document")));
  RegCloseKey(ext);
  // Keys made under HKCR are stored under HKLM\Software\Classes and can be read through either
  // path.
  EXPECT_TRUE(winsim::RegistryValue("HKLM\\Software\\Classes\\.tvl", "", nullptr, nullptr));
  EXPECT_TRUE(winsim::RegistryValue("HKCR\\.TVL", "", nullptr, nullptr));
  HKEY seen = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.tvl", 0, KEY_READ, &seen));
  RegCloseKey(seen);
}

}  // namespace
