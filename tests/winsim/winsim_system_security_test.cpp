// winsim's Administrators test: SIDs are built and freed as documented, and membership is
// answered from the configured flag for BUILTIN\Administrators only.
#include <gtest/gtest.h>
#include <sddl.h>
#include <winsim_test.h>

namespace {

// Builds an NT-authority SID with count sub-authorities, of which only the first two are given and
// the rest are zero. A failed allocation is recorded as a test failure and returns nullptr.
PSID MakeSid(BYTE count, DWORD a, DWORD b) {
  SID_IDENTIFIER_AUTHORITY nt = {SECURITY_NT_AUTHORITY};
  PSID sid = nullptr;
  EXPECT_TRUE(AllocateAndInitializeSid(&nt, count, a, b, 0, 0, 0, 0, 0, 0, &sid));
  return sid;
}

// Membership comes from the flag set by SetAdministrator, and only for a SID with exactly the
// builtin-domain and admins sub-authorities. Users and a one-level SID report FALSE even for an
// administrator.
TEST(WinsimSecurity, MembershipIsTheConfiguredAnswerForAdministratorsOnly) {
  struct Case {
    const char *row;
    bool admin;
    BYTE count;
    DWORD rid0, rid1;
    BOOL member;
  } cases[] = {
      {"administrator, Administrators", true, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, TRUE},
      {"not administrator, Administrators", false, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, FALSE},
      {"administrator, Users", true, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, FALSE},
      {"administrator, one sub-authority", true, 1, SECURITY_BUILTIN_DOMAIN_RID, 0, FALSE},
  };
  for (const Case &c : cases) {
    winsim::Reset();
    winsim::SetAdministrator(c.admin);
    PSID sid = MakeSid(c.count, c.rid0, c.rid1);
    // 0x55 is neither TRUE nor FALSE, so the check below proves the call wrote an answer.
    BOOL member = 0x55;
    EXPECT_TRUE(CheckTokenMembership(nullptr, sid, &member)) << c.row;
    EXPECT_EQ(c.member, member) << c.row;
    // FreeSid returns nullptr on success.
    EXPECT_EQ(nullptr, FreeSid(sid)) << c.row;
  }
}

// Without SetAdministrator the caller counts as an administrator, and every SID stays counted
// until it is freed.
TEST(WinsimSecurity, DefaultIsAdministratorAndSidsAreCounted) {
  winsim::Reset();
  PSID a = MakeSid(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
  PSID b = MakeSid(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS);
  EXPECT_EQ(2u, winsim::LiveSids());
  BOOL member = FALSE;
  EXPECT_TRUE(CheckTokenMembership(nullptr, a, &member));
  EXPECT_TRUE(member);
  EXPECT_EQ(nullptr, FreeSid(a));
  // Freeing an already freed SID fails by returning the SID itself, and the live count is not
  // reduced a second time.
  EXPECT_EQ(a, FreeSid(a)) << "a second free fails and returns the SID";
  EXPECT_EQ(1u, winsim::LiveSids());
  FreeSid(b);
  EXPECT_EQ(0u, winsim::LiveSids());
}

TEST(WinsimSecurity, BadArgumentsFail) {
  winsim::Reset();
  SID_IDENTIFIER_AUTHORITY nt = {SECURITY_NT_AUTHORITY};
  PSID sid = nullptr;
  // Zero sub-authorities and nine, one more than the eight the call takes, are both refused.
  for (BYTE count : {0, 9}) {
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(AllocateAndInitializeSid(&nt, count, 1, 2, 3, 4, 5, 6, 7, 8, &sid)) << (int)count;
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError()) << (int)count;
  }
  EXPECT_TRUE(AllocateAndInitializeSid(&nt, 8, 1, 2, 3, 4, 5, 6, 7, 8, &sid)) << "eight sub-authorities fit";
  BOOL member = TRUE;
  int not_a_sid = 0;
  // A pointer to an int is not a SID made by AllocateAndInitializeSid, so the call fails.
  EXPECT_FALSE(CheckTokenMembership(nullptr, &not_a_sid, &member));
  EXPECT_FALSE(CheckTokenMembership((HANDLE)(ULONG_PTR)0x44, sid, &member)) << "only the caller's token is known";
  FreeSid(sid);
}

TEST(WinsimSecurity, InjectedFaultsFailTheCalls) {
  winsim::Reset();
  // Arms the first AllocateAndInitializeSid call to fail with this code, which is reported through
  // GetLastError.
  winsim::FailCall("AllocateAndInitializeSid", 1, ERROR_NOT_ENOUGH_MEMORY);
  SID_IDENTIFIER_AUTHORITY nt = {SECURITY_NT_AUTHORITY};
  PSID sid = nullptr;
  EXPECT_FALSE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                        0, &sid));
  EXPECT_EQ((DWORD)ERROR_NOT_ENOUGH_MEMORY, GetLastError());
  // The failed allocation leaves no SID to count or free.
  EXPECT_EQ(0u, winsim::LiveSids());

  // This second allocation is not armed and succeeds.
  sid = MakeSid(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
  winsim::FailCall("CheckTokenMembership", 1, ERROR_ACCESS_DENIED);
  BOOL member = 0x55;
  EXPECT_FALSE(CheckTokenMembership(nullptr, sid, &member));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_EQ(0x55, member) << "a failed call leaves the answer alone";
  // Only the armed call fails, so the next call succeeds.
  EXPECT_TRUE(CheckTokenMembership(nullptr, sid, &member));
  FreeSid(sid);
}

