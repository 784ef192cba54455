// What the destination's checks read from the platform, checked the same way on winsim and on
// the real platform: a folder's owner and access list in their binary forms, the process
// token's user, hard links, a handle's final path, a drive's type, and emptying a file on its
// open handle.
#include <gtest/gtest.h>

#include "support/test_support.h"

#include <sddl.h>  // after windows.h

namespace {

using namespace testing_support;

HANDLE OpenAsItself(const std::string &path, DWORD access) {
  return CreateFileW(W(path).data(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

PSID WellKnown(BYTE count, DWORD a, DWORD b) {
  SID_IDENTIFIER_AUTHORITY nt = {SECURITY_NT_AUTHORITY};
  PSID sid = nullptr;
  EXPECT_TRUE(AllocateAndInitializeSid(&nt, count, a, b, 0, 0, 0, 0, 0, 0, &sid));
  return sid;
}

// A folder made with a protected list reads back through a handle opened as itself: the
// buffer protocol, the self-relative descriptor, and each entry as it was given.
TEST(ObjectSecurity, AFolderGivenAListReadsItBack) {
  std::string dir = NewTestFolder();
  PSECURITY_DESCRIPTOR given = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", SDDL_REVISION_1, &given, nullptr));
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, given, FALSE};
  ASSERT_TRUE(CreateDirectoryW(W(dir + "Listed").data(), &attributes));
  LocalFree(given);

  HANDLE folder = OpenAsItself(dir + "Listed", READ_CONTROL);
  ASSERT_NE(INVALID_HANDLE_VALUE, folder);
  DWORD needed = 0;
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(GetKernelObjectSecurity(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, 0,
                                       &needed));
  EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
  ASSERT_LT(sizeof(SECURITY_DESCRIPTOR_RELATIVE), needed);
  std::vector<DWORD_PTR> buffer(needed / sizeof(DWORD_PTR) + 1);
  ASSERT_TRUE(GetKernelObjectSecurity(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, buffer.data(),
                                      needed, &needed));
  CloseHandle(folder);

  PSECURITY_DESCRIPTOR read = buffer.data();
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(read, &control, &revision));
  EXPECT_TRUE(control & SE_SELF_RELATIVE);
  PSID owner = nullptr;
  BOOL defaulted = TRUE, present = FALSE;
  ASSERT_TRUE(GetSecurityDescriptorOwner(read, &owner, &defaulted));
  ASSERT_NE(nullptr, owner);
  EXPECT_TRUE(IsValidSid(owner));
  PACL list = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(read, &present, &list, &defaulted));
  ASSERT_TRUE(present);
  ASSERT_NE(nullptr, list);

  PSID system = WellKnown(1, SECURITY_LOCAL_SYSTEM_RID, 0);
  PSID admins = WellKnown(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
  PSID users = WellKnown(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS);
  struct Entry {
    PSID sid;
    ACCESS_MASK mask;
  } expected[] = {{system, FILE_ALL_ACCESS}, {admins, FILE_ALL_ACCESS}, {users, 0x1200a9}};
  // Every entry is read whole, and the list is compared with the one given.
  bool as_given = (control & SE_DACL_PROTECTED) && list->AceCount == 3;
  for (DWORD i = 0; i < list->AceCount; ++i) {
    ACCESS_ALLOWED_ACE *ace = nullptr;
    ASSERT_TRUE(GetAce(list, i, (LPVOID *)&ace)) << i;
    ASSERT_TRUE(IsValidSid((PSID)&ace->SidStart)) << i;
    if (i < 3)
      as_given = as_given && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
                 ace->Header.AceFlags == (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) && ace->Mask == expected[i].mask &&
                 EqualSid(expected[i].sid, (PSID)&ace->SidStart) &&
                 GetLengthSid(expected[i].sid) == GetLengthSid((PSID)&ace->SidStart);
  }
  LPVOID beyond = nullptr;
  EXPECT_FALSE(GetAce(list, list->AceCount, &beyond));
  if (UnderWine())
    EXPECT_FALSE(as_given) << "known difference: Wine keeps no list given to a folder; it answers one derived from "
                              "the folder's Unix mode. Once it keeps the list, this check fails.";
  else
    EXPECT_TRUE(as_given);
  FreeSid(system);
  FreeSid(admins);
  FreeSid(users);
}

// The token's user comes with the same buffer protocol, the SID inside the caller's buffer.
TEST(ObjectSecurity, TheTokenNamesItsUser) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD needed = 0;
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
  ASSERT_LT(sizeof(TOKEN_USER), needed);
  std::vector<DWORD_PTR> buffer(needed / sizeof(DWORD_PTR) + 1);
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed));
  EXPECT_TRUE(CloseHandle(token));
  PSID user = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
  ASSERT_TRUE(IsValidSid(user));
  const BYTE *start = reinterpret_cast<const BYTE *>(buffer.data());
  EXPECT_TRUE((const BYTE *)user > start && (const BYTE *)user + GetLengthSid(user) <= start + needed);
}

