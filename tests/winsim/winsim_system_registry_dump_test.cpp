// The registry's test control: the dump's exact text, seeding without counted calls, lookups
// by test path.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include "tools/registry-text/registry_dump.h"

namespace {

// The expected text shows the format's rules. Key lines are full paths, with every parent listed.
// Values and subkeys sort without regard to case, so "bare" falls between "AppPath" and "Blob" and
// "Beta" comes before "zeta". The default value is "@" and comes first. Each value ends with its
// byte count.
TEST(WinsimRegistryDump, PrintsEveryKeyAndValueSortedInTheDocumentedFormat) {
  winsim::Reset();
  const std::string key = "HKLM\\Software\\Tevorlyn";
  winsim::SetRegistryValue(key, "EstimatedSize", REG_DWORD, winsim::DwordBytes(0x861));
  winsim::SetRegistryValue(key, "AppPath", REG_SZ, winsim::SzBytes("D:\\Apps\\"));
  // An empty value name is the key's default value, printed as "@".
  winsim::SetRegistryValue(key, "", REG_SZ, winsim::SzBytes("x"));
  // Two UTF-16 units with no terminating NUL: the dump prints the text and flags the missing
  // terminator.
  winsim::SetRegistryValue(key, "bare", REG_SZ, {'a', 0, 'b', 0});
  winsim::SetRegistryValue(key, "Blob", REG_BINARY, {0x00, 0xab, 0x10});
  winsim::SetRegistryValue(key, "Empty", REG_BINARY, {});
  winsim::SetRegistryValue(key, "Expand", REG_EXPAND_SZ, winsim::SzBytes("%TEMP%"));
  // REG_MULTI_SZ is not rendered as text, so its six bytes print as hex.
  winsim::SetRegistryValue(key, "List", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0});
  // A REG_DWORD that is not four bytes long falls back to hex instead of a number.
  winsim::SetRegistryValue(key, "ShortDword", REG_DWORD, {1, 2});
  // A type the dump has no name for prints as type(N) in decimal, here type(66), followed by hex
  // data.
  winsim::SetRegistryValue(key, "Odd", 0x42, {9});
  winsim::CreateRegistryKey(key + "\\zeta");
  winsim::CreateRegistryKey(key + "\\Beta\\Inner");
  // This HKCU key must not appear, because the default dump covers HKLM only.
  winsim::CreateRegistryKey("HKCU\\Software\\NotInTheMachineDump");

  // String sizes include the terminator in UTF-16: "D:\Apps\" is 8 characters plus NUL, so 9 units
  // and 18 bytes.
  EXPECT_EQ("HKLM\n"
            "HKLM\\Software\n"
            "HKLM\\Software\\Tevorlyn\n"
            "  @ REG_SZ \"x\" (4 bytes)\n"
            "  \"AppPath\" REG_SZ \"D:\\Apps\\\" (18 bytes)\n"
            "  \"bare\" REG_SZ \"ab\" [no terminator] (4 bytes)\n"
            "  \"Blob\" REG_BINARY hex:00,ab,10 (3 bytes)\n"
            "  \"Empty\" REG_BINARY hex: (0 bytes)\n"
            "  \"EstimatedSize\" REG_DWORD 0x861 (4 bytes)\n"
            "  \"Expand\" REG_EXPAND_SZ \"%TEMP%\" (14 bytes)\n"
            "  \"List\" REG_MULTI_SZ hex:61,00,00,00,00,00 (6 bytes)\n"
            "  \"Odd\" type(66) hex:09 (1 bytes)\n"
            "  \"ShortDword\" REG_DWORD hex:01,02 (2 bytes)\n"
            "HKLM\\Software\\Tevorlyn\\Beta\n"
            "HKLM\\Software\\Tevorlyn\\Beta\\Inner\n"
            "HKLM\\Software\\Tevorlyn\\zeta\n",
            observer::RegistryDump());
}

TEST(WinsimRegistryDump, DumpsASubtreeOrNothing) {
  winsim::Reset();
  // With no argument the dump starts at HKLM, which exists even right after Reset.
  EXPECT_EQ("HKLM\n", observer::RegistryDump()) << "the tree starts empty";
  EXPECT_EQ("HKCU\n", observer::RegistryDump("HKEY_CURRENT_USER"));
  winsim::SetRegistryValue("HKCR\\.tvl", "", REG_SZ, winsim::SzBytes("Doc"));
  // HKCR resolves to HKLM\Software\Classes, and the path matches without regard to case.
  EXPECT_EQ("HKLM\\Software\\Classes\\.tvl\n  @ REG_SZ \"Doc\" (8 bytes)\n", observer::RegistryDump("hkcr\\.TVL"));
  // A missing key and an unknown root both give an empty string rather than an error.
  EXPECT_EQ("", observer::RegistryDump("HKLM\\Software\\Missing"));
  EXPECT_EQ("", observer::RegistryDump("HKXX\\Software"));
}

TEST(WinsimRegistryDump, TextStopsAtTheFirstNul) {
  winsim::Reset();
  winsim::SetRegistryValue("HKLM\\K", "Two", REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0});
  // The text stops at the first NUL unit, so "b" is dropped, while the byte count still reports
  // all 8.
  EXPECT_EQ("HKLM\\K\n  \"Two\" REG_SZ \"a\" (8 bytes)\n", observer::RegistryDump("HKLM\\K"));
}

TEST(WinsimRegistryDump, SeedingIsNotACallAndReplacesValues) {
  winsim::Reset();
  // Call 1 of RegSetValueExW is armed to fail, yet the seeding below succeeds: seeding neither
  // counts as a platform call nor triggers its fault.
  winsim::FailCall("RegSetValueExW", 1, ERROR_ACCESS_DENIED);
  winsim::SetRegistryValue("HKLM\\Software\\Seed", "v", REG_DWORD, winsim::DwordBytes(1));
  // Value names match without regard to case, so "V" replaces "v" and changes its type from
  // REG_DWORD to REG_SZ.
  winsim::SetRegistryValue("HKLM\\Software\\Seed", "V", REG_SZ, winsim::SzBytes("two"));
  EXPECT_EQ(0u, winsim::CallCount("RegSetValueExW"));
  DWORD type = 0;
  std::vector<uint8_t> bytes;
  // Lookups accept the long root name and any case in the path.
  ASSERT_TRUE(winsim::RegistryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\SEED", "v", &type, &bytes));
  EXPECT_EQ((DWORD)REG_SZ, type);
  EXPECT_EQ(winsim::SzBytes("two"), bytes);
  EXPECT_FALSE(winsim::RegistryValue("HKLM\\Software\\Seed", "w", &type, &bytes));
  EXPECT_FALSE(winsim::RegistryValue("HKLM\\Software\\Nowhere", "v", &type, &bytes));

  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Seed", 0, KEY_READ, &key));
  DWORD count = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"v", nullptr, &type, nullptr, &count));
  // "two" plus its NUL is 4 UTF-16 units, 8 bytes, the size of the replacing string.
  EXPECT_EQ(8u, count);
  RegCloseKey(key);
}

TEST(WinsimRegistryDump, ResetEmptiesTheRegistryAndForgetsHandles) {
  winsim::Reset();
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Left", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr));
  EXPECT_EQ(1u, winsim::OpenKeyCount());
  winsim::Reset();
  // Reset drops tracked handles without their being closed, along with every key.
  EXPECT_EQ(0u, winsim::OpenKeyCount());
  EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Left"));
}

}  // namespace
