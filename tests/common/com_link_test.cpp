// The COM rules the installer relies on for its shortcuts, checked the same way on winsim and on
// the real platform: apartment initialisation results, the GUIDs, and the shell link object
// saved through IPersistFile and read back from its file.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>

#include "support/lnk_reader.h"
#include "support/shell_link_support.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;

std::string GuidText(const GUID &g) {
  char text[40];
  snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)g.Data1, g.Data2,
           g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

TEST(Com, GuidsHaveThePlatformValues) {
  struct Case {
    const char *row;
    const GUID &guid;
    const char *text;
  } cases[] = {
      {"CLSID_ShellLink", CLSID_ShellLink, "{00021401-0000-0000-C000-000000000046}"},
      {"IID_IShellLinkW", IID_IShellLinkW, "{000214F9-0000-0000-C000-000000000046}"},
      {"IID_IPersistFile", IID_IPersistFile, "{0000010B-0000-0000-C000-000000000046}"},
      {"IID_IUnknown", IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.text, GuidText(c.guid)) << c.row;
  EXPECT_TRUE(IsEqualGUID(CLSID_ShellLink, CLSID_ShellLink));
  EXPECT_FALSE(IsEqualIID(IID_IShellLinkW, IID_IPersistFile));
}

TEST(Com, InitialisationResultsPerModeAsDocumented) {
  NewTestFolder();
  struct Step {
    const char *row;
    DWORD mode;  // or ~0u for CoUninitialize
    HRESULT result;
  } steps[] = {
      {"first, apartment", COINIT_APARTMENTTHREADED, S_OK},
      {"again, same mode", COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, S_FALSE},
      {"other mode", COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
      {"uninitialise", ~0u, S_OK},
      {"uninitialise", ~0u, S_OK},
      {"first again, other mode", COINIT_MULTITHREADED, S_OK},
      {"apartment now refused", COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE},
      {"uninitialise", ~0u, S_OK},
  };
  for (const Step &s : steps) {
    if (s.mode == ~0u) {
      CoUninitialize();
    } else {
      EXPECT_EQ(s.result, CoInitializeEx(nullptr, s.mode)) << s.row;
    }
  }
}

TEST(ShellLink, SavedLinkCarriesTargetAndFields) {
  std::string dir = NewTestFolder();
  Com com;
  ASSERT_TRUE(CreateDirectoryW(W(dir + "App").data(), nullptr));
  std::string target = dir + "App\\app.exe";
  ASSERT_TRUE(WriteBytes(target, {'M', 'Z'}));
  IShellLinkW *link = NewLink(target);
  ASSERT_NE(nullptr, link);
  EXPECT_EQ(S_OK, link->SetDescription(L"Tevorlyn App"));
  EXPECT_EQ(S_OK, link->SetWorkingDirectory(W(dir + "App").data()));
  EXPECT_EQ(S_OK, link->SetArguments(L"--start"));
  EXPECT_EQ(S_OK, link->SetIconLocation(W(target).data(), 2));
  WCHAR back[MAX_PATH];
  EXPECT_EQ(S_OK, link->GetPath(back, MAX_PATH, nullptr, 0));
  EXPECT_EQ(target, U8(back));
  ASSERT_EQ(S_OK, SaveLink(link, dir + "Tevorlyn App.lnk"));

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadBytes(dir + "Tevorlyn App.lnk", &bytes));
  LinkFile read;
  ASSERT_TRUE(ReadLinkFile(bytes, &read));
  EXPECT_EQ(target, read.target);
  EXPECT_EQ(0x2u | 0x80u, read.flags & 0x82u) << "HasLinkInfo and IsUnicode";
  EXPECT_EQ(1u, read.show_command) << "SW_SHOWNORMAL";
  // Known difference: Wine counts each string's terminator in the character count that leads
  // it and writes the terminator too; the file format counts the characters alone, with no
  // terminator, as Windows writes them. Fails once Wine writes them so.
  std::string end = UnderWine() ? std::string(1, '\0') : std::string();
  EXPECT_EQ("Tevorlyn App" + end, read.description);
  EXPECT_EQ(dir + "App" + end, read.working_dir);
  EXPECT_EQ("--start" + end, read.arguments);
  EXPECT_EQ(target + end, read.icon_location);
  EXPECT_EQ(2, read.icon_index);
}

TEST(ShellLink, AnOpenLinkFileMeansASharingViolation) {
  std::string dir = NewTestFolder();
  Com com;
  ASSERT_TRUE(WriteBytes(dir + "x.lnk", {1}));
  ASSERT_TRUE(WriteBytes(dir + "a.exe", {'M', 'Z'}));
  HANDLE held = CreateFileW(W(dir + "x.lnk").data(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), SaveLink(NewLink(dir + "a.exe"), dir + "x.lnk"));
  CloseHandle(held);
}

TEST(ShellLink, RememberedFileAndDirtyState) {
  std::string dir = NewTestFolder();
  Com com;
  ASSERT_TRUE(WriteBytes(dir + "a.exe", {'M', 'Z'}));
  IShellLinkW *link = NewLink("");
  IPersistFile *file = nullptr;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, (void **)&file));
  EXPECT_EQ(S_FALSE, file->IsDirty());
  EXPECT_EQ(S_OK, link->SetPath(W(dir + "a.exe").data()));
  EXPECT_EQ(S_OK, file->IsDirty());
  ASSERT_EQ(S_OK, file->Save(W(dir + "first.lnk").data(), FALSE));
  if (UnderWine()) {
    // Known difference: Wine clears the dirty state on every save. A save that is not
    // remembered is a copy, after which the object is documented to stay dirty. Fails once
    // Wine keeps it dirty.
    EXPECT_EQ(S_FALSE, file->IsDirty()) << "Wine now keeps the object dirty: check it as Windows does";
  } else {
    EXPECT_EQ(S_OK, file->IsDirty()) << "a save that is not remembered leaves the object dirty";
  }
  ASSERT_EQ(S_OK, file->Save(W(dir + "second.lnk").data(), TRUE));
  EXPECT_EQ(S_FALSE, file->IsDirty());
  LPOLESTR current = nullptr;
  ASSERT_EQ(S_OK, file->GetCurFile(&current));
  EXPECT_EQ(dir + "second.lnk", U8(current));
  CoTaskMemFree(current);
  file->Release();
  link->Release();
}

}  // namespace
