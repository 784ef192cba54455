// The observer on winsim's calls: its registry dump is winsim's own test-control dump, line for
// line, for every kind of value and every way of naming a key; its file listing shows what
// winsim's file calls hold; it leaves no handle open.
#include <gtest/gtest.h>
#include <winsim_test.h>

#include <string>

#include "tools/observer/observer.h"
#include "tools/registry-text/registry_dump.h"

namespace {

// Runs one observer command and returns its output, even when the run fails. Without `ok`, a
// failed run is a test failure; with it, the caller decides.
std::string Listed(const std::string &command, const std::string &operand, bool *ok = nullptr) {
  observer::Listing listing;
  bool ran = observer::Run(&listing, command, operand);
  if (ok) *ok = ran;
  EXPECT_TRUE(ran || ok) << command << " " << operand << ": " << listing.error;
  return listing.out;
}

// The values cover each kind the dump must render: "bare" is UTF-16 text with no terminator, and
// "Two" has a NUL inside it. There is also a default value, an empty binary, a two-byte REG_DWORD,
// a REG_QWORD given DwordBytes bytes, a type number outside the named REG_ constants, and a
// non-ASCII name and text. The subkeys zeta and Beta check that children are ordered ignoring
// case.
void SeedRegistry() {
  const std::string key = "HKLM\\Software\\Tevorlyn";
  winsim::SetRegistryValue(key, "EstimatedSize", REG_DWORD, winsim::DwordBytes(0x861));
  winsim::SetRegistryValue(key, "AppPath", REG_SZ, winsim::SzBytes("D:\\Apps\\"));
  winsim::SetRegistryValue(key, "", REG_SZ, winsim::SzBytes("x"));
  winsim::SetRegistryValue(key, "bare", REG_SZ, {'a', 0, 'b', 0});
  winsim::SetRegistryValue(key, "Two", REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0});
  winsim::SetRegistryValue(key, "Blob", REG_BINARY, {0x00, 0xab, 0x10});
  winsim::SetRegistryValue(key, "Empty", REG_BINARY, {});
  winsim::SetRegistryValue(key, "Expand", REG_EXPAND_SZ, winsim::SzBytes("%TEMP%"));
  winsim::SetRegistryValue(key, "List", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0});
  winsim::SetRegistryValue(key, "ShortDword", REG_DWORD, {1, 2});
  winsim::SetRegistryValue(key, "Quad", REG_QWORD, winsim::DwordBytes(7));
  winsim::SetRegistryValue(key, "Odd", 0x42, {9});
  winsim::SetRegistryValue(key, "Caf\xc3\xa9", REG_SZ, winsim::SzBytes("\xe2\x82\xac 5"));
  winsim::CreateRegistryKey(key + "\\zeta");
  winsim::CreateRegistryKey(key + "\\Beta\\Inner");
  winsim::SetRegistryValue("HKCR\\.tvl", "", REG_SZ, winsim::SzBytes("Doc"));
  winsim::SetRegistryValue("HKCU\\Software\\Mine", "n", REG_DWORD, winsim::DwordBytes(1));
}

