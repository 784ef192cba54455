// The shell link object end to end: fields set through IShellLinkW, saved through
// IPersistFile into the simulated file system, read back by the test's own .lnk reader and by
// Debian's lnkinfo; save failures come back as the platform's HRESULTs.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <winsim_test.h>

#include <cstdio>
#include <cstdlib>

#include "support/lnk_reader.h"
#include "support/shell_link_support.h"
#include "support/test_support.h"

namespace {

using testing_support::W;

// Folder under which the first test saves its link; the save is expected to succeed there straight
// after Reset.
const char kStartMenu[] = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

using testing_support::Com;
using testing_support::NewLink;
using testing_support::SaveLink;

TEST(WinsimShellLink, SavedLinkCarriesTargetAndFields) {
  winsim::Reset();
  Com com;
  // The target exists as a two-byte file. The saved header is expected to record
  // FILE_ATTRIBUTE_ARCHIVE as its attributes.
  winsim::WriteWholeFile("C:\\Program Files\\Tevorlyn\\app.exe", {'M', 'Z'});
  IShellLinkW *link = NewLink("C:\\Program Files\\Tevorlyn\\app.exe");
  ASSERT_NE(nullptr, link);
  EXPECT_EQ(S_OK, link->SetDescription(L"Tevorlyn App"));
  EXPECT_EQ(S_OK, link->SetWorkingDirectory(L"C:\\Program Files\\Tevorlyn"));
  EXPECT_EQ(S_OK, link->SetArguments(L"--start"));
  EXPECT_EQ(S_OK, link->SetIconLocation(L"C:\\Program Files\\Tevorlyn\\app.exe", 2));
  WCHAR back[MAX_PATH];
  EXPECT_EQ(S_OK, link->GetPath(back, MAX_PATH, nullptr, 0));
  EXPECT_EQ("C:\\Program Files\\Tevorlyn\\app.exe", winsim::Utf8(back));
  const std::string where = std::string(kStartMenu) + "\\Tevorlyn App.lnk";
  // After SaveLink, both the live COM object count and the open handle count must be zero, so
  // saving leaves no reference or file handle behind.
  ASSERT_EQ(S_OK, SaveLink(link, where));
  EXPECT_EQ(0u, winsim::LiveComObjects());
  EXPECT_EQ(0u, winsim::OpenHandleCount());

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(winsim::ReadWholeFile(where, &bytes));
  testing_support::LinkFile read;
  ASSERT_TRUE(testing_support::ReadLinkFile(bytes, &read));
  EXPECT_EQ("C:\\Program Files\\Tevorlyn\\app.exe", read.target);
  // Masking with 0x83 checks three bits at once: 0x2 and 0x80 must be set and 0x1 clear.
  EXPECT_EQ(0x2u | 0x80u, read.flags & 0x83u) << "HasLinkInfo and IsUnicode, no item list";
  EXPECT_EQ((uint32_t)FILE_ATTRIBUTE_ARCHIVE, read.attributes);
  EXPECT_EQ(1u, read.show_command) << "SW_SHOWNORMAL";
  EXPECT_EQ("Tevorlyn App", read.description);
  EXPECT_EQ("C:\\Program Files\\Tevorlyn", read.working_dir);
  EXPECT_EQ("--start", read.arguments);
  EXPECT_EQ("C:\\Program Files\\Tevorlyn\\app.exe", read.icon_location);
  EXPECT_EQ(2, read.icon_index);
}

// Each case starts from a fresh Reset and COM. None of the targets is created in the simulated
// file system: there is no D: drive and no share. Yet each save is expected to succeed and the
// target to read back unchanged, including UTF-8 text beyond ANSI and a bare UNC share.
TEST(WinsimShellLink, TargetsOfEveryFormReadBack) {
  struct Case {
    const char *row;
    std::string target;
  } cases[] = {
      {"local file", "C:\\Program Files\\Tevorlyn\\app.exe"},
      {"drive root", "D:\\"},
      {"beyond ANSI", "C:\\Programme\\T\xc3\xa9vorlyn \xe2\x82\xac\\app.exe"},
      {"UNC share with suffix", "\\\\server\\share\\apps\\app.exe"},
      {"UNC share alone", "\\\\server\\share"},
  };
  for (const Case &c : cases) {
    winsim::Reset();
    Com com;
    ASSERT_EQ(S_OK, SaveLink(NewLink(c.target), "C:\\x.lnk")) << c.row;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(winsim::ReadWholeFile("C:\\x.lnk", &bytes)) << c.row;
    std::string target;
    EXPECT_TRUE(testing_support::ReadLinkTarget(bytes, &target)) << c.row;
    EXPECT_EQ(c.target, target) << c.row;
  }
}

TEST(WinsimShellLink, ExistingLinkIsOverwritten) {
  winsim::Reset();
  Com com;
  // The old file is 4096 bytes of 0xEE. A result shorter than that, still read as a valid link,
  // shows that the save truncates rather than writing over the start.
  winsim::WriteWholeFile("C:\\x.lnk", std::vector<uint8_t>(4096, 0xEE));
  ASSERT_EQ(S_OK, SaveLink(NewLink("C:\\a.exe"), "C:\\x.lnk"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(winsim::ReadWholeFile("C:\\x.lnk", &bytes));
  EXPECT_LT(bytes.size(), 4096u);
  std::string target;
  EXPECT_TRUE(testing_support::ReadLinkTarget(bytes, &target));
  EXPECT_EQ("C:\\a.exe", target);
}

TEST(WinsimShellLink, SaveFailuresComeBackAsHresults) {
  // Each row arranges a fault after Reset, then expects the exact HRESULT. The arrange lambdas
  // capture nothing, which lets them convert to the plain function pointer field.
  struct Case {
    const char *row;
    void (*arrange)();
    std::string path;
    HRESULT result;
  } cases[] = {
      {"missing folder", [] {}, "C:\\No\\Such\\Folder\\x.lnk", (HRESULT)0x80070003},
      {"unknown drive", [] {}, "Q:\\x.lnk", (HRESULT)0x80070003},
      {"injected save fault", [] { winsim::FailCall("IPersistFile::Save", 1, ERROR_DISK_FULL); }, "C:\\x.lnk",
       HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
      {"injected HRESULT", [] { winsim::FailCall("IPersistFile::Save", 1, (DWORD)E_OUTOFMEMORY); }, "C:\\x.lnk",
       E_OUTOFMEMORY},
      {"file cannot be created", [] { winsim::FailPath("CreateFileW", "c:/X.LNK", ERROR_ACCESS_DENIED); }, "C:\\x.lnk",
       HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
      {"write fails", [] { winsim::FailCall("WriteFile", 1, ERROR_HANDLE_DISK_FULL); }, "C:\\x.lnk",
       HRESULT_FROM_WIN32(ERROR_HANDLE_DISK_FULL)},
      {"write falls short", [] { winsim::ShortWrite(1, 10); }, "C:\\x.lnk", HRESULT_FROM_WIN32(ERROR_WRITE_FAULT)},
  };
  // Missing folders and unknown drives both map to 0x80070003, which the final check confirms is
  // HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND). Win32 codes injected into Save, CreateFileW or
  // WriteFile come back wrapped by HRESULT_FROM_WIN32. An injected HRESULT comes back as is, and a
  // short write becomes ERROR_WRITE_FAULT.
  for (const Case &c : cases) {
    winsim::Reset();
    Com com;
    c.arrange();
    // The checks after the call require every failure path to release the link and close any
    // handle it opened.
    EXPECT_EQ(c.result, SaveLink(NewLink("C:\\a.exe"), c.path)) << c.row;
    EXPECT_EQ(0u, winsim::LiveComObjects()) << c.row;
    EXPECT_EQ(0u, winsim::OpenHandleCount()) << c.row;
  }
  // Reset here only returns the simulation to a clean state; the check after it is pure arithmetic
  // on the macro.
  winsim::Reset();
  EXPECT_EQ((HRESULT)0x80070003, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
}

TEST(WinsimShellLink, OpenLinkFileMeansASharingViolation) {
  winsim::Reset();
  Com com;
  winsim::WriteWholeFile("C:\\x.lnk", {1});
  // Share mode 0 keeps every other opener out of the file, so the save's own open is expected to
  // fail with a sharing violation.
  HANDLE held = CreateFileW(L"C:\\x.lnk", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), SaveLink(NewLink("C:\\a.exe"), "C:\\x.lnk"));
  CloseHandle(held);
}

// Trace: a new link is clean, and SetPath dirties it. A Save with TRUE writes, remembers the name
// and clears dirty. GetCurFile then returns that name in task memory, which must be freed to bring
// live allocations back to zero. SetPath with null is refused.
TEST(WinsimShellLink, RememberedFileAndDirtyState) {
  winsim::Reset();
  Com com;
  IShellLinkW *link = NewLink("");
  IPersistFile *file = nullptr;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, (void **)&file));
  EXPECT_EQ(S_FALSE, file->IsDirty());
  EXPECT_EQ(S_OK, link->SetPath(L"C:\\a.exe"));
  EXPECT_EQ(S_OK, file->IsDirty());
  EXPECT_EQ(E_INVALIDARG, file->Save(nullptr, TRUE)) << "no name given and none remembered";
  ASSERT_EQ(S_OK, file->Save(L"C:\\first.lnk", FALSE));
  EXPECT_EQ(S_OK, file->IsDirty()) << "a save that is not remembered leaves the object dirty";
  ASSERT_EQ(S_OK, file->Save(L"C:\\second.lnk", TRUE));
  EXPECT_EQ(S_FALSE, file->IsDirty());
  LPOLESTR current = nullptr;
  ASSERT_EQ(S_OK, file->GetCurFile(&current));
  EXPECT_EQ("C:\\second.lnk", winsim::Utf8(current));
  CoTaskMemFree(current);
  EXPECT_EQ(0u, winsim::LiveTaskAllocations());
  EXPECT_EQ(E_INVALIDARG, link->SetPath(nullptr));
  file->Release();
  link->Release();
}

// An empty target writes no LinkInfo, so flag 0x2 is clear and no target can be read. The file is
// then the 0x4C-byte header plus four bytes, 80 bytes in all.
TEST(WinsimShellLink, LinkWithoutTargetHasNoLinkInfo) {
  winsim::Reset();
  Com com;
  ASSERT_EQ(S_OK, SaveLink(NewLink(""), "C:\\empty.lnk"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(winsim::ReadWholeFile("C:\\empty.lnk", &bytes));
  testing_support::LinkFile read;
  ASSERT_TRUE(testing_support::ReadLinkFile(bytes, &read));
  EXPECT_EQ(0u, read.flags & 0x2u);
  std::string target;
  EXPECT_FALSE(testing_support::ReadLinkTarget(bytes, &target));
  EXPECT_EQ(0x4Cu + 4u, bytes.size()) << "header and terminal block only";
}

// Debian's lnkinfo (liblnk-utils) is an independent reader of the format, and the one the Wine
// scenarios use: it and the test's own reader must agree on every field a link of ours can carry.
TEST(WinsimShellLink, LnkinfoAndTheTestReaderAgree) {
  // The shell probe returns nonzero when lnkinfo cannot be found, and the test is then skipped
  // rather than failed.
  if (system("command -v lnkinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "lnkinfo is not on PATH";
  winsim::Reset();
  Com com;
  const std::string target = "C:\\Program Files\\Tevorlyn App Pack\\T\xc3\xa9vorlyn.exe";
  IShellLinkW *link = NewLink(target);
  link->SetDescription(L"Tevorlyn");
  link->SetWorkingDirectory(L"C:\\Program Files\\Tevorlyn App Pack");
  link->SetIconLocation(L"C:\\Program Files\\Tevorlyn App Pack\\icons.dll", 3);
  ASSERT_EQ(S_OK, SaveLink(link, "C:\\check.lnk"));
  // HostPath gives the host file behind the simulated path. Single quotes keep its spaces together
  // for the shell, and 2>&1 merges error output so a failure shows in the message.
  std::string command = "lnkinfo '" + winsim::HostPath("C:\\check.lnk") + "' 2>&1";
  FILE *pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  // A nonzero status fails the check and prints what lnkinfo wrote.
  EXPECT_EQ(0, status) << output;

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(winsim::ReadWholeFile("C:\\check.lnk", &bytes));
  testing_support::LinkFile ours;
  ASSERT_TRUE(testing_support::ReadLinkFile(bytes, &ours));
  EXPECT_EQ(target, ours.target);
  const struct {
    const char *field;
    std::string value;
  } fields[] = {
      {"Local path", ours.target},
      {"Description", ours.description},
      {"Working directory", ours.working_dir},
      {"Icon location", ours.icon_location},
  };
  // lnkinfo prints "\tFIELD<tabs>: VALUE" a line. Version 20181227 (Debian 12) prints a string as
  // it is; 20240423 (Debian 13) escapes each backslash in it as two. Its first line names it.
  const bool escapes = output.rfind("lnkinfo ", 0) == 0 && atol(output.c_str() + 8) >= 20240423;
  // shown finds the field's line by its tab-delimited name and takes the text after the next ': '
  // up to the newline. When escapes is set, it collapses each doubled backslash, so C:\\A comes
  // back as C:\A. A field absent from the output yields '(not shown)', which fails the comparison.
  auto shown = [&output, escapes](const std::string &field) {
    size_t at = output.find("\t" + field + "\t");
    if (at == std::string::npos) return std::string("(not shown)");
    at = output.find(": ", at);
    size_t end = output.find('\n', at);
    std::string value = output.substr(at + 2, end - at - 2), plain;
    for (size_t i = 0; i < value.size(); ++i) {
      plain += value[i];
      if (escapes && value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
    }
    return plain;
  };
  for (const auto &f : fields) EXPECT_EQ(f.value, shown(f.field)) << f.field << "; lnkinfo says:\n" << output;
}

}  // namespace
