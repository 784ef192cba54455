// winsim's built-in controls: button clicks and check boxes, list-box lines, the progress
// bar's range and position, edit formatting rectangles, and window text in both widths.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "winsim/winsim_user_fixture.h"

namespace {

using namespace user_fixture;
using testing_support::W;

// BM_CLICK sends WM_COMMAND with BN_CLICKED to the page only when the button and its page are both
// enabled and visible and the control is not a group box. Auto check boxes then toggle, while
// plain ones only report.
TEST(WinsimButtons, ClickReportsToTheParentOnlyWhenAPersonCouldClick) {
  struct Row {
    const char *name;
    int id;
    void (*prepare)(const Wizard &);
    bool command;
    int check_after;
  } rows[] = {
      {"enabled push button", kNext, nullptr, true, BST_UNCHECKED},
      {"disabled push button", kBack, nullptr, false, BST_UNCHECKED},
      {"hidden push button", kHiddenButton, nullptr, false, BST_UNCHECKED},
      {"auto check box toggles on", kOptionA, nullptr, true, BST_CHECKED},
      {"auto check box toggles off", kOptionA,
       [](const Wizard &w) { CheckDlgButton(w.page, kOptionA, BST_CHECKED); }, true, BST_UNCHECKED},
      {"disabled auto check box", kOptionB, nullptr, false, BST_UNCHECKED},
      {"plain check box reports but does not toggle", kPlainCheck, nullptr, true, BST_UNCHECKED},
      {"group box", kGroup, nullptr, false, BST_UNCHECKED},
      {"button on a disabled page", kNext, [](const Wizard &w) { EnableWindow(w.page, FALSE); }, false,
       BST_UNCHECKED},
      {"button on a hidden page", kNext, [](const Wizard &w) { ShowWindow(w.page, SW_HIDE); }, false,
       BST_UNCHECKED},
  };
  for (const Row &r : rows) {
    // The wizard is rebuilt for each row, so no check state or focus carries over.
    Fresh();
    Wizard w = MakeWizard();
    if (r.prepare) r.prepare(w);
    // Events are cleared after prepare, so messages it caused are not counted as the click's.
    Events().clear();
    HWND button = GetDlgItem(w.page, r.id);
    EXPECT_EQ(0, SendMessageW(button, BM_CLICK, 0, 0)) << r.name;
    std::vector<Event> commands = EventsOf(WM_COMMAND);
    ASSERT_EQ(r.command ? 1u : 0u, commands.size()) << r.name;
    if (r.command) {
      EXPECT_EQ(w.page, commands[0].hwnd) << r.name;
      EXPECT_EQ(MAKEWPARAM(r.id, BN_CLICKED), commands[0].wparam) << r.name;
      // wparam holds the ID in its low word and BN_CLICKED in its high word, and lparam carries
      // the clicked button's handle.
      EXPECT_EQ((LPARAM)button, commands[0].lparam) << r.name;
      EXPECT_EQ(button, GetFocus()) << r.name << ": a click focuses the button";
    }
    // Rows that send no command also leave the check state unchanged.
    EXPECT_EQ((UINT)r.check_after, IsDlgButtonChecked(w.page, r.id)) << r.name;
  }
}

TEST(WinsimButtons, CheckStateIsKeptOnlyByCheckBoxes) {
  Fresh();
  Wizard w = MakeWizard();
  // A plain check box keeps the state CheckDlgButton sets, even though clicks do not toggle it.
  EXPECT_TRUE(CheckDlgButton(w.page, kPlainCheck, BST_CHECKED));
  EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(w.page, kPlainCheck));
  EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(w.page, kPlainCheck, BM_GETCHECK, 0, 0));
  // A push button ignores the request and stays unchecked.
  CheckDlgButton(w.page, kNext, BST_CHECKED);
  EXPECT_EQ((UINT)BST_UNCHECKED, IsDlgButtonChecked(w.page, kNext));
  // An ID with no control makes CheckDlgButton fail.
  EXPECT_FALSE(CheckDlgButton(w.page, 4242, BST_CHECKED));
}

TEST(WinsimListBox, LinesTopIndexAndHorizontalExtent) {
  Fresh();
  Wizard w = MakeWizard();
  HWND list = GetDlgItem(w.page, kList);
  const char *lines[] = {"Created folder C:\\Program Files\\Tevorlyn", "Extracted app1.exe", "Résumé ✓"};
  // LB_ADDSTRING returns the new line's index, 0 to 2, because lines are appended in order.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i, SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)W(lines[i]).data()));
  EXPECT_EQ(3, SendMessageW(list, LB_GETCOUNT, 0, 0));
  // The length is in wide characters: the size of the converted line less one.
  EXPECT_EQ((LRESULT)W(lines[2]).size() - 1, SendMessageW(list, LB_GETTEXTLEN, 2, 0));
  WCHAR buffer[64];
  // LB_GETTEXT returns the number of characters copied, 18 for "Extracted app1.exe".
  EXPECT_EQ(18, SendMessageW(list, LB_GETTEXT, 1, (LPARAM)buffer));
  EXPECT_EQ("Extracted app1.exe", testing_support::U8(buffer));
  // Index 3 is past the last line, so both reads return LB_ERR.
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETTEXT, 3, (LPARAM)buffer));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETTEXTLEN, 3, 0));
  EXPECT_EQ(0, SendMessageW(list, LB_SETTOPINDEX, 2, 0));
  // A top index past the last line fails and leaves the top index at 2.
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_SETTOPINDEX, 3, 0));
  EXPECT_EQ(2, winsim::ListBoxTopIndex(list));
  SendMessageW(list, LB_SETHORIZONTALEXTENT, 640, 0);
  EXPECT_EQ(640, SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
  // ListBoxLines returns the lines as UTF-8, in the order they were added.
  EXPECT_EQ(std::vector<std::string>(lines, lines + 3), winsim::ListBoxLines(list));
}

