// Whether a destination is administrators-only, over the access lists that real machines give
// their folders: Windows' own (the system drive's root, Program Files, a second NTFS drive's
// root, what a folder made under them inherits) and Wine's, which follow the Unix mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "destination/destination_parts.h"
#include "support/test_support.h"
#include <winsim_test.h>

namespace {

#define TRUSTED_INSTALLER "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
#define OTHER_USER "S-1-5-21-1-2-3-1002"
#define WINE_USER "S-1-5-21-0-0-0-1000"
#define ADMIN_ONLY "(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"

// Windows' system drive: Authenticated Users may make folders in the root and change what is
// made below it (inherit only).
const char kSystemRoot[] =
    "O:SYD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)(A;OICIIO;0xe0010000;;;AU)"
    "(A;;0x4;;;AU)";
const char kProgramFiles[] =
    "O:" TRUSTED_INSTALLER
    "D:P(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)"
    "(A;OICIIO;0xa0000000;;;BU)(A;OICIIO;GA;;;CO)(A;;FA;;;" TRUSTED_INSTALLER ")(A;CIIO;GA;;;" TRUSTED_INSTALLER
    ")(A;;0x1200a9;;;S-1-15-2-1)(A;OICIIO;0xa0000000;;;S-1-15-2-1)";
// What a folder made in the system drive's root inherits: Authenticated Users may change it.
const char kMadeInSystemRoot[] =
    "D:AI(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIIOID;GA;;;CO)(A;OICIID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)"
    "(A;OICIIOID;0xe0010000;;;AU)";
// A second NTFS drive, formatted: Authenticated Users may change the root and all below it.
const char kSecondDriveRoot[] =
    "O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1301bf;;;AU)";
// Wine: every folder is its user's; Everyone may read mode 0755 and change mode 0777.
const char kWine755[] = "O:" WINE_USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" WINE_USER ")(A;OICI;0x1200a9;;;WD)";
const char kWine777[] = "O:" WINE_USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" WINE_USER ")(A;OICI;0x1301ff;;;WD)";
const char kAdminOnly[] = "O:BAD:P" ADMIN_ONLY;

void Folder(const std::string &path, const std::string &sddl) {
  CreateDirectoryW(testing_support::W(path).data(), nullptr);
  if (!sddl.empty()) winsim::SetSecurity(path, sddl);
}

// C:\Link, a junction to the administrators-only C:\Real, whose own list adds `entry`.
std::function<void()> JunctionAboveAllowing(const std::string &entry) {
  return [entry] {
    Folder("C:\\Real", kAdminOnly);
    winsim::MakeJunction("C:\\Link", "C:\\Real");
    winsim::SetSecurity("C:\\Link", kAdminOnly + entry);
  };
}

