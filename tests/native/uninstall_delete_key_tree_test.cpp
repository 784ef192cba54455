// DeleteKeyTree on its own: a tree goes deepest first; what cannot go stays with the keys
// above it; a subkey that is listed but cannot be found is retried once and then stepped
// over, never tried for ever; a link among the subkeys stays and its target stays whole.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include <functional>

#include "uninstall/uninstall.h"
#include "tools/registry-text/registry_dump.h"

namespace {

// A number of enumerations no tree of this test needs: past it, an enumeration fails with
// ERROR_INTERNAL_ERROR, so a deletion that would go round for ever ends with that instead.
const unsigned kEnumerationBudget = 200;
const DWORD kInternalError = 1359;  // ERROR_INTERNAL_ERROR

TEST(UninstallDeleteKeyTree, Cases) {
  const std::string tree = "HKLM\\Software\\Test\\T";
  struct Case {
    const char *name;
    std::function<void()> arrange;
    LONG result;
    std::vector<std::string> stay;  // below HKLM\Software\Test
    std::vector<std::string> gone;
  } cases[] = {
      {"a whole tree", [] {}, ERROR_SUCCESS, {}, {"T"}},
      {"no such key", [] { winsim::FailPath("RegOpenKeyExW", "T", ERROR_FILE_NOT_FOUND); }, ERROR_FILE_NOT_FOUND,
       {"T"}, {}},
      {"a subkey that cannot be deleted stays with the keys above it",
       [] { winsim::FailPath("RegDeleteKeyW", "A1", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED,
       {"T\\A\\A1"}, {"T\\B", "T\\C"}},
      {"a subkey gone meanwhile: listed once more, then found",
       // Opened so far: T, A, A1; the fourth open is B's.
       [] { winsim::FailCall("RegOpenKeyExW", 4, ERROR_FILE_NOT_FOUND); }, ERROR_SUCCESS, {}, {"T"}},
      {"a subkey listed for ever and never found: stepped over, not tried for ever",
       [] { winsim::FailPath("RegOpenKeyExW", "B", ERROR_FILE_NOT_FOUND); }, ERROR_ACCESS_DENIED, {"T\\B"},
       {"T\\A", "T\\C"}},
      {"a link among the subkeys stays, its target whole",
       [] { winsim::CreateRegistryLink("HKLM\\Software\\Test\\T\\C", "Software\\Victim"); }, ERROR_ACCESS_DENIED,
       {"T\\C"}, {"T\\A", "T\\B"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    winsim::Reset();
    for (const char *key : {"\\A\\A1", "\\B", "\\C"})
      winsim::SetRegistryValue(tree + key, "v", REG_SZ, winsim::SzBytes("x"));
    winsim::SetRegistryValue("HKLM\\Software\\Victim\\Inside", "v", REG_SZ, winsim::SzBytes("keep"));
    const std::string victim = observer::RegistryDump("HKLM\\Software\\Victim");
    HKEY parent;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Test", 0, KEY_ENUMERATE_SUB_KEYS, &parent));
    c.arrange();
    winsim::FailCall("RegEnumKeyExW", kEnumerationBudget, kInternalError);
    EXPECT_EQ(c.result, DeleteKeyTree(parent, L"T"));
    EXPECT_LT(winsim::CallCount("RegEnumKeyExW"), kEnumerationBudget);
    RegCloseKey(parent);
    EXPECT_EQ(0u, winsim::OpenKeyCount());
    for (const std::string &key : c.stay) EXPECT_TRUE(winsim::RegistryKeyExists("HKLM\\Software\\Test\\" + key)) << key;
    for (const std::string &key : c.gone) EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Test\\" + key)) << key;
    EXPECT_EQ(victim, observer::RegistryDump("HKLM\\Software\\Victim"));
  }
}

}  // namespace