// Two names of one file are one file: the link count, one index, one content.
TEST(ObjectSecurity, AHardLinkIsTheSameFile) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(WriteBytes(dir + "first.bin", {1, 2, 3}));
  ASSERT_TRUE(CreateHardLinkW(W(dir + "second.bin").data(), W(dir + "first.bin").data(), nullptr));
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(CreateHardLinkW(W(dir + "second.bin").data(), W(dir + "first.bin").data(), nullptr));
  EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
  BY_HANDLE_FILE_INFORMATION info[2];
  const char *names[] = {"first.bin", "second.bin"};
  for (int i = 0; i < 2; ++i) {
    HANDLE h = OpenAsItself(dir + names[i], FILE_READ_ATTRIBUTES);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ASSERT_TRUE(GetFileInformationByHandle(h, &info[i]));
    CloseHandle(h);
    EXPECT_EQ(2u, info[i].nNumberOfLinks) << names[i];
  }
  EXPECT_EQ(info[0].nFileIndexLow, info[1].nFileIndexLow);
  EXPECT_EQ(info[0].nFileIndexHigh, info[1].nFileIndexHigh);
  ASSERT_TRUE(WriteBytes(dir + "second.bin", {9}));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadBytes(dir + "first.bin", &bytes));
  EXPECT_EQ((std::vector<uint8_t>{9}), bytes);
  ASSERT_TRUE(DeleteFileW(W(dir + "second.bin").data()));
  HANDLE h = OpenAsItself(dir + "first.bin", FILE_READ_ATTRIBUTES);
  ASSERT_TRUE(GetFileInformationByHandle(h, &info[0]));
  CloseHandle(h);
  EXPECT_EQ(1u, info[0].nNumberOfLinks);
}

// A handle's final path: "\\?\" before the full path, the size needed (terminator included)
// when the buffer is too small, the length without it when the path fits.
TEST(ObjectSecurity, FinalPathOfAHandle) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(CreateDirectoryW(W(dir + "Inner").data(), nullptr));
  ASSERT_TRUE(WriteBytes(dir + "Inner\\file.bin", {1}));
  struct Case {
    std::string opened, expected;
  } cases[] = {{dir + "Inner", dir + "Inner"}, {dir + "inner\\FILE.bin", dir + "Inner\\file.bin"}};
  for (const Case &c : cases) {
    HANDLE h = OpenAsItself(c.opened, FILE_READ_ATTRIBUTES);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << c.opened;
    std::string expected = "\\\\?\\" + c.expected;
    WCHAR small[4];
    EXPECT_EQ(expected.size() + 1, GetFinalPathNameByHandleW(h, small, 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS))
        << c.opened;
    WCHAR path[MAX_PATH + 8];
    DWORD length = GetFinalPathNameByHandleW(h, path, MAX_PATH + 8, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    EXPECT_EQ(expected.size(), length) << c.opened;
    EXPECT_EQ(0, lstrcmpiW(W(expected).data(), path)) << U8(path);
  }
}

TEST(ObjectSecurity, TheSystemDriveIsFixed) {
  EXPECT_EQ((UINT)DRIVE_FIXED, GetDriveTypeW(L"C:\\"));
}

// A file opened without being emptied keeps its contents until SetEndOfFile at its start.
TEST(ObjectSecurity, AFileEmptiedOnItsHandle) {
  std::string dir = NewTestFolder();
  ASSERT_TRUE(WriteBytes(dir + "kept.bin", {1, 2, 3, 4}));
  SetLastError(0xdeadbeef);
  HANDLE h = CreateFileW(W(dir + "kept.bin").data(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_EQ(4u, GetFileSize(h, nullptr)) << "nothing emptied on opening";
  EXPECT_EQ(2u, SetFilePointer(h, 2, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadBytes(dir + "kept.bin", &bytes));
  EXPECT_EQ((std::vector<uint8_t>{1, 2}), bytes);
}

}  // namespace
