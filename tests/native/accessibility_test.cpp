// The wizard used with the keyboard alone, with a screen reader and under high contrast,
// through the real WinMain and the real templates: on every page Tab and Shift+Tab reach every
// control a person uses, in the page's reading order, never resting on a hidden or disabled
// one, and button 1 stays the default; every reachable control has the right name by the
// Active Accessibility rule (annotated names included); the details list takes the theme's
// colours only under high contrast.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/test_support.h"
#include "scenario/setup_scenario.h"

namespace {

using namespace scenario;

// What a person uses: buttons other than group boxes, edits and list boxes.
bool Usable(HWND control) {
  std::string cls = winsim::ClassName(control);
  if (cls == "Button") return (winsim::Style(control) & BS_TYPEMASK) != BS_GROUPBOX;
  return cls == "Edit" || cls == "ListBox";
}

std::string Ids(const std::vector<HWND> &controls) {
  std::ostringstream s;
  for (HWND c : controls) s << (c == controls.front() ? "" : " ") << GetDlgCtrlID(c);
  return s.str();
}

// Reading order: a control wholly above another comes first; side by side, the left one.
bool ReadsBefore(HWND a, HWND b) {
  RECT ra = winsim::WindowRect(a), rb = winsim::WindowRect(b);
  if (ra.bottom <= rb.top) return true;
  if (rb.bottom <= ra.top) return false;
  return ra.left < rb.left;
}

// The visible, enabled, usable controls of the page, in reading order.
std::vector<HWND> ReadingOrder(HWND page) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (winsim::Visible(c) && winsim::Enabled(c) && Usable(c)) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), ReadsBefore);
  return out;
}

struct Walk {
  std::vector<HWND> forward, back;
  std::vector<std::string> problems;
};

// Presses Tab as many times as the page has usable controls, then Shift+Tab as often, noting
// where the focus lands after each key and anything wrong with that spot.
std::vector<Step> TabWalk(DWORD page, size_t keys, Walk *walk) {
  std::vector<Step> steps;
  for (int back = 0; back < 2; ++back) {
    steps.push_back(Do([back] { winsim::HoldKey(VK_SHIFT, back != 0); }));
    for (size_t i = 0; i < keys; ++i) {
      steps.push_back(Key(VK_TAB));
      steps.push_back(Do([page, back, walk] {
        HWND focus = winsim::Focus();
        (back ? walk->back : walk->forward).push_back(focus);
        if (!focus || GetParent(focus) != Page(page))
          walk->problems.push_back("the focus left the page");
        else if (!winsim::Visible(focus) || !winsim::Enabled(focus))
          walk->problems.push_back("the focus rests on hidden or disabled " + std::to_string(GetDlgCtrlID(focus)));
        if (LOWORD(SendMessageW(Page(page), DM_GETDEFID, 0, 0)) != IDC_NEXT)
          walk->problems.push_back("the default button is not button 1");
      }));
    }
  }
  steps.push_back(Do([] { winsim::HoldKey(VK_SHIFT, false); }));
  return steps;
}

// The forward walk, read from its first control in reading order, must be the reading order;
// the backward walk the same in reverse.
void ExpectWalk(const Walk &walk, DWORD page, const std::string &want) {
  SCOPED_TRACE(testing::Message() << "page " << page);
  for (const std::string &p : walk.problems) ADD_FAILURE() << p;
  std::vector<HWND> reading = ReadingOrder(Page(page));
  ASSERT_FALSE(reading.empty());
  EXPECT_EQ(want, Ids(reading)) << "the page's usable controls in reading order";
  std::vector<HWND> forward = walk.forward;
  auto start = std::find(forward.begin(), forward.end(), reading.front());
  ASSERT_TRUE(start != forward.end()) << "Tab never reaches " << GetDlgCtrlID(reading.front());
  std::rotate(forward.begin(), start, forward.end());
  EXPECT_EQ(want, Ids(forward)) << "Tab";
  std::vector<HWND> back(walk.back.rbegin(), walk.back.rend());
  start = std::find(back.begin(), back.end(), reading.front());
  ASSERT_TRUE(start != back.end()) << "Shift+Tab never reaches " << GetDlgCtrlID(reading.front());
  std::rotate(back.begin(), start, back.end());
  EXPECT_EQ(want, Ids(back)) << "Shift+Tab";
}

