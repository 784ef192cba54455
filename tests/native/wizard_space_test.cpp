// The Destination page: the space texts and the Install rule for the free-space table, the
// required space following the boxes, and the folder picker.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "scenario/setup_scenario.h"

namespace {

using namespace scenario;

// Install is enabled only when the free bytes exceed this: a row with exactly this many free keeps
// it disabled and one byte more enables it. As a required size it reads "3 MB", but as free space
// it reads "2 MB", since 2196480 / 1048576 is about 2.09.
const uint64_t kAllRequired = 2196480;  // eight components and the uninstaller of the fixture

// What the Destination page showed before Enter was pressed on it.
struct SpaceSeen {
  std::string required, available;
  bool install_enabled = false;
};

// The `before` steps run while Components is shown, between the License Next and the Components
// Next. The page is read before Enter, so callers see it as it was offered. The run is then
// brought to an end that ExpectCleanEnd accepts, whether or not Enter started an installation.
SpaceSeen LookAtDestination(std::vector<Step> before = {}) {
  SpaceSeen seen;
  std::vector<Step> steps = {Click(PAGE_LICENSE, IDC_NEXT)};
  steps.insert(steps.end(), before.begin(), before.end());
  steps.push_back(Click(PAGE_COMPONENTS, IDC_NEXT));
  // Captures `seen` by reference; RunSetup runs every step before this function returns, so the
  // reference is still live when the step runs.
  steps.push_back(Do([&] {
    seen.required = ItemText(PAGE_DESTINATION, IDC_SPACE_REQUIRED);
    seen.available = ItemText(PAGE_DESTINATION, IDC_SPACE_AVAILABLE);
    seen.install_enabled = winsim::Enabled(Item(PAGE_DESTINATION, IDC_NEXT));
  }));
  steps.push_back(Key(VK_RETURN));  // Install when enabled; nothing when not
  // When Enter did start the installation, the page check is skipped; otherwise Enter must have
  // left the wizard on Destination.
  steps.push_back(Do([] {
    if (State().run_state == RUN_INSTALLING) return;
    EXPECT_EQ(PAGE_DESTINATION, State().current_page) << "Enter did nothing with Install disabled";
  }));
  // Holds the WM_CLOSE below until an installation started by Enter is no longer in
  // RUN_INSTALLING.
  steps.push_back(WaitFor([] { return State().run_state != RUN_INSTALLING; }));
  steps.push_back(Do([] { PostMessageW(State().main_window, WM_CLOSE, 0, 0); }));
  ExpectCleanEnd(RunSetup(steps));
  return seen;
}

// The free-space text switches units when the megabyte count no longer fits 32 bits. 2^52 - 1
// bytes is 4294967295 MB, but 2^52 bytes would be 2^32 MB, so it shows 4194304 GB. Likewise 2^62
// bytes shows 4194304 TB. When no query answers, the text is "?" and Install stays enabled.
TEST(SpaceInfo, FreeSpaceTable) {
  // Which free-space queries fail: none, the drive root's (the folder, made beforehand, then
  // answers), or both.
  enum Failing { kNone, kRoot, kBoth };
  struct Case {
    const char *name;
    uint64_t free_bytes;
    Failing failing;
    const char *available;
    bool enabled;
  } cases[] = {
      {"nothing free", 0, kNone, "Space available: 0 MB", false},
      {"exactly required", kAllRequired, kNone, "Space available: 2 MB", false},
      {"one byte more", kAllRequired + 1, kNone, "Space available: 2 MB", true},
      {"500 GiB", 500ull << 30, kNone, "Space available: 512000 MB", true},
      {"2^52 - 1", (1ull << 52) - 1, kNone, "Space available: 4294967295 MB", true},
      {"2^52", 1ull << 52, kNone, "Space available: 4194304 GB", true},
      {"2^62", 1ull << 62, kNone, "Space available: 4194304 TB", true},
      {"the root fails, the folder answers", 500ull << 30, kRoot, "Space available: 512000 MB", true},
      {"the root fails, the folder answers too little", kAllRequired, kRoot, "Space available: 2 MB", false},
      {"both queries fail", 0, kBoth, "Space available: ?", true},
  };
  // The default destination; the kBoth row fails its query too, and the kRoot rows create it so
  // its query can answer.
  const std::string folder = "C:\\Program Files\\Tevorlyn\\";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    winsim::SetFreeSpace('C', c.free_bytes);
    // The root's query fails in both the kRoot and kBoth rows; only kBoth also fails the folder's.
    if (c.failing != kNone) winsim::FailPath("GetDiskFreeSpaceExW", "C:\\", ERROR_ACCESS_DENIED);
    if (c.failing == kBoth) winsim::FailPath("GetDiskFreeSpaceExW", folder, ERROR_ACCESS_DENIED);
    if (c.failing == kRoot) CreateDirectoryW(testing_support::W(folder).data(), nullptr);
    SpaceSeen seen = LookAtDestination();
    // All boxes stay ticked here, so the required text is the same in every row, two spaces
    // included.
    EXPECT_EQ("Space required:  3 MB", seen.required);
    EXPECT_EQ(c.available, seen.available);
    EXPECT_EQ(c.enabled, seen.install_enabled);
  }
}