TEST(WinsimProgress, PositionStaysInsideTheRange) {
  Fresh();
  Wizard w = MakeWizard();
  HWND bar = GetDlgItem(w.page, kProgress);
  struct Row {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT result;
    int pos_after;
  } rows[] = {
      {PBM_GETPOS, 0, 0, 0, 0},
      {PBM_SETPOS, 40, 0, 0, 40},
      {PBM_SETPOS, 150, 0, 40, 100},         // clamped to the default range 0..100
      {PBM_SETRANGE, 0, MAKELPARAM(0, 10), MAKELRESULT(0, 100), 10},
      {PBM_SETPOS, 3, 0, 10, 3},
      {PBM_DELTAPOS, 4, 0, 3, 7},
      {PBM_GETPOS, 0, 0, 7, 7},
      {PBM_SETRANGE32, 20, 30, MAKELRESULT(0, 10), 20},
  };
  // Setting 150 clamps to 100 and returns the old 40. Narrowing to 0..10 returns the old range
  // packed low/high and pulls 100 down to 10. DELTAPOS adds 4 to 3 and returns 3. SETRANGE32 to
  // 20..30 raises 7 to 20.
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const Row &r = rows[i];
    EXPECT_EQ(r.result, SendMessageW(bar, r.message, r.wparam, r.lparam)) << "row " << i;
    EXPECT_EQ(r.pos_after, winsim::ProgressPos(bar)) << "row " << i;
  }
  // A control that is not a progress bar reports -1.
  EXPECT_EQ(-1, winsim::ProgressPos(GetDlgItem(w.page, kNext)));
}

TEST(WinsimEdit, FormattingRectangleStartsAsTheClientArea) {
  Fresh();
  Wizard w = MakeWizard();
  HWND edit = GetDlgItem(w.page, kEditId);
  RECT client, got;
  GetClientRect(edit, &client);
  // Each side of the edit's client area loses 3 pixels, so the width shrinks by 6.
  EXPECT_EQ(350 - 2 * 3, client.right) << "WS_BORDER and WS_EX_CLIENTEDGE";
  SendMessageW(edit, EM_GETRECT, 0, (LPARAM)&got);
  // Until EM_SETRECT is sent, EM_GETRECT returns the client rectangle.
  EXPECT_EQ(0, memcmp(&client, &got, sizeof got));
  RECT inset = {4, 2, client.right - 4, client.bottom - 2};
  SendMessageW(edit, EM_SETRECT, 0, (LPARAM)&inset);
  RECT now = winsim::EditFormattingRect(edit);
  EXPECT_EQ(0, memcmp(&inset, &now, sizeof now));
  SendMessageW(edit, EM_SETRECT, 0, 0);
  now = winsim::EditFormattingRect(edit);
  EXPECT_EQ(0, memcmp(&client, &now, sizeof now)) << "a null rectangle restores the default";
}

// The platform's text rules are checked in tests/common; here, that winsim's control API sees
// the text the program set.
TEST(WinsimText, TheControlApiSeesTheTextSet) {
  Fresh();
  Wizard w = MakeWizard();
  ASSERT_TRUE(SetDlgItemTextW(w.page, kStatus, W("Installing… 3 of 9").data()));
  // Text reads the control's text back as UTF-8, including its non-ASCII characters.
  EXPECT_EQ("Installing… 3 of 9", winsim::Text(GetDlgItem(w.page, kStatus)));
  EXPECT_TRUE(SetWindowTextW(w.frame, W("Tevorlyn Setup").data()));
  // FindWindowByTitle finds the frame by the title just set.
  EXPECT_EQ(w.frame, winsim::FindWindowByTitle("Tevorlyn Setup"));
}

// Eight-bit bytes are decoded as Windows-1252. The last row's 0x81, which has no character in that
// code page, comes out as the code point with the same value.
TEST(WinsimText, EightBitTextIsReadAsWindows1252) {
  struct Row {
    const char *bytes;
    const char *utf8;
  } rows[] = {
      {"plain", "plain"},
      {"\xE9t\xE9", "été"},
      {"\x80 5", "€ 5"},
      {"\x93quoted\x94", "“quoted”"},
      {"\x81\x9F", "\xC2\x81Ÿ"},
  };
  Fresh();
  Wizard w = MakeWizard();
  for (const Row &r : rows) {
    ASSERT_TRUE(SetDlgItemTextA(w.page, kStatus, r.bytes)) << r.utf8;
    EXPECT_EQ(r.utf8, winsim::Text(GetDlgItem(w.page, kStatus))) << r.utf8;
  }
}

TEST(WinsimText, IconsSetOnAWindowAreKeptPerSize) {
  Fresh();
  Wizard w = MakeWizard();
  HICON small_icon = (HICON)(uintptr_t)0x1234, big_icon = (HICON)(uintptr_t)0x5678;
  // WM_SETICON returns the icon of that size it replaces, 0 when none was set.
  EXPECT_EQ(0, SendMessageW(w.frame, WM_SETICON, ICON_SMALL, (LPARAM)small_icon));
  EXPECT_EQ(0, SendMessageW(w.frame, WM_SETICON, ICON_BIG, (LPARAM)big_icon));
  // Setting the small icon again returns the one already set, and the big icon is kept apart.
  EXPECT_EQ((LRESULT)small_icon, SendMessageW(w.frame, WM_SETICON, ICON_SMALL, (LPARAM)small_icon));
  EXPECT_EQ(small_icon, winsim::SmallIcon(w.frame));
  EXPECT_EQ(big_icon, winsim::BigIcon(w.frame));
}

}  // namespace