std::function<bool()> OnPage(DWORD page) {
  return [page] { return State().current_page == page && winsim::Focus() == Item(page, IDC_NEXT); };
}

TEST(Accessibility, TabReachesEveryControlInReadingOrderOnEveryPage) {
  testing_support::NewTestFolder();
  struct Row {
    DWORD page;
    std::string order;
  } rows[] = {
      {PAGE_LICENSE, "1004 2 1"},
      {PAGE_COMPONENTS, "1006 1007 1008 1009 1010 1011 1012 1013 1015 2 3 1"},
      {PAGE_DESTINATION, "1005 4 2 3 1"},
      {PAGE_PROGRESS, "5 1"},
  };
  Walk walks[4], details;
  std::vector<std::vector<Step>> parts;
  for (const Row &r : rows) {
    size_t keys = std::count(r.order.begin(), r.order.end(), ' ') + 1;
    if (r.page == PAGE_PROGRESS) parts.push_back({WaitFor([] { return State().run_state == RUN_FINISHED; })});
    parts.push_back({WaitFor(OnPage(r.page))});
    parts.push_back(TabWalk(r.page, keys, &walks[r.page]));
    parts.push_back({Do([&r, &walks] { ExpectWalk(walks[r.page], r.page, r.order); })});
    // Back from the Components and Destination pages, then on again, as a person checks a page.
    if (r.page == PAGE_COMPONENTS || r.page == PAGE_DESTINATION)
      parts.push_back({Click(r.page, IDC_BACK), WaitFor(OnPage(r.page - 1)), Key(VK_RETURN), WaitFor(OnPage(r.page))});
    parts.push_back({Key(VK_RETURN)});  // I Agree, Next, Install
  }
  parts.pop_back();
  parts.push_back({Click(PAGE_PROGRESS, IDC_SHOW_DETAILS), WaitFor([] { return winsim::Focus() == State().details_list; })});
  parts.push_back(TabWalk(PAGE_PROGRESS, 2, &details));
  parts.push_back({Do([&details] { ExpectWalk(details, PAGE_PROGRESS, "1019 1"); }), Key(VK_ESCAPE)});
  Outcome outcome = RunSetup(Concat(parts));
  ExpectCleanEnd(outcome);
}

TEST(Accessibility, EveryReachableControlHasItsName) {
  testing_support::NewTestFolder();
  struct Row {
    DWORD page;
    int id;
    const char *name;
  } rows[] = {
      {PAGE_LICENSE, IDC_LICENSE_TEXT, "License Agreement"},
      {PAGE_LICENSE, IDC_NEXT, "I Agree"},
      {PAGE_LICENSE, IDC_CANCEL, "Cancel"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 0, "Zirvex"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 1, "PanelTwine"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 2, "CloakBeacon"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 3, "Tumbly"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 4, "MicroChime"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 5, "QuietQuill"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 6, "LockQZV"},
      {PAGE_COMPONENTS, IDC_COMPONENT_FIRST + 7, "Frostbin"},
      {PAGE_COMPONENTS, IDC_SHORTCUTS, "Start Menu Shortcuts"},
      {PAGE_COMPONENTS, IDC_NEXT, "Next >"},
      {PAGE_COMPONENTS, IDC_BACK, "< Back"},
      {PAGE_COMPONENTS, IDC_CANCEL, "Cancel"},
      {PAGE_DESTINATION, IDC_DESTINATION_EDIT, "Destination Folder"},
      {PAGE_DESTINATION, IDC_BROWSE, "Browse..."},
      {PAGE_DESTINATION, IDC_NEXT, "Install"},
      {PAGE_DESTINATION, IDC_BACK, "< Back"},
      {PAGE_DESTINATION, IDC_CANCEL, "Cancel"},
      {PAGE_PROGRESS, IDC_SHOW_DETAILS, "Show Details"},
      {PAGE_PROGRESS, IDC_DETAILS_LIST, "Details"},
      {PAGE_PROGRESS, IDC_PROGRESS_BAR, "Progress"},
      {PAGE_PROGRESS, IDC_NEXT, "Close"},
  };
  std::vector<std::vector<Step>> parts;
  for (DWORD page = PAGE_LICENSE; page <= PAGE_PROGRESS; ++page) {
    if (page == PAGE_PROGRESS) parts.push_back({WaitFor([] { return State().run_state == RUN_FINISHED; })});
    parts.push_back({WaitFor(OnPage(page)), Do([page, &rows] {
                       for (const Row &r : rows) {
                         if (r.page != page) continue;
                         EXPECT_EQ(r.name, winsim::AccessibleName(Item(r.page, r.id))) << "page " << page << ", " << r.id;
                       }
                     })});
    parts.push_back({Key(VK_RETURN)});
  }
  Outcome outcome = RunSetup(Concat(parts));
  ExpectCleanEnd(outcome);
}

