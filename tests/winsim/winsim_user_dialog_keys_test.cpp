// winsim's dialog manager: IsDialogMessageW's Enter, Escape, Tab and Shift+Tab, the keys a focused
// button takes, and the defaults behind WM_NEXTDLGCTL, WM_CLOSE and DM_GETDEFID.
#include <gtest/gtest.h>

#include "winsim/winsim_user_fixture.h"

namespace {

using namespace user_fixture;

// Key builds a WM_KEYDOWN aimed at `target` with lParam 1, a repeat count of one, and zero time
// and point.
MSG Key(HWND target, UINT vk) { return MSG{target, WM_KEYDOWN, vk, 1, 0, {0, 0}}; }

// The WM_COMMANDs that reached `dialog` while IsDialogMessageW handled one key press.
std::vector<Event> CommandsFor(HWND dialog, HWND focus, UINT vk) {
  // Clearing the log first means only WM_COMMANDs caused by this one key press are counted.
  Events().clear();
  MSG msg = Key(focus, vk);
  // EXPECT_TRUE does not stop the test, so if the key is not consumed, the commands gathered so
  // far are still returned and checked by the caller.
  EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
  std::vector<Event> out;
  // Only commands delivered to `dialog` itself are kept, so a notification that reaches some other
  // window is not counted.
  for (const Event &e : EventsOf(WM_COMMAND))
    if (e.hwnd == dialog) out.push_back(e);
  return out;
}

TEST(WinsimDialogKeys, EnterAndEscapeGiveTheirCommandsAsTheDialogStandsNow) {
  // Each row picks a page template, a key and whether Next is disabled before the press, and then
  // names the single command expected, if any.
  struct Row {
    const char *name;
    WORD page_id;
    UINT vk;
    bool disable_default;
    int expected_id;  // 0: no command at all
    int expected_control;  // id of the control whose handle comes in lParam, 0 for null
  } rows[] = {
      {"Enter gives the default button", kPageId, VK_RETURN, false, kNext, kNext},
      {"Enter on a disabled default button does nothing", kPageId, VK_RETURN, true, 0, 0},
      {"Enter without a default button gives IDOK", kNoDefaultPageId, VK_RETURN, false, IDOK, kNext},
      {"Escape gives Cancel", kPageId, VK_ESCAPE, false, IDCANCEL, kCancel},
      {"Escape gives IDCANCEL without a Cancel button", kNoCancelPageId, VK_ESCAPE, false, IDCANCEL, 0},
      {"Escape with the default button disabled still cancels", kPageId, VK_ESCAPE, true, IDCANCEL, kCancel},
  };
  for (const Row &r : rows) {
    Fresh();
    Wizard w = MakeWizard(r.page_id);
    // Next keeps its default-button style while disabled, so this row shows that Enter checks
    // whether the default is enabled and, if it is not, sends nothing rather than IDOK.
    if (r.disable_default) EnableWindow(GetDlgItem(w.page, kNext), FALSE);
    SetFocus(w.page);  // no push button has the focus, so none stands in for the default
    // The page is both the dialog and the key's target here, so no control's own key handling
    // takes part.
    std::vector<Event> commands = CommandsFor(w.page, w.page, r.vk);
    if (!r.expected_id) {
      EXPECT_TRUE(commands.empty()) << r.name;
      continue;
    }
    ASSERT_EQ(1u, commands.size()) << r.name;
    EXPECT_EQ(MAKEWPARAM(r.expected_id, BN_CLICKED), commands[0].wparam) << r.name;
    // kNext is 1, the same value as IDOK, so on the page without a default the IDOK command
    // carries the Next button's handle; the no-Cancel page has no control with id 2, so Escape's
    // lParam is null.
    HWND control = r.expected_control ? GetDlgItem(w.page, r.expected_control) : nullptr;
    EXPECT_EQ((LPARAM)control, commands[0].lparam) << r.name;
  }
}

TEST(WinsimDialogKeys, EnterPressesAFocusedPushButtonInsteadOfTheDefault) {
  // Focus on a push button (Cancel or Next) makes Enter press that button, while focus on a check
  // box or the edit falls back to the default button, Next.
  struct Row {
    int focus;
    int expected_id;
  } rows[] = {{kCancel, kCancel}, {kNext, kNext}, {kOptionA, kNext}, {kEditId, kNext}};
  for (const Row &r : rows) {
    Fresh();
    Wizard w = MakeWizard();
    HWND focus = GetDlgItem(w.page, r.focus);
    SetFocus(focus);
    std::vector<Event> commands = CommandsFor(w.page, focus, VK_RETURN);
    ASSERT_EQ(1u, commands.size()) << "focus on " << r.focus;
    EXPECT_EQ(MAKEWPARAM(r.expected_id, BN_CLICKED), commands[0].wparam) << "focus on " << r.focus;
    EXPECT_EQ((LPARAM)GetDlgItem(w.page, r.expected_id), commands[0].lparam) << "focus on " << r.focus;
  }
}

// The dialog passed in is the frame while the key is aimed at the page's edit, and the command
// counted is the one the frame itself receives, carrying the page's Next button in lParam.
TEST(WinsimDialogKeys, TheFramesKeyboardInterfaceReachesIntoAControlParentPage) {
  Fresh();
  Wizard w = MakeWizard();
  std::vector<Event> commands = CommandsFor(w.frame, GetDlgItem(w.page, kEditId), VK_RETURN);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(MAKEWPARAM(kNext, BN_CLICKED), commands[0].wparam);
  EXPECT_EQ((LPARAM)GetDlgItem(w.page, kNext), commands[0].lparam);
}

TEST(WinsimDialogKeys, TabVisitsVisibleEnabledTabStopsInTemplateOrderAndWraps) {
  Fresh();
  Wizard w = MakeWizard();
  // Option B and Back are disabled, the hidden button is hidden, the group box is no stop.
  const int order[] = {kOptionA, kPlainCheck, kList, kNext, kCancel, kEditId, kOptionA};
  // The fixture's dialog procedure returns TRUE for WM_INITDIALOG, and the edit is the first tab
  // stop in template order, so focus starts there.
  ASSERT_EQ(GetDlgItem(w.page, kEditId), GetFocus());
  for (int id : order) {
    // Each press is aimed at whatever holds the focus now, so every step continues from the
    // previous one; after Cancel the order wraps round to the edit.
    MSG msg = Key(GetFocus(), VK_TAB);
    EXPECT_TRUE(IsDialogMessageW(w.frame, &msg));
    EXPECT_EQ(GetDlgItem(w.page, id), GetFocus()) << "expected control " << id;
  }
}

TEST(WinsimDialogKeys, ShiftTabVisitsTheSameStopsBackwards) {
  Fresh();
  Wizard w = MakeWizard();
  // Going backwards from the edit, the first step wraps to the last tab stop, Cancel.
  const int order[] = {kCancel, kNext, kList, kPlainCheck, kOptionA, kEditId, kCancel};
  ASSERT_EQ(GetDlgItem(w.page, kEditId), GetFocus());
  // HoldKey makes GetKeyState report Shift as down (a negative value), and that reverses the
  // direction Tab moves in.
  winsim::HoldKey(VK_SHIFT, true);
  EXPECT_GT(0, GetKeyState(VK_SHIFT)) << "a held key reads as down";
  for (int id : order) {
    MSG msg = Key(GetFocus(), VK_TAB);
    EXPECT_TRUE(IsDialogMessageW(w.frame, &msg));
    EXPECT_EQ(GetDlgItem(w.page, id), GetFocus()) << "expected control " << id;
  }
  winsim::HoldKey(VK_SHIFT, false);
  EXPECT_EQ(0, GetKeyState(VK_SHIFT));
  MSG msg = Key(GetFocus(), VK_TAB);
  // Released, a single Tab from Cancel wraps forwards to the edit; the return value is not checked
  // here.
  IsDialogMessageW(w.frame, &msg);
  EXPECT_EQ(GetDlgItem(w.page, kEditId), GetFocus()) << "Tab alone goes forwards again";
}

TEST(WinsimDialogKeys, SpaceClicksTheFocusedButton) {
  Fresh();
  Wizard w = MakeWizard();
  HWND option = GetDlgItem(w.page, kOptionA);
  SetFocus(option);
  MSG msg = Key(option, VK_SPACE);
  EXPECT_TRUE(IsDialogMessageW(w.frame, &msg));
  // Option A is an auto check box, so Space both checks it and sends one BN_CLICKED to the page.
  EXPECT_EQ(BST_CHECKED, winsim::Checked(option));
  // The log is not cleared after MakeWizard, so expecting exactly one command also shows that
  // building the wizard sent none.
  std::vector<Event> commands = EventsOf(WM_COMMAND);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(MAKEWPARAM(kOptionA, BN_CLICKED), commands[0].wparam);
}

TEST(WinsimDialogKeys, MessagesOfOtherWindowsAreLeftToTheCaller) {
  Fresh();
  Wizard w = MakeWizard();
  // This second frame has no parent and is not inside w.frame, so its key press must come back
  // FALSE with nothing dispatched.
  HWND other = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  Events().clear();
  MSG msg = Key(other, VK_RETURN);
  EXPECT_FALSE(IsDialogMessageW(w.frame, &msg));
  msg = MSG{nullptr, WM_APP, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(w.frame, &msg)) << "a thread message";
  EXPECT_TRUE(Events().empty());
  // WM_APP aimed at the page, a window inside the frame, is dispatched by IsDialogMessageW itself
  // and reaches the recording procedure once.
  msg = MSG{w.page, WM_APP, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(w.frame, &msg)) << "it dispatches its own windows' other messages";
  EXPECT_EQ(1u, EventsOf(WM_APP).size());
}

TEST(WinsimDialogKeys, NextDlgCtlFocusesTheNamedControlOrTheNextTabStop) {
  Fresh();
  Wizard w = MakeWizard();
  // lParam TRUE makes wParam a control handle to focus; with lParam FALSE, wParam 0 means the next
  // tab stop and a nonzero wParam means the previous one.
  SendMessageW(w.page, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(w.page, kCancel), TRUE);
  EXPECT_EQ(GetDlgItem(w.page, kCancel), GetFocus());
  SendMessageW(w.page, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetDlgItem(w.page, kEditId), GetFocus()) << "wraps to the first tab stop";
  SendMessageW(w.page, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(GetDlgItem(w.page, kCancel), GetFocus()) << "wParam nonzero goes backwards";
}

TEST(WinsimDialogKeys, CloseBecomesAPostedCancelUnlessCancelIsDisabled) {
  Fresh();
  Wizard w = MakeWizard();
  // WM_CLOSE is turned into a posted WM_COMMAND IDCANCEL, so nothing reaches the procedure until
  // the queue is read.
  SendMessageW(w.page, WM_CLOSE, 0, 0);
  EXPECT_TRUE(EventsOf(WM_COMMAND).empty()) << "posted, not sent";
  MSG msg;
  // PM_REMOVE takes the posted command off the queue, so the second peek below can only see a
  // command posted by the second WM_CLOSE.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(w.page, msg.hwnd);
  EXPECT_EQ((UINT)WM_COMMAND, msg.message);
  EXPECT_EQ(MAKEWPARAM(IDCANCEL, BN_CLICKED), msg.wParam);
  EnableWindow(GetDlgItem(w.page, kCancel), FALSE);
  SendMessageW(w.page, WM_CLOSE, 0, 0);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(WinsimDialogKeys, GetDefIdNamesTheDefaultPushButton) {
  Fresh();
  Wizard w = MakeWizard();
  // The result packs DC_HASDEFID in the high word and the default id in the low word; a page with
  // no default push button returns 0.
  EXPECT_EQ(MAKELRESULT(kNext, DC_HASDEFID), SendMessageW(w.page, DM_GETDEFID, 0, 0));
  Wizard plain = MakeWizard(kNoDefaultPageId);
  EXPECT_EQ(0, SendMessageW(plain.page, DM_GETDEFID, 0, 0));
}

}  // namespace