// Ids 1006 to 1013 are the boxes whose sizes add up. The "only Zirvex" row keeps 1006 alone.
// Unticking all eight gives "0 MB" and a disabled Install; unticking 1015 leaves the total
// unchanged.
TEST(SpaceInfo, RequiredFollowsTheBoxes) {
  struct Case {
    const char *name;
    std::vector<int> untick;
    const char *required;
    bool enabled;
  } cases[] = {
      {"only Zirvex", {1007, 1008, 1009, 1010, 1011, 1012, 1013}, "Space required:  1 MB", true},
      {"nothing", {1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013}, "Space required:  0 MB", false},
      {"shortcuts do not count", {1015}, "Space required:  3 MB", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewTestFolder();
    std::vector<Step> untick;
    // LookAtDestination inserts these while Components is shown, before its Next.
    for (int id : c.untick) untick.push_back(Untick(id));
    SpaceSeen seen = LookAtDestination(untick);
    EXPECT_EQ(c.required, seen.required);
    EXPECT_EQ(c.enabled, seen.install_enabled);
  }
}

// Three readings are taken: on Destination with everything ticked; back on Components after
// unticking all but 1006, where the text still says 3 MB; and on Destination again. The last gives
// 154624 + 79872 = 234496 bytes, about 0.22 MB, shown as "1 MB".
TEST(SpaceInfo, RecomputedEachTimeTheDestinationIsShown) {
  testing_support::NewTestFolder();
  std::vector<std::string> seen;
  auto look = Do([&] { seen.push_back(ItemText(PAGE_DESTINATION, IDC_SPACE_REQUIRED)); });
  Outcome outcome = RunSetup({
      Click(PAGE_LICENSE, IDC_NEXT), Click(PAGE_COMPONENTS, IDC_NEXT), look,
      Click(PAGE_DESTINATION, IDC_BACK), Untick(1007), Untick(1008), Untick(1009), Untick(1010), Untick(1011),
      Untick(1012), Untick(1013),
      look,  // back on Components: not recomputed
      Click(PAGE_COMPONENTS, IDC_NEXT), look,
      Do([] { EXPECT_EQ(154624u + 79872u, State().required_bytes); }),
      Click(PAGE_DESTINATION, IDC_CANCEL),
  });
  ExpectCleanEnd(outcome);
  std::vector<std::string> expected = {"Space required:  3 MB", "Space required:  3 MB", "Space required:  1 MB"};
  EXPECT_EQ(expected, seen);
}

// The scripted item is named "Network"; neither kind may touch the edit. browse_path must stay at
// the Program Files folder, and exactly one picker must have been opened.
TEST(Picker, CancelAndNonFolderItemsChangeNothing) {
  for (winsim::PickerKind kind : {winsim::PickerKind::Cancel, winsim::PickerKind::NonFileSystemItem}) {
    testing_support::NewTestFolder();
    winsim::ScriptPicker({kind, "Network"});
    std::string before, after, browse_after;
    Outcome outcome = RunSetup(Concat({ToDestination(),
                                       {Do([&] { before = ItemText(PAGE_DESTINATION, IDC_DESTINATION_EDIT); }),
                                        Click(PAGE_DESTINATION, IDC_BROWSE), Do([&] {
                                          after = ItemText(PAGE_DESTINATION, IDC_DESTINATION_EDIT);
                                          browse_after = testing_support::U8(State().browse_path);
                                        }),
                                        Click(PAGE_DESTINATION, IDC_CANCEL)}}));
    ExpectCleanEnd(outcome);
    EXPECT_EQ("C:\\Program Files\\Tevorlyn\\", before);
    EXPECT_EQ(before, after);
    EXPECT_EQ("C:\\Program Files\\", browse_after);
    ASSERT_EQ(1u, winsim::Pickers().size());
  }
}

// D: has 1000 free bytes, which shows as "0 MB" and keeps Install disabled after either pick. Each
// picked folder reaches the edit with a backslash added. The second picker starts at the first
// pick as picked, without that backslash.
TEST(Picker, PickedFoldersBecomeTheDestination) {
  testing_support::NewTestFolder();
  winsim::AddDrive('D', 1000);  // too small for the pack
  CreateDirectoryW(L"D:\\Apps", nullptr);
  winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\Apps"});
  winsim::ScriptPicker({winsim::PickerKind::Folder, "D:\\"});
  std::vector<std::string> edits, availables;
  HWND destination_page = nullptr;
  // Keeps the page's window so the pickers' owners can be compared with it after the run.
  auto look = Do([&] {
    destination_page = Page(PAGE_DESTINATION);
    edits.push_back(ItemText(PAGE_DESTINATION, IDC_DESTINATION_EDIT));
    availables.push_back(ItemText(PAGE_DESTINATION, IDC_SPACE_AVAILABLE));
  });
  Outcome outcome = RunSetup(Concat({ToDestination(),
                                     {Click(PAGE_DESTINATION, IDC_BROWSE), look, Click(PAGE_DESTINATION, IDC_BROWSE),
                                      look, Do([] {
                                        EXPECT_FALSE(winsim::Enabled(Item(PAGE_DESTINATION, IDC_NEXT)));
                                      }),
                                      Click(PAGE_DESTINATION, IDC_CANCEL)}}));
  ExpectCleanEnd(outcome);
  EXPECT_EQ((std::vector<std::string>{"D:\\Apps\\", "D:\\"}), edits);
  EXPECT_EQ((std::vector<std::string>{"Space available: 0 MB", "Space available: 0 MB"}), availables);
  std::vector<winsim::PickerRecord> pickers = winsim::Pickers();
  ASSERT_EQ(2u, pickers.size());
  EXPECT_EQ("Select a destination folder for Tevorlyn App Pack.", pickers[0].title);
  EXPECT_EQ(destination_page, pickers[0].owner) << "the page the button is on owns the picker";
  EXPECT_EQ(destination_page, pickers[1].owner);
  EXPECT_EQ(0x41u, pickers[0].flags);  // BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE
  EXPECT_TRUE(pickers[0].callback_given);
  EXPECT_FALSE(pickers[0].caption_set);
  EXPECT_FALSE(pickers[0].ok_text_set);
  EXPECT_EQ("C:\\Program Files\\", pickers[0].selection);  // Program Files itself
  EXPECT_TRUE(pickers[0].selection_wparam);
  EXPECT_EQ("D:\\Apps", pickers[1].selection);  // the folder picked last, without the added backslash
}

// A folder is recorded in "AppPath" with its backslash and read back in 472 bytes, terminator
// included: up to 235 characters. A longer one keeps Install disabled (the person cancels);
// the longest accepted one is installed into and preset again by the next run.
TEST(Picker, InstallIsEnabledOnlyForAFolderThatAppPathCanHold) {
  // 235 characters with the added backslash is the most the recorded value can hold. 234 passes
  // (235 with the backslash); 235 and 244 do not.
  const struct {
    size_t characters;  // without the backslash the installer adds
    bool enabled;
  } cases[] = {{234, true}, {235, false}, {244, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.characters);
    testing_support::NewTestFolder();
    // "C:\" is 3 characters, then n - 4 'd's, then "x". For 234 that is 3 + 230 + 1 = 234.
    std::string deep = "C:\\" + std::string(c.characters - 4, 'd') + "x";
    ASSERT_EQ(c.characters, deep.size());
    CreateDirectoryW(testing_support::W(deep).data(), nullptr);
    winsim::ScriptPicker({winsim::PickerKind::Folder, deep});
    Choices choices;
    choices.browse = true;
    // With browse set, the scripted picker supplies `deep`; install_clicked reports whether
    // Install could be pressed.
    Walk walk = InstallAsChosen(choices);
    ExpectCleanEnd(walk.outcome);
    EXPECT_EQ(c.enabled, walk.install_clicked);
    if (!c.enabled) continue;
    EXPECT_EQ("Installation completed successfully.", walk.status);
    std::string preset;
    // A second, fresh run reads the preset folder as soon as its first step runs, then cancels on
    // License.
    ExpectCleanEnd(RunSetup({Do([&] { preset = testing_support::U8(State().install_dir); }),
                             Click(PAGE_LICENSE, IDC_CANCEL)}));
    EXPECT_EQ(deep + "\\", preset);
  }
}

}  // namespace
