// Where the files go: a picked folder that others may write to, a destination that is a
// junction, a link or a mount point, the folder held while the steps run, and another
// program's uninstaller in the way.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>

#include "common/product.h"
#include "install/install.h"
#include "scenario/setup_scenario.h"
#include "support/destination_texts.h"
#include "support/test_support.h"

namespace {

using namespace scenario;
using testing_support::U8;
using testing_support::W;

const char *kPrograms[] = {"Zirvex.exe", "PanelTwine.exe", "CloakBeacon.exe", "Tumbly.exe", "MicroChime.exe",
                           "QuietQuill.exe", "LockQZV.exe", "Frostbin.exe", "uninstall.exe"};
const char kFailed[] = "ERROR: Write failed.";
const char kFolderList[] = "D:P(A;OICI;0x1f01ff;;;SY)(A;OICI;0x1f01ff;;;BA)(A;OICI;0x1200a9;;;BU)";
const char kFileList[] = "D:P(A;;0x1f01ff;;;SY)(A;;0x1f01ff;;;BA)(A;;0x1200a9;;;BU)";
// Another user, and what a folder made below a second drive's root gets from it:
// Authenticated Users may change it.
const char kUser[] = "S-1-5-21-1-2-3-1002";
const char kOpenList[] = "D:(A;OICI;0x1301bf;;;AU)(A;OICI;0x1f01ff;;;BA)(A;OICI;0x1f01ff;;;SY)";
const std::string kUninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn";

struct Result {
  std::vector<std::string> details;
  std::string status;
};

// An installation of everything into the folder the picker gives, with `during` run on every
// idle turn of the walk.
Result InstallInto(const std::string &picked, std::function<void()> during = nullptr) {
  winsim::ScriptPicker({winsim::PickerKind::Folder, picked});
  Choices choices;
  choices.browse = true;
  choices.before_turn = during;
  Walk walk = InstallAsChosen(choices);
  ExpectCleanEnd(walk.outcome);
  return {walk.details, walk.status};
}

std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The details of an installation in which every program written into `folder` failed.
std::vector<std::string> AllFailed(const std::string &folder) {
  std::vector<std::string> expected;
  for (const char *program : kPrograms) {
    expected.push_back(folder + program);
    expected.push_back(kFailed);
  }
  return expected;
}

// An installation into the picked folder with `after_install` run between Install and the
// first write: the details it lists.
std::vector<std::string> DetailsWith(std::function<void()> after_install) {
  std::vector<std::string> details;
  Outcome outcome = RunSetup(Concat({ToDestination(),
                                     {Click(PAGE_DESTINATION, IDC_BROWSE), Click(PAGE_DESTINATION, IDC_NEXT),
                                      Do(after_install), WaitFor([] { return State().run_state == RUN_FINISHED; }),
                                      Do([&] { details = winsim::ListBoxLines(State().details_list); }),
                                      Click(PAGE_PROGRESS, IDC_NEXT)}}));
  ExpectCleanEnd(outcome);
  return details;
}

void NewWorld() {
  testing_support::NewTestFolder();
  winsim::AddDrive('D', 1ull << 30);
}

// Someone else's folder, which the person accepts when asked: it keeps its owner and list,
// and every program written there is protected itself; the person's own files keep theirs.
TEST(InstallDestination, AFolderThePersonAccepted) {
  struct Case {
    const char *name;
    std::vector<std::string> inside;  // files there before, each given by others
  } cases[] = {
      {"empty", {}},
      {"only the pack's files", {"Zirvex.exe", "FROSTBIN.EXE"}},
      {"a file of the person's", {"notes.txt"}},
      {"a folder of the person's", {"Old\\keep.txt"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    CreateDirectoryW(L"D:\\Apps", nullptr);
    winsim::SetOwnerAndAccess("D:\\Apps", kUser, kOpenList);
    for (const std::string &file : c.inside) {
      winsim::WriteWholeFile("D:\\Apps\\" + file, Bytes("left by someone"));
      winsim::SetOwnerAndAccess("D:\\Apps\\" + file, kUser, "D:(A;;0x1301bf;;;AU)");
    }
    winsim::AnswerNextMessageBox(IDYES);
    Result r = InstallInto("D:\\Apps");
    EXPECT_EQ("Installation completed successfully.", r.status);
    EXPECT_EQ(1u, winsim::MessageBoxes().size());
    EXPECT_EQ(kUser, winsim::OwnerOf("D:\\Apps")) << "not taken over";
    EXPECT_EQ(kOpenList, winsim::FolderAccessList("D:\\Apps"));
    for (const char *program : kPrograms) {
      std::string path = std::string("D:\\Apps\\") + program;
      EXPECT_EQ("BA", winsim::OwnerOf(path)) << path;
      EXPECT_EQ(kFileList, winsim::FolderAccessList(path)) << path;
    }
    for (const std::string &file : c.inside) {
      if (file.find(".txt") == std::string::npos) continue;
      EXPECT_EQ(kUser, winsim::OwnerOf("D:\\Apps\\" + file)) << "the person's own files keep theirs";
    }
  }
}

// A share the person accepts: its server keeps the files' lists, and an administrator here may
// not change them; the files are written and checked all the same, and keep what the share gives.
// The folders the installer makes there keep what the share gives them too.
TEST(InstallDestination, AShareThePersonAccepted) {
  for (bool made : {false, true}) {
    SCOPED_TRACE(made ? "folders made by the installer" : "a folder that was there");
    NewWorld();
    winsim::AddShare("server", "share", 1ull << 30);
    std::string folder = made ? "\\\\server\\share\\Apps\\New" : "\\\\server\\share\\Apps";
    if (!made) CreateDirectoryW(W(folder).data(), nullptr);
    winsim::AnswerNextMessageBox(IDYES);
    Result r = InstallInto(folder);
    EXPECT_EQ("Installation completed successfully.", r.status);
    EXPECT_EQ(1u, winsim::MessageBoxes().size());
    for (const std::string &made_folder : {std::string("\\\\server\\share\\Apps"), folder}) {
      EXPECT_EQ("", winsim::OwnerOf(made_folder)) << made_folder;
      EXPECT_EQ("", winsim::FolderAccessList(made_folder)) << made_folder;
    }
    for (const char *program : kPrograms) {
      std::string path = folder + "\\" + program;
      EXPECT_TRUE(winsim::FileExists(path)) << path;
      EXPECT_EQ("", winsim::OwnerOf(path)) << path;
      EXPECT_EQ("", winsim::FolderAccessList(path)) << path;
    }
  }
}

// The question: asked when Install is pressed for a destination that is not administrators-only,
// owned by the wizard, No the default. No keeps the Destination page with nothing written; Yes
// installs. A destination only administrators can change, the default one included, asks nothing.
TEST(InstallDestination, TheQuestionBeforeAnythingIsWritten) {
  const std::string text = testing_support::DestinationQuestion("D:\\Apps\\");
  NewWorld();
  CreateDirectoryW(L"D:\\Apps", nullptr);
  winsim::SetOwnerAndAccess("D:\\Apps", kUser, kOpenList);
  winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
  HWND main_window = nullptr;
  auto nothing_written = [] {
    EXPECT_FALSE(winsim::FileExists("D:\\Apps\\Zirvex.exe"));
    EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Tevorlyn"));
  };
  Outcome outcome = RunSetup(Concat({ToDestination(),
                                     {Click(PAGE_DESTINATION, IDC_BROWSE), Do([&] {
                                        main_window = State().main_window;
                                        winsim::AnswerNextMessageBox(IDNO);
                                      }),
                                      Click(PAGE_DESTINATION, IDC_NEXT), Do([&] {
                                        EXPECT_TRUE(winsim::Visible(Page(PAGE_DESTINATION)));
                                        EXPECT_EQ(RUN_IDLE, State().run_state);
                                        nothing_written();
                                        winsim::AnswerNextMessageBox(IDYES);
                                      })},
                                     InstallAndClose()}));
  ExpectCleanEnd(outcome);
  std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
  ASSERT_EQ(2u, boxes.size());
  for (const winsim::MessageBoxRecord &box : boxes) {
    EXPECT_EQ(main_window, box.owner);
    EXPECT_EQ(text, box.text);
    EXPECT_EQ(PRODUCT_NAME, box.caption);
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), box.type);
  }
  EXPECT_TRUE(winsim::FileExists("D:\\Apps\\uninstall.exe")) << "Yes installs";
  EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));

  // Without an answer the box answers as Enter would: No. The person gives up.
  NewWorld();
  CreateDirectoryW(L"D:\\Apps", nullptr);
  winsim::SetOwnerAndAccess("D:\\Apps", kUser, kOpenList);
  winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
  outcome = RunSetup(Concat({ToDestination(), {Click(PAGE_DESTINATION, IDC_BROWSE), Click(PAGE_DESTINATION, IDC_NEXT),
                                               Do(nothing_written), Click(PAGE_DESTINATION, IDC_CANCEL)}}));
  ExpectCleanEnd(outcome);
  EXPECT_EQ(1u, winsim::MessageBoxes().size());
  nothing_written();

  // The default destination and an administrators-only folder picked: no question.
  for (bool browse : {false, true}) {
    NewWorld();
    CreateDirectoryW(L"D:\\Apps", nullptr);
    Result r = browse ? InstallInto("D:\\Apps") : Result{};
    if (!browse) {
      Walk walk = InstallAsChosen();
      ExpectCleanEnd(walk.outcome);
      r = {walk.details, walk.status};
    }
    EXPECT_EQ("Installation completed successfully.", r.status) << browse;
    EXPECT_TRUE(winsim::MessageBoxes().empty()) << browse;
  }
}