// The rule alone, without the installer's names: the controls it leaves unnamed or names after
// an unrelated text are exactly the four the installer names.
TEST(Accessibility, TheRuleAloneMisnamesFourControls) {
  testing_support::NewTestFolder();
  winsim::FailCall("CoCreateInstance", 1, (DWORD)E_FAIL);  // the first one asks for the annotation service
  Outcome outcome = RunSetup(Concat({
      ToDestination(),
      {Click(PAGE_DESTINATION, IDC_NEXT), WaitFor([] { return State().run_state == RUN_FINISHED; }), Do([] {
         EXPECT_EQ("", winsim::AccessibleName(Item(PAGE_LICENSE, IDC_LICENSE_TEXT)));
         EXPECT_EQ("", winsim::AccessibleName(Item(PAGE_DESTINATION, IDC_DESTINATION_EDIT)));
         EXPECT_EQ("", winsim::AccessibleName(Item(PAGE_PROGRESS, IDC_DETAILS_LIST)));
         EXPECT_EQ("Installation completed successfully.", winsim::AccessibleName(Item(PAGE_PROGRESS, IDC_PROGRESS_BAR)));
         EXPECT_EQ("I Agree", winsim::AccessibleName(Item(PAGE_LICENSE, IDC_NEXT)));
       }),
       Key(VK_RETURN)},
  }));
  ExpectCleanEnd(outcome);
}

TEST(Accessibility, DetailsListTakesTheThemeColoursOnlyUnderHighContrast) {
  struct Row {
    bool high_contrast;
    COLORREF background, text;
  } rows[] = {
      {false, RGB(2, 38, 9), RGB(6, 176, 37)},
      {true, RGB(0, 0, 0), RGB(255, 255, 0)},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.high_contrast ? "high contrast" : "default colours");
    testing_support::NewTestFolder();
    // The theme's colours are set either way: only the switch decides.
    winsim::SetHighContrast(r.high_contrast, RGB(0, 0, 0), RGB(255, 255, 0));
    Outcome outcome = RunSetup(Concat({
        ToDestination(),
        {Click(PAGE_DESTINATION, IDC_NEXT), Click(PAGE_PROGRESS, IDC_SHOW_DETAILS), Do([&r] {
           winsim::ControlColors colours = winsim::QueryListBoxColors(State().details_list);
           EXPECT_EQ(r.background, colours.background);
           EXPECT_EQ(r.background, colours.brush);
           EXPECT_EQ(r.text, colours.text);
           EXPECT_EQ((LRESULT)GetStockObject(DC_BRUSH), (LRESULT)colours.result);
         }),
         WaitFor([] { return State().run_state == RUN_FINISHED; }), Click(PAGE_PROGRESS, IDC_NEXT)},
    }));
    ExpectCleanEnd(outcome);
  }
}

}  // namespace