// Entries of other kinds than allowed and denied: an object entry (with or without its GUIDs)
// and a callback entry with its condition are kept as written, and read as the platform lays
// them out: the type, the mask, then an object entry's flags and GUIDs before its SID.
TEST(WinsimSecurity, ObjectAndCallbackEntries) {
  struct Case {
    const char *entry;
    BYTE type;
    DWORD sid_at;  // where the SID starts in the entry
  } cases[] = {
      {"(OA;;0x2;;;AU)", ACCESS_ALLOWED_OBJECT_ACE_TYPE, 12},
      {"(OA;CI;0x100;bf967aba-0de6-11d0-a285-00aa003049e2;;AU)", ACCESS_ALLOWED_OBJECT_ACE_TYPE, 28},
      {"(OA;;0x2;bf967aba-0de6-11d0-a285-00aa003049e2;4828cc14-1437-45bc-9b07-ad6f015e5f28;AU)",
       ACCESS_ALLOWED_OBJECT_ACE_TYPE, 44},
      {"(XA;OICI;0x1301bf;;;AU;(Member_of {SID(AU)}))", ACCESS_ALLOWED_CALLBACK_ACE_TYPE, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    winsim::Reset();
    ASSERT_TRUE(CreateDirectoryW(L"C:\\Apps", nullptr));
    // SetSecurity stores the access list text for the folder exactly as written.
    winsim::SetSecurity("C:\\Apps", std::string("D:P") + c.entry);
    std::string written = std::string("D:P") + c.entry;
    EXPECT_EQ(written, winsim::FolderAccessList("C:\\Apps"));
    // SecurityOf puts an O:BA owner in front of the stored access list.
    EXPECT_EQ("O:BA" + written, winsim::SecurityOf("C:\\Apps")) << "read as written";

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(winsim::Wide(written).data(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted));
    ACE_HEADER *header = nullptr;
    ASSERT_TRUE(GetAce(list, 0, (LPVOID *)&header));
    EXPECT_EQ(c.type, header->AceType);
    // Offsets follow the entry layout. A 4-byte header and a 4-byte mask give 8 for the callback
    // entry. An object entry adds 4 bytes of flags for 12, then 16 bytes per GUID present: 28 with
    // one GUID and 44 with both.
    const BYTE *sid = (const BYTE *)header + c.sid_at;
    // A SID with one sub-authority is 8 bytes of header and authority plus 4. Byte 8 is the low
    // byte of that sub-authority, 11.
    EXPECT_EQ(8 + 4u, GetLengthSid((PSID)sid)) << "S-1-5-11";
    EXPECT_EQ(11u, sid[8]);
    LocalFree(descriptor);
  }
}

}  // namespace