// Where the files would land in another folder than the path given names (a subst drive, a
// junction above), the question names that folder and the path that leads there.
TEST(InstallDestination, TheQuestionNamesTheRealFolder) {
  struct Case {
    const char *name;
    std::function<void()> make;
    const char *picked, *real;
  } cases[] = {
      {"a subst drive into a folder below one users may change",
       [] {
         CreateDirectoryW(L"C:\\Shared", nullptr);
         winsim::SetOwnerAndAccess("C:\\Shared", kUser, kOpenList);
         CreateDirectoryW(L"C:\\Shared\\Drive", nullptr);
         winsim::SetOwnerAndAccess("C:\\Shared\\Drive", "BA", kFolderList);
         winsim::SubstDrive('S', "C:\\Shared\\Drive");
       },
       "S:\\Apps", "C:\\Shared\\Drive\\Apps"},
      {"a junction above that another user owns",
       [] {
         CreateDirectoryW(L"D:\\Real", nullptr);
         winsim::MakeJunction("D:\\Link", "D:\\Real");
         winsim::SetOwnerAndAccess("D:\\Link", kUser, kOpenList);
       },
       "D:\\Link\\Apps", "D:\\Real\\Apps"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    c.make();
    winsim::ScriptPicker({winsim::PickerKind::Folder, c.picked});
    Outcome outcome = RunSetup(Concat({ToDestination(),
                                       {Click(PAGE_DESTINATION, IDC_BROWSE), Click(PAGE_DESTINATION, IDC_NEXT),
                                        Click(PAGE_DESTINATION, IDC_CANCEL)}}));
    ExpectCleanEnd(outcome);
    std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
    EXPECT_EQ(1u, boxes.size());
    if (boxes.empty()) continue;
    EXPECT_EQ(testing_support::DestinationQuestion(std::string(c.real) + "\n\n(" + c.picked + "\\ leads there.)"),
              boxes[0].text);
    EXPECT_FALSE(winsim::FolderExists(c.real));
  }
}

// A folder that cannot be checked at all (its real path, or its drive's root, cannot be read)
// is refused with OK alone, owned by the wizard: the Destination page stays, nothing written.
TEST(InstallDestination, AFolderThatCannotBeChecked) {
  struct Case {
    const char *name;
    std::function<void()> fail;
  } cases[] = {
      {"its real path", [] { winsim::FailCall("GetFinalPathNameByHandleW", 1, ERROR_ACCESS_DENIED); }},
      {"its drive's root", [] { winsim::FailPath("CreateFileW", "D:\\", ERROR_ACCESS_DENIED); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    CreateDirectoryW(L"D:\\Apps", nullptr);
    winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
    HWND main_window = nullptr;
    Outcome outcome = RunSetup(Concat({ToDestination(),
                                       {Click(PAGE_DESTINATION, IDC_BROWSE), Do([&] {
                                          main_window = State().main_window;
                                          c.fail();
                                        }),
                                        Click(PAGE_DESTINATION, IDC_NEXT), Do([] {
                                          EXPECT_TRUE(winsim::Visible(Page(PAGE_DESTINATION)));
                                          EXPECT_EQ(RUN_IDLE, State().run_state);
                                        }),
                                        Click(PAGE_DESTINATION, IDC_CANCEL)}}));
    ExpectCleanEnd(outcome);
    std::vector<winsim::MessageBoxRecord> boxes = winsim::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(main_window, boxes[0].owner);
    EXPECT_EQ(testing_support::UncheckableDestination("D:\\Apps\\"), boxes[0].text);
    EXPECT_EQ(PRODUCT_NAME, boxes[0].caption);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONERROR), boxes[0].type);
    EXPECT_FALSE(winsim::FileExists("D:\\Apps\\Zirvex.exe"));
    EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Tevorlyn"));
  }
}

// A program file is never written through a name that leads to another file, whatever the
// folder's verdict: a second hard link, a symbolic link, or a file of another owner at a
// program's name is replaced by a file of the installation's own, and the file it led to keeps
// its bytes. A replacement that fails leaves the old file as it was, and only that write fails.
TEST(InstallDestination, NamesThatLeadElsewhereAreReplacedNotWrittenThrough) {
  const std::string kDefault = "C:\\Program Files\\Tevorlyn\\";
  struct Case {
    const char *name;
    std::string folder;  // empty: the default folder under Program Files
    std::function<void(const std::string &at, const std::string &kept)> plant;
    const char *fail_call;  // a call that fails on the fourth program's write, or null
    const char *kept;       // the file that must keep its bytes (Kept\system.dat on the folder's drive)
  } cases[] = {
      {"a hard link, in a folder the person accepted", "D:\\Apps\\",
       [](const std::string &at, const std::string &kept) { ASSERT_TRUE(CreateHardLinkW(W(at).data(), W(kept).data(), nullptr)); },
       nullptr, nullptr},
      {"a symbolic link, in a folder the person accepted", "D:\\Apps\\",
       [](const std::string &at, const std::string &kept) { winsim::MakeSymbolicLink(at, kept); }, nullptr, nullptr},
      {"a hard link, under Program Files", "",
       [](const std::string &at, const std::string &kept) { ASSERT_TRUE(CreateHardLinkW(W(at).data(), W(kept).data(), nullptr)); },
       nullptr, nullptr},
      {"a symbolic link, under Program Files", "",
       [](const std::string &at, const std::string &kept) { winsim::MakeSymbolicLink(at, kept); }, nullptr, nullptr},
      {"another user's file, under Program Files", "",
       [](const std::string &at, const std::string &) {
         winsim::WriteWholeFile(at, Bytes("the old program"));
         winsim::SetOwnerAndAccess(at, kUser, "D:(A;;0x1301bf;;;AU)");
       },
       nullptr, nullptr},
      {"a replacement that fails", "D:\\Apps\\",
       [](const std::string &at, const std::string &) { winsim::WriteWholeFile(at, Bytes("the old program")); },
       "SetFileInformationByHandle", "D:\\Apps\\Tumbly.exe"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    std::string folder = c.folder.empty() ? kDefault : c.folder;
    std::string kept_file = folder.substr(0, 3) + "Kept\\system.dat";
    CreateDirectoryW(W(folder.substr(0, 3) + "Kept").data(), nullptr);
    winsim::WriteWholeFile(kept_file, Bytes("the old program"));
    if (c.folder.empty()) {
      CreateDirectoryW(W(kDefault).data(), nullptr);
    } else {
      CreateDirectoryW(W(folder).data(), nullptr);
      winsim::SetOwnerAndAccess(folder.substr(0, folder.size() - 1), kUser, kOpenList);
      winsim::AnswerNextMessageBox(IDYES);
    }
    c.plant(folder + "Tumbly.exe", kept_file);
    // Tumbly.exe is the fourth program written; each is put in its place once.
    if (c.fail_call) winsim::FailCall(c.fail_call, 4, ERROR_ACCESS_DENIED);
    Result r = c.folder.empty() ? [] {
      Walk walk = InstallAsChosen(Choices());
      ExpectCleanEnd(walk.outcome);
      return Result{walk.details, walk.status};
    }() : InstallInto(folder.substr(0, folder.size() - 1));
    std::vector<uint8_t> kept;
    std::string kept_path = c.kept ? c.kept : kept_file;
    ASSERT_TRUE(winsim::ReadWholeFile(kept_path, &kept));
    EXPECT_TRUE(kept == Bytes("the old program")) << kept_path;
    EXPECT_FALSE(winsim::FileExists(folder + "Tumbly.exe~0"));
    if (c.fail_call) {
      EXPECT_EQ("Installation failed.", r.status);
      auto at = std::find(r.details.begin(), r.details.end(), folder + "Tumbly.exe");
      ASSERT_NE(r.details.end(), at);
      ASSERT_NE(r.details.end(), at + 1);
      EXPECT_EQ(kFailed, *(at + 1));
      EXPECT_TRUE(winsim::FileExists(folder + "MicroChime.exe")) << "the writes after it go on";
      continue;
    }
    EXPECT_EQ("Installation completed successfully.", r.status);
    std::string path = folder + "Tumbly.exe";
    std::vector<uint8_t> written;
    ASSERT_TRUE(winsim::ReadWholeFile(path, &written));
    EXPECT_FALSE(written == Bytes("the old program"));
    EXPECT_EQ(0u, GetFileAttributesW(W(path).data()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(c.folder.empty() ? "" : "BA", winsim::OwnerOf(path)) << "the installer's own file";
    // Under Program Files the file takes what the folder passes on; elsewhere it is protected.
    EXPECT_EQ(c.folder.empty() ? "" : kFileList, winsim::FolderAccessList(path));
    EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
  }
}

// What was judged is what is written to: a destination swapped for another folder, or made by
// someone else, after Install was pressed and before the first write gets nothing; a junction
// above an accepted destination re-pointed between two steps sends nothing elsewhere.
TEST(InstallDestination, WhatWasJudgedIsWhatIsWrittenTo) {
  struct Case {
    const char *name;
    std::string destination;
    std::function<void()> after_install;  // between Install and the first write
  } swaps[] = {
      {"another folder in its place", "D:\\Apps\\",
       [] {
         ASSERT_TRUE(MoveFileExW(L"D:\\Apps", L"D:\\Aside", 0));
         ASSERT_TRUE(CreateDirectoryW(L"D:\\Apps", nullptr));
       }},
      {"made by someone else", "D:\\Apps\\New\\",
       [] { ASSERT_TRUE(CreateDirectoryW(L"D:\\Apps\\New", nullptr)); }},
  };
  for (const Case &c : swaps) {
    SCOPED_TRACE(c.name);
    NewWorld();
    CreateDirectoryW(L"D:\\Apps", nullptr);
    winsim::ScriptPicker({winsim::PickerKind::Folder, c.destination.substr(0, c.destination.size() - 1)});
    std::vector<std::string> details = DetailsWith(c.after_install);
    EXPECT_TRUE(winsim::MessageBoxes().empty());
    EXPECT_EQ(AllFailed(c.destination), details);
    EXPECT_FALSE(winsim::FileExists(c.destination + "Zirvex.exe"));
    EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
  }

  // D:\Link is a junction of the person's to D:\One, re-pointed to D:\Two after the first write.
  NewWorld();
  for (LPCWSTR folder : {L"D:\\One", L"D:\\One\\Apps", L"D:\\Two", L"D:\\Two\\Apps"})
    CreateDirectoryW(folder, nullptr);
  winsim::MakeJunction("D:\\Link", "D:\\One");
  winsim::SetOwnerAndAccess("D:\\Link", kUser, kOpenList);
  winsim::AnswerNextMessageBox(IDYES);
  bool repointed = false;
  Result r = InstallInto("D:\\Link\\Apps", [&] {
    if (repointed || !winsim::FileExists("D:\\One\\Apps\\Zirvex.exe")) return;
    ASSERT_TRUE(RemoveDirectoryW(L"D:\\Link"));
    winsim::MakeJunction("D:\\Link", "D:\\Two");
    repointed = true;
  });
  ASSERT_TRUE(repointed);
  EXPECT_EQ(1u, winsim::MessageBoxes().size());
  EXPECT_EQ("Installation completed successfully.", r.status);
  for (const char *program : kPrograms) {
    EXPECT_TRUE(winsim::FileExists(std::string("D:\\One\\Apps\\") + program)) << program;
    EXPECT_FALSE(winsim::FileExists(std::string("D:\\Two\\Apps\\") + program)) << program;
  }
}

// The folders the installer makes are made one by one under a parent already checked, each
// looked at as itself as it is made: a junction put in place of the first missing folder after
// Install was pressed leads nothing anywhere, and a folder made by a step that could not hold it
// is not taken for the installer's own by the next step.
TEST(InstallDestination, FoldersAreCheckedAsTheyAreMade) {
  struct Case {
    const char *name;
    std::function<void()> after_install;  // between Install and the first write
  } cases[] = {
      {"a junction in place of the first missing folder",
       [] {
         ASSERT_TRUE(CreateDirectoryW(L"D:\\Target", nullptr));
         winsim::SetOwnerAndAccess("D:\\Target", kUser, kOpenList);
         winsim::MakeJunction("D:\\Apps", "D:\\Target");
         winsim::SetOwnerAndAccess("D:\\Apps", kUser, "");
       }},
      {"a folder made by a step that could not hold it",
       [] {
         // The first step makes the destination, then cannot read where it lies.
         winsim::FailCall("GetFinalPathNameByHandleW", 1, ERROR_ACCESS_DENIED);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps\\New"});
    std::vector<std::string> details = DetailsWith(c.after_install);
    EXPECT_TRUE(winsim::MessageBoxes().empty()) << "judged administrators-only";
    EXPECT_EQ(AllFailed("D:\\Apps\\New\\"), details);
    EXPECT_FALSE(winsim::FolderExists("D:\\Target\\New")) << "made where the junction leads";
    EXPECT_FALSE(winsim::FileExists("D:\\Apps\\New\\PanelTwine.exe"));
    EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
  }
}

// A destination that is a junction or a symbolic link is refused: every write fails and
// nothing reaches the folder it points at. A volume mount point and a reparse point that
// redirects nothing are folders of their own and are installed into.
TEST(InstallDestination, AReparsePointAtTheDestination) {
  struct Case {
    const char *name;
    std::function<void()> make;
    bool installs;
  } cases[] = {
      {"junction", [] { winsim::MakeJunction("D:\\Apps", "C:\\Target"); }, false},
      {"symbolic link", [] { winsim::MakeSymbolicLink("D:\\Apps", "C:\\Target"); }, false},
      {"volume mount point", [] { winsim::MakeMountPoint("D:\\Apps", 'E'); }, true},
      {"junction named like a mount point",
       [] {
         CreateDirectoryW(L"E:\\Secret", nullptr);
         winsim::MakeFakeMountPoint("D:\\Apps", 'E', "Secret");
       },
       false},
      // As long as a volume's root name, but no volume's GUID in it.
      {"junction named with a root's length, not hex",
       [] {
         CreateDirectoryW(L"E:\\Secret", nullptr);
         winsim::MakeJunctionNamed("D:\\Apps", "E:\\Secret", "\\??\\Volume{zzzzzzzz-0000-0000-0000-000000000000}\\");
       },
       false},
      {"junction named with a root's length, a dash astray",
       [] {
         CreateDirectoryW(L"E:\\Secret", nullptr);
         winsim::MakeJunctionNamed("D:\\Apps", "E:\\Secret", "\\??\\Volume{5e0c1a007-a51-4e0d-9b1c-000000000065}\\");
       },
       false},
      {"cloud files folder", [] { winsim::MakeCloudFolder("D:\\Apps"); }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    winsim::AddDrive('E', 1ull << 30);
    CreateDirectoryW(L"C:\\Target", nullptr);
    c.make();
    Result r = InstallInto("D:\\Apps");
    if (c.installs) {
      EXPECT_EQ("Installation completed successfully.", r.status);
      EXPECT_TRUE(winsim::FileExists("D:\\Apps\\uninstall.exe"));
      EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
      continue;
    }
    EXPECT_EQ("Installation failed.", r.status);
    EXPECT_EQ(AllFailed("D:\\Apps\\"), r.details);
    for (const char *program : kPrograms)
      EXPECT_FALSE(winsim::FileExists(std::string("C:\\Target\\") + program)) << program;
    EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
  }
}

// Once the first file is written the destination is held: it can be neither renamed aside nor
// replaced by a junction until the last step has run; then it is let go.
TEST(InstallDestination, TheDestinationIsHeldWhileTheStepsRun) {
  NewWorld();
  CreateDirectoryW(L"C:\\Target", nullptr);
  CreateDirectoryW(L"D:\\Apps", nullptr);
  std::vector<DWORD> move_errors;
  Result r = InstallInto("D:\\Apps", [&] {
    if (!winsim::FileExists("D:\\Apps\\Zirvex.exe") || !move_errors.empty()) return;
    SetLastError(0);
    if (MoveFileExW(L"D:\\Apps", L"D:\\Aside", 0)) {
      move_errors.push_back(0);
      winsim::MakeJunction("D:\\Apps", "C:\\Target");
    } else {
      move_errors.push_back(GetLastError());
    }
  });
  EXPECT_EQ((std::vector<DWORD>{ERROR_SHARING_VIOLATION}), move_errors);
  EXPECT_EQ("Installation completed successfully.", r.status);
  EXPECT_FALSE(winsim::FileExists("C:\\Target\\uninstall.exe"));
  EXPECT_TRUE(MoveFileExW(L"D:\\Apps", L"D:\\Aside", 0)) << "let go after the last step";
}

// An uninstall.exe already in the picked folder is replaced only when its version resource
// names this product; another program's, or a file with no version resource, stays as it is,
// and the installation goes on as after any failed uninstaller write: no uninstall entry.
TEST(InstallDestination, AnotherProgramsUninstallerStays) {
  std::vector<uint8_t> other = testing_support::LoadFile(TEVORLYN_OTHER_UNINSTALLER);
  std::vector<uint8_t> image = testing_support::LoadFile(TEVORLYN_FIXTURE_IMAGE);
  // The uninstaller ends the fixture's image; its first 4 KiB hold its headers and its version
  // resource, as an older uninstaller of ours would.
  const size_t kUninstallerSize = 79872;
  std::vector<uint8_t> ours_older(image.end() - kUninstallerSize, image.end() - kUninstallerSize + 4096);
  std::vector<uint8_t> not_a_program = Bytes("MZ and nothing more");
  std::vector<uint8_t> unversioned = testing_support::LoadFile(TEVORLYN_UNVERSIONED_PROGRAM);
  struct Case {
    const char *name;
    const std::vector<uint8_t> &before;
    bool replaced;
  } cases[] = {
      {"another product's", other, false},
      {"not a program", not_a_program, false},
      {"a program with no version resource", unversioned, false},
      {"an older one of ours", ours_older, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    const std::vector<uint8_t> &before = c.before;
    winsim::WriteWholeFile("D:\\Apps\\uninstall.exe", before);
    winsim::WriteWholeFile("D:\\Apps\\notes.txt", Bytes("the other program's"));
    Result r = InstallInto("D:\\Apps");
    std::vector<uint8_t> after;
    ASSERT_TRUE(winsim::ReadWholeFile("D:\\Apps\\uninstall.exe", &after));
    ASSERT_LE(2u, r.details.size());
    EXPECT_EQ("D:\\Apps\\uninstall.exe", r.details[r.details.size() - (c.replaced ? 1 : 2)]);
    if (c.replaced) {
      EXPECT_EQ("Installation completed successfully.", r.status);
      EXPECT_EQ(kUninstallerSize, after.size());
      EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
    } else {
      EXPECT_EQ(kFailed, r.details.back());
      EXPECT_EQ("Installation failed.", r.status);
      EXPECT_TRUE(after == before) << "left as it was";
      EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
      EXPECT_TRUE(winsim::FileExists("D:\\Apps\\Frostbin.exe")) << "the programs are still installed";
    }
  }
}

}  // namespace

namespace {

// A call of the checks before a write that fails makes that write fail; the next step checks
// again and the rest is installed.
TEST(InstallDestination, AFailedCheckFailsOnlyThatWrite) {
  auto accepted_folder = [] {
    CreateDirectoryW(L"D:\\Apps", nullptr);
    winsim::SetOwnerAndAccess("D:\\Apps", kUser, kOpenList);
    winsim::AnswerNextMessageBox(IDYES);
  };
  struct Case {
    const char *name;
    std::function<void()> prepare;
    const char *op;
    size_t call;
  } cases[] = {
      {"putting a file in its place", accepted_folder, "SetFileInformationByHandle", 1},
      // Judging reads the lists of D:\ and D:\Apps when Install is pressed; holding reads them again.
      {"reading a folder's list when it is held", [] { CreateDirectoryW(L"D:\\Apps", nullptr); },
       "GetKernelObjectSecurity", 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    winsim::AddDrive('E', 1ull << 30);
    c.prepare();
    winsim::FailCall(c.op, c.call, ERROR_ACCESS_DENIED);
    Result r = InstallInto("D:\\Apps");
    ASSERT_LE(3u, r.details.size());
    EXPECT_EQ("D:\\Apps\\Zirvex.exe", r.details[0]);
    EXPECT_EQ(kFailed, r.details[1]);
    EXPECT_EQ("D:\\Apps\\PanelTwine.exe", r.details[2]) << "no link for the failed program";
    EXPECT_EQ("Installation failed.", r.status);
    EXPECT_TRUE(winsim::FileExists("D:\\Apps\\uninstall.exe"));
  }
}

}  // namespace