// The rows vary case, a closing backslash, long root names and missing keys at two depths. The
// observer's output must equal the dump of the winsim column exactly. Note that the HKCR rows keep
// the case of ".TVL" or ".tvl" on both sides.
TEST(Observer, RegistryDumpIsWinsimsDumpLineForLine) {
  winsim::Reset();
  SeedRegistry();
  // The path as asked | the path as winsim's dump is asked for it.
  const struct {
    const char *asked, *winsim;
  } rows[] = {
      {"HKLM", "HKLM"},
      {"HKLM\\Software\\Tevorlyn", "HKLM\\Software\\Tevorlyn"},
      {"hklm\\SOFTWARE\\tevorlyn\\", "HKLM\\Software\\Tevorlyn"},
      {"HKEY_LOCAL_MACHINE\\Software\\Tevorlyn\\Beta", "HKLM\\Software\\Tevorlyn\\Beta"},
      {"hkcr\\.TVL", "hkcr\\.TVL"},
      {"HKEY_CLASSES_ROOT\\.tvl", "hkcr\\.tvl"},
      {"HKCU", "HKEY_CURRENT_USER"},
      {"HKLM\\Software\\Missing", "HKLM\\Software\\Missing"},
      {"HKLM\\Software\\Tevorlyn\\Missing\\Deeper", "HKLM\\Software\\Tevorlyn\\Missing\\Deeper"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(observer::RegistryDump(row.winsim), Listed("regdump", row.asked)) << row.asked;
    // Every key the observer opened for the dump must be closed again.
    EXPECT_EQ(0u, winsim::OpenKeyCount()) << row.asked << ": a key was left open";
  }
  // "€ 5" is three UTF-16 units plus a terminator: 4 × 2 = 8 bytes.
  EXPECT_NE(std::string::npos, Listed("regdump", "HKLM").find("  \"Caf\xc3\xa9\" REG_SZ \"\xe2\x82\xac 5\" (8 bytes)\n"))
      << "names and text beyond ASCII come through as UTF-8";
}

// Each row names an unknown root, an empty key, an unknown view or an unknown command. Each must
// fail with an error and print nothing, while views 32 and 64 must run.
TEST(Observer, CommandsThatCannotRunSaySo) {
  winsim::Reset();
  // command | operand
  const struct {
    const char *command, *operand;
  } rows[] = {{"regdump", "HKXX\\Software"}, {"regdump", ""}, {"view", "16"}, {"list", "x"}};
  for (const auto &row : rows) {
    observer::Listing listing;
    EXPECT_FALSE(observer::Run(&listing, row.command, row.operand)) << row.command << " " << row.operand;
    EXPECT_NE("", listing.error) << row.command << " " << row.operand;
    EXPECT_EQ("", listing.out) << row.command << " " << row.operand;
  }
  // Passing `ok` makes a failure show up below with the view named, rather than inside Listed.
  for (const char *view : {"32", "64"}) {
    bool ok = false;
    Listed("view", view, &ok);
    EXPECT_TRUE(ok) << "view " << view;
  }
}

// Folders get their own line ending in a backslash. "beta" is written first and "Beta" second, yet
// one folder "beta" is listed. Ordering ignores case, and "Inner.txt" sorts before "inner\"
// because '.' comes before '\'.
TEST(Observer, FilesListsEveryFileAndFolderBelowTheFolderSortedIgnoringCase) {
  winsim::Reset();
  const std::string dir = "C:\\Program Files\\Tevorlyn";
  winsim::WriteWholeFile(dir + "\\zeta.exe", std::vector<uint8_t>(5, 'z'));
  winsim::WriteWholeFile(dir + "\\Alpha.exe", std::vector<uint8_t>(3, 'a'));
  winsim::WriteWholeFile(dir + "\\beta\\Inner.txt", {});
  winsim::WriteWholeFile(dir + "\\Beta\\inner\\deep.bin", std::vector<uint8_t>(1, 'd'));
  // Times are read back from winsim, so the expected lines match whatever time its writes stamped.
  auto time = [&](const std::string &relative) { return std::to_string(winsim::LastWriteTime(dir + "\\" + relative)); };
  const std::string want = dir + "\n" +
                           "  Alpha.exe 3 bytes, last write " + time("Alpha.exe") + "\n" +
                           "  beta\\\n" +
                           "  beta\\Inner.txt 0 bytes, last write " + time("beta\\Inner.txt") + "\n" +
                           "  beta\\inner\\\n" +
                           "  beta\\inner\\deep.bin 1 bytes, last write " + time("beta\\inner\\deep.bin") + "\n" +
                           "  zeta.exe 5 bytes, last write " + time("zeta.exe") + "\n";
  EXPECT_EQ(want, Listed("files", dir));
  EXPECT_EQ(want, Listed("files", dir + "\\")) << "a closing backslash is not part of the name shown";
  EXPECT_EQ(0u, winsim::OpenFindCount()) << "a search was left open";
  // Neither a missing folder nor a file operand is a failed command: Listed checks that the run
  // succeeds, and the output is empty.
  EXPECT_EQ("", Listed("files", "C:\\Program Files\\Missing"));
  EXPECT_EQ("", Listed("files", dir + "\\zeta.exe")) << "a file is not a folder to list";
}

// The 64-bit FNV-1a hash of each file's bytes, in the order "files" lists them; folders have no
// line of their own.
TEST(Observer, HashesHashEveryFileBelowTheFolder) {
  // The empty A.txt hashes to cbf29ce484222325, the starting value, since no byte is mixed in.
  // A.txt is listed before b.txt because case is ignored.
  winsim::Reset();
  const std::string dir = "C:\\Program Files\\Tevorlyn";
  winsim::WriteWholeFile(dir + "\\b.txt", {'a'});
  winsim::WriteWholeFile(dir + "\\A.txt", {});
  winsim::WriteWholeFile(dir + "\\sub\\c.bin", {'f', 'o', 'o', 'b', 'a', 'r'});
  EXPECT_EQ(dir + "\n" +
                "  A.txt fnv1a64 cbf29ce484222325\n"
                "  b.txt fnv1a64 af63dc4c8601ec8c\n"
                "  sub\\c.bin fnv1a64 85944171f73967e8\n",
            Listed("hashes", dir));
  EXPECT_EQ(0u, winsim::OpenFindCount()) << "a search was left open";
  // A missing folder runs without error and lists nothing.
  EXPECT_EQ("", Listed("hashes", "C:\\Program Files\\Missing"));
}

}  // namespace
