// The wizard's pages through the real WinMain: texts, buttons and keys, Cancel and Escape on
// every page, closing refused while installing, Show Details, the licence, DPI changes.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "scenario/setup_scenario.h"

namespace {

using namespace scenario;

// A WaitFor condition that needs both the recorded page and that page's window to be visible, so a
// later step does not act between the state change and the page being shown.
std::function<bool()> OnPage(DWORD page) {
  return [page] { return State().current_page == page && winsim::Visible(Page(page)); };
}

// The first step checks the fixed texts of all pages. After reaching Destination it checks the
// space labels: required_bytes 2196480 is about 2.1 MiB, yet the label reads 3 MB.
TEST(Wizard, PagesCarryTheirTextsAndBoxes) {
  testing_support::NewTestFolder();
  Outcome outcome = RunSetup(Concat({
      {Do([] {
         EXPECT_EQ("Tevorlyn App Pack (32-bit)", winsim::Text(State().main_window));
         EXPECT_EQ("I &Agree", ItemText(PAGE_LICENSE, IDC_NEXT));
         EXPECT_EQ("Cancel", ItemText(PAGE_LICENSE, IDC_CANCEL));
         EXPECT_EQ(0u, ItemText(PAGE_LICENSE, IDC_LICENSE_HEADER).find("Please review the license agreement"));
         EXPECT_EQ("&Next >", ItemText(PAGE_COMPONENTS, IDC_NEXT));
         EXPECT_EQ("< &Back", ItemText(PAGE_COMPONENTS, IDC_BACK));
         const char *names[] = {"Zirvex", "PanelTwine", "CloakBeacon", "Tumbly",
                                "MicroChime", "QuietQuill", "LockQZV", "Frostbin"};
         // All eight components start checked, while the spare slot is hidden, disabled and blank.
         for (int k = 0; k < 8; ++k) {
           EXPECT_EQ(names[k], ItemText(PAGE_COMPONENTS, IDC_COMPONENT_FIRST + k));
           EXPECT_EQ(BST_CHECKED, winsim::Checked(Item(PAGE_COMPONENTS, IDC_COMPONENT_FIRST + k)));
         }
         HWND spare = Item(PAGE_COMPONENTS, IDC_COMPONENT_SPARE);
         EXPECT_FALSE(winsim::Visible(spare));
         EXPECT_FALSE(winsim::Enabled(spare));
         EXPECT_EQ("", winsim::Text(spare));
         EXPECT_EQ("Start Menu Shortcuts", ItemText(PAGE_COMPONENTS, IDC_SHORTCUTS));
         EXPECT_EQ(BST_CHECKED, winsim::Checked(Item(PAGE_COMPONENTS, IDC_SHORTCUTS)));
         EXPECT_EQ("&Install", ItemText(PAGE_DESTINATION, IDC_NEXT));
         EXPECT_EQ("B&rowse...", ItemText(PAGE_DESTINATION, IDC_BROWSE));
         EXPECT_EQ("Destination Folder", ItemText(PAGE_DESTINATION, IDC_DESTINATION_GROUP));
         EXPECT_EQ("&Close", ItemText(PAGE_PROGRESS, IDC_NEXT));
         EXPECT_EQ("Show &Details", ItemText(PAGE_PROGRESS, IDC_SHOW_DETAILS));
       })},
      ToDestination(),
      {Do([] {
         EXPECT_EQ("Space required:  3 MB", ItemText(PAGE_DESTINATION, IDC_SPACE_REQUIRED));
         EXPECT_EQ("Space available: 102400 MB", ItemText(PAGE_DESTINATION, IDC_SPACE_AVAILABLE));
         EXPECT_TRUE(winsim::Enabled(Item(PAGE_DESTINATION, IDC_NEXT)));
         EXPECT_EQ(2196480u, State().required_bytes);
       }),
       Click(PAGE_DESTINATION, IDC_CANCEL)},
  }));
  ExpectCleanEnd(outcome);
}

TEST(Wizard, ButtonsAndKeysMoveBetweenPages) {
  testing_support::NewTestFolder();
  // Enter presses the current page's default button, focus lands on Next after moving to
  // Components, and Tab on Destination moves focus off Next.
  Outcome outcome = RunSetup({
      Key(VK_RETURN), WaitFor(OnPage(PAGE_COMPONENTS)),                  // Enter: I Agree
      Do([] { EXPECT_EQ(Item(PAGE_COMPONENTS, IDC_NEXT), winsim::Focus()); }),
      Click(PAGE_COMPONENTS, IDC_BACK), WaitFor(OnPage(PAGE_LICENSE)),
      Click(PAGE_LICENSE, IDC_NEXT), WaitFor(OnPage(PAGE_COMPONENTS)),
      Key(VK_RETURN), WaitFor(OnPage(PAGE_DESTINATION)),
      Key(VK_TAB), Do([] { EXPECT_NE(Item(PAGE_DESTINATION, IDC_NEXT), winsim::Focus()); }),
      Click(PAGE_DESTINATION, IDC_BACK), WaitFor(OnPage(PAGE_COMPONENTS)),
      Click(PAGE_COMPONENTS, IDC_CANCEL),
  });
  ExpectCleanEnd(outcome);
}

TEST(Wizard, CancelAndEscapeCloseEveryPageBeforeInstalling) {
  struct Case {
    DWORD page;
    bool escape;
  } cases[] = {{PAGE_LICENSE, false}, {PAGE_LICENSE, true},       {PAGE_COMPONENTS, false},
               {PAGE_COMPONENTS, true}, {PAGE_DESTINATION, false}, {PAGE_DESTINATION, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << (c.escape ? " Escape" : " Cancel"));
    testing_support::NewTestFolder();
    std::vector<Step> steps = {Click(PAGE_LICENSE, IDC_NEXT), Click(PAGE_COMPONENTS, IDC_NEXT)};
    // Keeps only the first c.page clicks, which reaches the right page only while the pages are
    // numbered 0, 1 and 2 in wizard order.
    steps.resize(c.page);
    steps.push_back(WaitFor(OnPage(c.page)));
    steps.push_back(c.escape ? Key(VK_ESCAPE) : Click(c.page, IDC_CANCEL));
    Outcome outcome = RunSetup(steps);
    ExpectCleanEnd(outcome);
    // Closing before installing must not ask for confirmation.
    EXPECT_TRUE(winsim::MessageBoxes().empty()) << "closes without a question";
    EXPECT_FALSE(winsim::FileExists("C:\\Program Files\\Tevorlyn\\Zirvex.exe"));
  }
}

TEST(Wizard, ClosingIsRefusedWhileInstallingAndAcceptedAfter) {
  testing_support::NewTestFolder();
  bool closed_early = false;
  // Escape, Close and Enter during installing must all be ignored, and so must a posted WM_CLOSE.
  // closed_early records whether the window had gone or the run had left RUN_INSTALLING at the
  // next step.
  Outcome outcome = RunSetup(Concat({
      ToDestination(),
      {Click(PAGE_DESTINATION, IDC_NEXT), Key(VK_ESCAPE), Click(PAGE_PROGRESS, IDC_NEXT), Key(VK_RETURN),
       Do([&] {
         PostMessageW(State().main_window, WM_CLOSE, 0, 0);  // the system menu's close
       }),
       Do([&] { closed_early = !IsWindow(State().main_window) || State().run_state != RUN_INSTALLING; }),
       WaitFor([] { return State().run_state == RUN_FINISHED; }),
       Do([] { EXPECT_EQ("Installation completed successfully.", ItemText(PAGE_PROGRESS, IDC_STATUS)); }),
       Key(VK_RETURN)},  // Close, now accepted
  }));
  ExpectCleanEnd(outcome);
  EXPECT_FALSE(closed_early);
}

TEST(Wizard, ShowDetailsRevealsTheGreenList) {
  testing_support::NewTestFolder();
  // The expected horizontal extent of 683 is half of the 1366-pixel screen width set here.
  winsim::SetScreen(1366, 768);
  Outcome outcome = RunSetup(Concat({
      ToDestination(),
      {Click(PAGE_DESTINATION, IDC_NEXT), Click(PAGE_PROGRESS, IDC_SHOW_DETAILS), Do([] {
         HWND list = State().details_list;
         EXPECT_FALSE(winsim::Visible(Item(PAGE_PROGRESS, IDC_SHOW_DETAILS)));
         EXPECT_TRUE(winsim::Visible(list));
         EXPECT_EQ(list, winsim::Focus());
         EXPECT_EQ(683, winsim::ListBoxHorizontalExtent(list));
         winsim::ControlColors colours = winsim::QueryListBoxColors(list);
         EXPECT_EQ(RGB(2, 38, 9), colours.background);
         EXPECT_EQ(RGB(2, 38, 9), colours.brush);
         EXPECT_EQ(RGB(6, 176, 37), colours.text);
         // Returning the DC_BRUSH stock object is how the details list gets its green background.
         EXPECT_EQ((LRESULT)GetStockObject(DC_BRUSH), (LRESULT)colours.result);
         // Any other list box keeps the default colours.
         EXPECT_EQ(0, (LRESULT)winsim::QueryListBoxColors(Item(PAGE_PROGRESS, IDC_SHOW_DETAILS)).result);
       }),
       WaitFor([] { return State().run_state == RUN_FINISHED; }), Click(PAGE_PROGRESS, IDC_NEXT)},
  }));
  ExpectCleanEnd(outcome);
}

// An arm-step message with a number outside 0..8, posted on its own while the Destination page
// is shown (so a step would have something to install), runs no step: nothing is written, the
// status, details and bar stay untouched, the wizard stays idle and Cancel still closes it. A
// run of a step past the tables would show under the sanitizers.
TEST(Wizard, StrayArmStepNumbersAreIgnored) {
  // 9 and 10 lie just past the valid steps, and the other two sit at the top of 32 bits. With a
  // 64-bit WPARAM, 1 << 32 is added because cutting it to 32 bits would turn it into step 0.
  std::vector<WPARAM> strays = {9, 10, 0xFFFFFFFE, 0xFFFFFFFF};
  if (sizeof(WPARAM) > 4) strays.push_back((WPARAM)((uint64_t)1 << 32));  // step 0 if cut to 32 bits
  for (WPARAM stray : strays) {
    SCOPED_TRACE(testing::Message() << "WM_APP " << std::hex << (uint64_t)stray);
    testing_support::NewTestFolder();
    uint64_t posted_at = 0;
    // Start values the wizard would not report, so a value that was never read fails its check.
    DWORD run_state = RUN_CLOSING, page = PAGE_COUNT;
    int progress = -1;
    std::string status = "(unread)";
    size_t details = 99;
    Outcome outcome = RunSetup(Concat({
        ToDestination(),
        {Do([&] {
           posted_at = winsim::VirtualTimeMs();
           PostMessageW(State().main_window, WM_APP, stray, 0);
         }),
         WaitFor([&] { return winsim::VirtualTimeMs() > posted_at + 1000; }),  // eight ticks
         Do([&] {
           // Read inside the run, while the window and its controls still exist.
           run_state = State().run_state;
           page = State().current_page;
           progress = winsim::ProgressPos(Item(PAGE_PROGRESS, IDC_PROGRESS_BAR));
           status = ItemText(PAGE_PROGRESS, IDC_STATUS);
           details = winsim::ListBoxLines(State().details_list).size();
         }),
         Click(PAGE_DESTINATION, IDC_CANCEL)},
    }));
    ExpectCleanEnd(outcome);
    EXPECT_EQ(RUN_IDLE, run_state);
    EXPECT_EQ(PAGE_DESTINATION, page);
    EXPECT_EQ(0, progress);
    EXPECT_EQ("", status);
    EXPECT_EQ(0u, details);
    EXPECT_FALSE(winsim::FolderExists("C:\\Program Files\\Tevorlyn"));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Tevorlyn"));
    EXPECT_FALSE(winsim::RegistryKeyExists("HKLM\\Software\\Classes\\.qtxt"));
  }
}

}  // namespace