TEST(DestinationTrust, TheRuleOverRealAccessLists) {
  struct Case {
    const char *name;
    std::function<void()> make;
    const char *destination;
    bool trusted;
    const char *final_path;  // where it really lies; null: as given
  } cases[] = {
      {"Program Files, the destination not made yet",
       [] {
         winsim::SetSecurity("C:\\", kSystemRoot);
         winsim::SetSecurity("C:\\Program Files", kProgramFiles);
       },
       "C:\\Program Files\\Tevorlyn\\", true, nullptr},
      {"Program Files, the destination made by the installer",
       [] {
         winsim::SetSecurity("C:\\", kSystemRoot);
         winsim::SetSecurity("C:\\Program Files", kProgramFiles);
         Folder("C:\\Program Files\\Tevorlyn", kAdminOnly);
       },
       "C:\\Program Files\\Tevorlyn\\", true, nullptr},
      {"a folder an administrator made in the system drive's root",
       [] {
         winsim::SetSecurity("C:\\", kSystemRoot);
         Folder("C:\\Apps", std::string("O:BA") + kMadeInSystemRoot);
       },
       "C:\\Apps\\", false, nullptr},
      {"a folder another user owns", [] { Folder("C:\\Apps", "O:" OTHER_USER "D:P" ADMIN_ONLY); }, "C:\\Apps\\", false,
       nullptr},
      {"a folder the installing user owns",
       [] {
         winsim::SetTokenUser(OTHER_USER);
         Folder("C:\\Apps", "O:" OTHER_USER "D:P" ADMIN_ONLY "(A;OICI;FA;;;" OTHER_USER ")");
       },
       "C:\\Apps\\", true, nullptr},
      {"below a second NTFS drive's root", [] { winsim::SetSecurity("D:\\", kSecondDriveRoot); }, "D:\\Apps\\", false,
       nullptr},
      {"a share", [] { winsim::AddShare("server", "share", 1ull << 30); }, "\\\\server\\share\\Apps\\", false,
       nullptr},
      {"a mapped network drive", [] { winsim::MapNetworkDrive('Z', "server", "share"); }, "Z:\\Apps\\", false,
       "\\\\server\\share\\Apps"},
      {"Wine, mode 0755",
       [] {
         winsim::SetTokenUser(WINE_USER);
         winsim::SetSecurity("C:\\", kWine755);
         Folder("C:\\Apps", kWine755);
       },
       "C:\\Apps\\", true, nullptr},
      {"Wine, mode 0777",
       [] {
         winsim::SetTokenUser(WINE_USER);
         winsim::SetSecurity("C:\\", kWine755);
         Folder("C:\\Apps", kWine777);
       },
       "C:\\Apps\\", false, nullptr},
      {"Wine, mode 0777 above",
       [] {
         winsim::SetTokenUser(WINE_USER);
         winsim::SetSecurity("C:\\", kWine777);
         Folder("C:\\Apps", kWine755);
       },
       "C:\\Apps\\", false, nullptr},
      {"a folder above that lets users remove what it holds",
       [] {
         Folder("C:\\Parent", std::string(kAdminOnly) + "(A;;0x40;;;AU)");
         Folder("C:\\Parent\\Apps", kAdminOnly);
       },
       "C:\\Parent\\Apps\\", false, nullptr},
      {"a destination where users may add files", [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(A;;0x2;;;AU)"); },
       "C:\\Apps\\", false, nullptr},
      {"the same right on a folder above",
       [] {
         Folder("C:\\Parent", std::string(kAdminOnly) + "(A;;0x2;;;AU)");
         Folder("C:\\Parent\\Apps", kAdminOnly);
       },
       "C:\\Parent\\Apps\\", true, nullptr},
      {"a destination that passes a change right on to what it holds",
       [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(A;OICIIO;0x1301bf;;;AU)"); }, "C:\\Apps\\", false, nullptr},
      {"generic write for users", [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(A;;GW;;;AU)"); }, "C:\\Apps\\",
       false, nullptr},
      {"an entry that denies users", [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(D;OICI;FA;;;AU)"); },
       "C:\\Apps\\", true, nullptr},
      {"a junction above, an administrator's",
       [] {
         Folder("C:\\Real", kAdminOnly);
         winsim::MakeJunction("C:\\Link", "C:\\Real");
       },
       "C:\\Link\\Apps\\", true, "C:\\Real\\Apps"},
      {"a junction above, another user's",
       [] {
         Folder("C:\\Real", kAdminOnly);
         winsim::MakeJunction("C:\\Link", "C:\\Real");
         winsim::SetSecurity("C:\\Link", "O:" OTHER_USER);
       },
       "C:\\Link\\Apps\\", false, "C:\\Real\\Apps"},
      {"a junction above, into a folder users may change",
       [] {
         Folder("C:\\Real", std::string("O:BA") + kMadeInSystemRoot);
         winsim::MakeJunction("C:\\Link", "C:\\Real");
       },
       "C:\\Link\\Apps\\", false, "C:\\Real\\Apps"},
      {"generic all passed on by the destination",
       [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(A;OICIIO;GA;;;AU)"); }, "C:\\Apps\\", false, nullptr},
      {"generic all on a folder above",
       [] {
         Folder("C:\\Parent", std::string(kAdminOnly) + "(A;;GA;;;AU)");
         Folder("C:\\Parent\\Apps", kAdminOnly);
       },
       "C:\\Parent\\Apps\\", false, nullptr},
      // Entries the rule does not read are not taken as harmless.
      {"a callback entry for users",
       [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(XA;OICI;0x1301bf;;;AU;(Member_of {SID(AU)}))"); },
       "C:\\Apps\\", false, nullptr},
      {"an object entry for users",
       [] { Folder("C:\\Apps", std::string(kAdminOnly) + "(OA;OICI;0x1301bf;;;AU)"); }, "C:\\Apps\\", false, nullptr},
      // Where a junction or mount point leads is changed with the right to write its data or
      // its attributes; on a plain folder above, those rights change nothing of the chain.
      {"a junction above whose data users may write", JunctionAboveAllowing("(A;;0x2;;;AU)"),
       "C:\\Link\\Apps\\", false, "C:\\Real\\Apps"},
      {"a junction above whose attributes users may write", JunctionAboveAllowing("(A;;0x100;;;AU)"),
       "C:\\Link\\Apps\\", false, "C:\\Real\\Apps"},
      {"a junction above that users may write generically", JunctionAboveAllowing("(A;;GW;;;AU)"),
       "C:\\Link\\Apps\\", false, "C:\\Real\\Apps"},
      {"a mount point above whose attributes users may write",
       [] {
         winsim::MakeMountPoint("D:\\Volume", 'E');
         winsim::SetSecurity("D:\\Volume", std::string(kAdminOnly) + "(A;;0x100;;;AU)");
       },
       "D:\\Volume\\Apps\\", false, "E:\\Apps"},
      {"the rights that re-point a junction, on a plain folder above",
       [] {
         Folder("C:\\Parent", std::string(kAdminOnly) + "(A;;0x102;;;AU)");
         Folder("C:\\Parent\\Apps", kAdminOnly);
       },
       "C:\\Parent\\Apps\\", true, nullptr},
      // A drive letter that stands for a folder: the files land in that folder, and the folders
      // above it count as well.
      {"a subst drive into a folder below one users may change",
       [] {
         Folder("C:\\Shared", std::string("O:BA") + kMadeInSystemRoot);
         Folder("C:\\Shared\\Drive", kAdminOnly);
         winsim::SubstDrive('S', "C:\\Shared\\Drive");
       },
       "S:\\Apps\\", false, "C:\\Shared\\Drive\\Apps"},
      {"a subst drive into an administrators-only folder",
       [] {
         winsim::SetSecurity("C:\\", kSystemRoot);
         Folder("C:\\Tools", kAdminOnly);
         winsim::SubstDrive('S', "C:\\Tools");
       },
       "S:\\Apps\\", true, "C:\\Tools\\Apps"},
      {"a volume mount point at the destination", [] { winsim::MakeMountPoint("D:\\Apps", 'E'); }, "D:\\Apps\\", true,
       "E:"},
      {"a volume mount point onto a volume users may change",
       [] {
         winsim::SetSecurity("E:\\", kSecondDriveRoot);
         winsim::MakeMountPoint("D:\\Apps", 'E');
       },
       "D:\\Apps\\", false, "E:"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    winsim::Reset();
    winsim::AddDrive('D', 1ull << 30);
    winsim::AddDrive('E', 1ull << 30);
    c.make();
    JudgedDestination judged;
    JudgeFolderChain(testing_support::W(c.destination).data(), &judged);
    EXPECT_TRUE(judged.judged);
    EXPECT_EQ(c.trusted, (bool)judged.trusted);
    std::string expected = c.final_path ? c.final_path : c.destination;
    if (!c.final_path) expected.pop_back();
    EXPECT_EQ(expected, testing_support::U8(judged.final_path));
  }
}

}  // namespace
