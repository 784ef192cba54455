// The uninstaller removes only what is ours: a program whose version resource names this
// product, a Start Menu link that starts a program in the installation folder. Another
// product's program, a file with no version resource or no program at all, and a link that
// leads elsewhere stay, and are not reported; one that cannot be read stays and is reported.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <functional>

#include "native/uninstall_fixture.h"
#include "support/test_support.h"

namespace {

using namespace uninstall_fixture;

const std::string kKeptNote =
    "The uninstaller and the entry in the list of installed programs were kept, so that you can remove the rest "
    "later.";

// A link at `path` that starts `target`, made through the shell's link object.
void WriteLink(const std::string &path, const std::string &target) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  IShellLinkW *link = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link));
  EXPECT_EQ(S_OK, link->SetPath(winsim::Wide(target).data()));
  IPersistFile *file = nullptr;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, (void **)&file));
  EXPECT_EQ(S_OK, file->Save(winsim::Wide(path).data(), TRUE));
  file->Release();
  link->Release();
  CoUninitialize();
}

std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(UninstallOwnership, WhatIsNotOursStays) {
  const std::vector<uint8_t> other = testing_support::LoadFile(TEVORLYN_OTHER_UNINSTALLER);
  const std::vector<uint8_t> unversioned = testing_support::LoadFile(TEVORLYN_UNVERSIONED_PROGRAM);
  const std::string tumbly = kFolder + "Tumbly.exe", zirvex_link = kMenu + "Zirvex.lnk";
  struct Case {
    const char *name;
    std::vector<scenario::Step> on_components;
    std::function<void()> arrange;  // after the installation
    std::string stays;              // a file of that name stays, as arranged
    std::vector<std::string> failed;  // the warning's lines; none: everything of ours went
  } cases[] = {
      {"another product's program under the name of one not chosen",
       {scenario::Untick(IDC_COMPONENT_FIRST + 3)},
       [&] { winsim::WriteWholeFile(tumbly, other); },
       tumbly,
       {}},
      {"another product's program over ours", {}, [&] { winsim::WriteWholeFile(tumbly, other); }, tumbly, {}},
      {"a program with no version resource", {}, [&] { winsim::WriteWholeFile(tumbly, unversioned); }, tumbly, {}},
      {"a file that is no program", {}, [&] { winsim::WriteWholeFile(tumbly, Bytes("MZ, nothing more")); }, tumbly,
       {}},
      {"a program that cannot be read", {},
       [&] { winsim::FailPath("LoadLibraryExW", tumbly, ERROR_SHARING_VIOLATION); }, tumbly, {tumbly}},
      {"a link under our name that starts a program elsewhere", {},
       [&] { WriteLink(zirvex_link, "C:\\Program Files\\Other\\Zirvex.exe"); }, zirvex_link, {}},
      {"a link that leads out of the installation folder", {},
       [&] { WriteLink(zirvex_link, kFolder + "..\\Other\\Zirvex.exe"); }, zirvex_link, {}},
      {"a link under the name of one not chosen", {scenario::Untick(IDC_COMPONENT_FIRST)},
       [&] { WriteLink(zirvex_link, "C:\\Program Files\\Other\\Zirvex.exe"); }, zirvex_link, {}},
      {"a link that cannot be read", {},
       [&] { winsim::FailPath("IPersistFile::Load", zirvex_link, ERROR_ACCESS_DENIED); }, zirvex_link, {zirvex_link}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    Install(c.on_components);
    c.arrange();
    std::vector<uint8_t> before;
    ASSERT_TRUE(winsim::ReadWholeFile(c.stays, &before));
    std::vector<winsim::MessageBoxRecord> boxes = Uninstall({IDYES});
    ASSERT_EQ(2u, boxes.size());
    std::vector<uint8_t> after;
    ASSERT_TRUE(winsim::ReadWholeFile(c.stays, &after)) << "gone: " << c.stays;
    EXPECT_TRUE(after == before) << "changed: " << c.stays;
    if (c.failed.empty()) {
      EXPECT_EQ(kRemoved, boxes[1].text) << "what is not ours is no failure";
      EXPECT_FALSE(winsim::RegistryKeyExists(kUninstallKey));
      // The installation folder goes at the restart only when nothing of another's is left in it.
      std::vector<std::string> pending{kAside};
      if (c.stays.compare(0, kFolder.size(), kFolder) != 0) pending.push_back(kFolder.substr(0, kFolder.size() - 1));
      EXPECT_EQ(pending, PendingPaths());
    } else {
      std::string text = kFailedIntro;
      for (const std::string &line : c.failed) text += "\n" + line;
      EXPECT_EQ(text + "\n\n" + kKeptNote, boxes[1].text);
      EXPECT_TRUE(winsim::RegistryKeyExists(kUninstallKey));
      EXPECT_TRUE(winsim::FileExists(kProgram));
    }
    // Everything else of ours went.
    for (const char *name : kNames) {
      std::string program = kFolder + name + ".exe", link = kMenu + name + ".lnk";
      if (program != c.stays) {
        EXPECT_FALSE(winsim::FileExists(program)) << program;
      }
      if (link != c.stays) {
        EXPECT_FALSE(winsim::FileExists(link)) << link;
      }
    }
  }
}

}  // namespace
