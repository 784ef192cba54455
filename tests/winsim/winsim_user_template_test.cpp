// winsim's CreateDialogParamW: extended templates become windows with the template's ids,
// classes, styles and texts, laid out in pixels; WM_SETFONT and WM_INITDIALOG as documented.
#include <gtest/gtest.h>

#include "winsim/winsim_user_fixture.h"

namespace {

using namespace user_fixture;

// Each row names one control of the page template and what the simulated dialog manager must have
// copied into it. The style check masks the window's style with the row's bits plus WS_CHILD, so
// extra bits on the window do not fail it, but any missing template bit does.
TEST(WinsimDialogTemplate, ControlsCarryTheTemplatesIdsClassesStylesAndTexts) {
  Fresh();
  Wizard w = MakeWizard();
  ASSERT_NE(nullptr, w.page);
  struct Row {
    int id;
    const char *class_name;
    DWORD style_bits;
    const char *text;
    // The resource ordinal of a title given by number instead of by text, 0 when the title is a
    // string; only the icon's row has one.
    WORD ordinal;
  } rows[] = {
      {kStatus, "Static", SS_LEFT, "Ready to install.", 0},
      {kIcon, "Static", SS_ICON | SS_REALSIZECONTROL, "", 101},
      {kEditId, "Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "C:\\Program Files\\Tevorlyn", 0},
      {kOptionA, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, "Option &A", 0},
      {kOptionB, "Button", BS_AUTOCHECKBOX | WS_DISABLED, "Option &B", 0},
      {kGroup, "Button", BS_GROUPBOX, "Options", 0},
      {kList, "ListBox", WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, "", 0},
      {kProgress, "msctls_progress32", WS_BORDER, "", 0},
      {kNext, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "&Next >", 0},
      {kCancel, "Button", WS_TABSTOP, "Cancel", 0},
  };
  // Every assertion streams the id, so a failure names the row it came from.
  for (const Row &r : rows) {
    HWND c = GetDlgItem(w.page, r.id);
    ASSERT_NE(nullptr, c) << "control " << r.id;
    EXPECT_EQ(r.id, GetDlgCtrlID(c)) << "control " << r.id;
    EXPECT_EQ(w.page, GetParent(c)) << "control " << r.id;
    EXPECT_EQ(r.class_name, winsim::ClassName(c)) << "control " << r.id;
    // For example, for kOptionB the mask is BS_AUTOCHECKBOX | WS_DISABLED | WS_CHILD: a style that
    // also has WS_TABSTOP passes, and one without WS_DISABLED fails.
    EXPECT_EQ(r.style_bits | WS_CHILD, winsim::Style(c) & (r.style_bits | WS_CHILD)) << "control " << r.id;
    EXPECT_EQ(r.text, winsim::Text(c)) << "control " << r.id;
    EXPECT_EQ(r.ordinal, winsim::TitleOrdinal(c)) << "control " << r.id;
  }
  // The extended style is compared whole, not masked, so the edit must carry WS_EX_CLIENTEDGE and
  // no other extended bit.
  EXPECT_EQ((DWORD)WS_EX_CLIENTEDGE, winsim::ExStyle(GetDlgItem(w.page, kEditId)));
  // The frame window itself has the standard dialog class "#32770", as a template without a class
  // of its own gets.
  EXPECT_EQ("#32770", winsim::ClassName(w.frame));
  EXPECT_EQ("Tevorlyn Test Setup", winsim::Text(w.frame));
  EXPECT_EQ(w.frame, winsim::FindWindowByTitle("Tevorlyn Test Setup"));
  // DS_CONTROL makes the page a control parent, so the frame's keyboard interface enters it.
  EXPECT_TRUE(winsim::ExStyle(w.page) & WS_EX_CONTROLPARENT);
  // The expected count is one frame, one page and one window per page template item, so a control
  // that is skipped or created twice changes it.
  EXPECT_EQ(2u + Page().items.size(), winsim::WindowCount());
}

TEST(WinsimDialogTemplate, DialogUnitsBecomePixelsAndTheFrameAddsItsCaptionAndBorders) {
  Fresh();
  Wizard w = MakeWizard();
  // 320 x 200 DLU at base units 7 x 15: 560 x 375 pixels of client area.
  RECT client;
  // Horizontal dialog units scale by base x / 4 and vertical ones by base y / 8: 320 * 7 / 4 = 560
  // and 200 * 15 / 8 = 375. A half rounds up, so 10 DLU of x (17.5) becomes 18.
  ASSERT_TRUE(GetClientRect(w.frame, &client));
  EXPECT_EQ(560, client.right);
  EXPECT_EQ(375, client.bottom);
  RECT frame;
  ASSERT_TRUE(GetWindowRect(w.frame, &frame));
  EXPECT_EQ(18, frame.left);   // x 10 DLU
  EXPECT_EQ(38, frame.top);    // y 20 DLU (37.5 rounds up)
  // The window rectangle adds a 3-pixel border on each side, and a 23-pixel caption to the height:
  // 560 + 6 = 566 wide and 375 + 23 + 6 = 404 high.
  EXPECT_EQ(560 + 2 * 3, frame.right - frame.left);
  EXPECT_EQ(375 + 23 + 2 * 3, frame.bottom - frame.top);
  // A control sits in its page's client area, which is the frame's client area.
  RECT next = winsim::WindowRect(GetDlgItem(w.page, kNext));
  // The client origin lies 3 pixels in from the frame's left edge and 26 down (a 23-pixel caption
  // plus a 3-pixel border). 204 * 7 / 4 = 357, and 178 * 15 / 8 = 333.75 rounds to 334.
  EXPECT_EQ(frame.left + 3 + 357, next.left);  // 204 DLU
  EXPECT_EQ(frame.top + 26 + 334, next.top);   // 178 DLU
  EXPECT_EQ(88, next.right - next.left);       // 50 DLU (87.5)
  EXPECT_EQ(26, next.bottom - next.top);       // 14 DLU (26.25)
  // Border, client edge and scroll bars come out of a control's client area.
  RECT list_client;
  GetClientRect(GetDlgItem(w.page, kList), &list_client);
  // The list is 350 x 113 pixels outside. Each side loses one pixel of edge (2 in all) and 17 for
  // the scroll bar along it.
  EXPECT_EQ(350 - 2 - 17, list_client.right);
  EXPECT_EQ(113 - 2 - 17, list_client.bottom);  // 60 DLU is 112.5
}

// The handler returns TRUE only for WM_INITDIALOG, which asks the dialog manager to focus the
// control it passed in wParam.
TEST(WinsimDialogTemplate, FontThenInitDialogWithTheFirstTabStopAndTheCallersParameter) {
  Fresh();
  HWND page_seen = nullptr;
  Handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) page_seen = hwnd;
    return message == WM_INITDIALOG;
  };
  HWND frame = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  // Clearing after the frame exists leaves only the page's messages in Events().
  Events().clear();
  HWND page = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPageId), frame, RecordingProc, 0x5150);
  ASSERT_NE(nullptr, page);
  ASSERT_GE(Events().size(), 2u);
  // The page's procedure must hear WM_SETFONT before any other message, WM_INITDIALOG included.
  EXPECT_EQ((UINT)WM_SETFONT, Events()[0].message);
  std::vector<Event> init = EventsOf(WM_INITDIALOG);
  ASSERT_EQ(1u, init.size());
  EXPECT_EQ(page, page_seen);
  // The caller's 0x5150 must reach WM_INITDIALOG's lParam unchanged.
  EXPECT_EQ((LPARAM)0x5150, init[0].lparam);
  // The edit is the first visible, enabled WS_TABSTOP control; returning TRUE focuses it.
  EXPECT_EQ((WPARAM)GetDlgItem(page, kEditId), init[0].wparam);
  EXPECT_EQ(GetDlgItem(page, kEditId), GetFocus());
}

// The handler returns FALSE for every message, so the focus given to the frame beforehand must
// survive the page's creation.
TEST(WinsimDialogTemplate, InitDialogReturningFalseLeavesTheFocusAlone) {
  Fresh();
  HWND frame = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  SetFocus(frame);
  Handler() = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
  CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPageId), frame, RecordingProc, 0);
  EXPECT_EQ(frame, GetFocus());
}

TEST(WinsimDialogTemplate, AVisibleTemplateIsShownOnlyAfterInitDialog) {
  Fresh();
  HWND frame = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  std::vector<Event> init = EventsOf(WM_INITDIALOG);
  ASSERT_EQ(1u, init.size());
  // visible_then holds the window's visibility when the message was recorded. The frame's
  // WS_VISIBLE takes effect only after WM_INITDIALOG has returned.
  EXPECT_FALSE(init[0].visible_then);
  EXPECT_TRUE(IsWindowVisible(frame));
  HWND page = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPageId), frame, RecordingProc, 0);
  EXPECT_FALSE(IsWindowVisible(page)) << "the page template has no WS_VISIBLE";
}

TEST(WinsimDialogTemplate, CreationFailsWithoutAUsableTemplate) {
  Fresh();
  // Both bad templates are built from the good page bytes. Dropping the last 9 bytes cuts the
  // final item short, and zeroing bytes 2 and 3 removes the extended-template signature.
  std::vector<uint8_t> good = TemplateBytes(Page());
  std::vector<uint8_t> truncated(good.begin(), good.begin() + (long)good.size() - 9);
  std::vector<uint8_t> old_style = good;
  old_style[2] = 0;  // not the 0xFFFF signature of an extended template
  old_style[3] = 0;
  struct Row {
    const char *name;
    std::vector<uint8_t> bytes;
    DWORD error;
  } rows[] = {
      {"truncated", truncated, ERROR_INVALID_PARAMETER},
      {"not extended", old_style, ERROR_INVALID_PARAMETER},
  };
  HWND frame = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  for (const Row &r : rows) {
    winsim::SetResource(RT_DIALOG, 300, r.bytes.data(), r.bytes.size());
    // A sentinel last error shows whether the failing call set its own code.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, CreateDialogParamW(nullptr, MAKEINTRESOURCEW(300), frame, RecordingProc, 0)) << r.name;
    EXPECT_EQ(r.error, GetLastError()) << r.name;
  }
  SetLastError(0xdeadbeef);
  // Resource 399 is never registered, so the lookup itself fails.
  EXPECT_EQ(nullptr, CreateDialogParamW(nullptr, MAKEINTRESOURCEW(399), frame, RecordingProc, 0));
  EXPECT_EQ((DWORD)ERROR_RESOURCE_NAME_NOT_FOUND, GetLastError());
  EXPECT_EQ(1u, winsim::WindowCount()) << "a failed creation leaves no window";
}

// Only Reset and the two registrations run here, so no InitCommonControlsEx call comes before the
// first page creation, and the page's msctls_progress32 item has no class.
TEST(WinsimDialogTemplate, TheProgressBarNeedsInitCommonControlsEx) {
  winsim::Reset();
  RegisterDialog(kFrameId, Frame());
  RegisterDialog(kPageId, Page());
  HWND frame = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  EXPECT_EQ(nullptr, CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPageId), frame, RecordingProc, 0));
  EXPECT_EQ((DWORD)ERROR_CANNOT_FIND_WND_CLASS, GetLastError());
  // A dwSize 4 bytes larger than the structure is rejected.
  INITCOMMONCONTROLSEX wrong_size = {sizeof(INITCOMMONCONTROLSEX) + 4, ICC_WIN95_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&wrong_size));
  winsim::FailCall("InitCommonControlsEx", 1, ERROR_OUTOFMEMORY);
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&icc));
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  HWND page = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPageId), frame, RecordingProc, 0);
  ASSERT_NE(nullptr, page);
  // A newly created progress bar reports position 0.
  EXPECT_EQ(0, winsim::ProgressPos(GetDlgItem(page, kProgress)));
}

// Each round sets the fault on call nth of five. Only that call returns null, and each of the
// other four adds one window, so four remain.
TEST(WinsimDialogTemplate, AnInjectedFaultFailsExactlyTheNthCreation) {
  for (unsigned nth = 1; nth <= 5; ++nth) {
    Fresh();
    winsim::FailCall("CreateDialogParamW", nth, ERROR_OUTOFMEMORY);
    for (unsigned call = 1; call <= 5; ++call) {
      HWND dlg = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
      EXPECT_EQ(call == nth, dlg == nullptr) << "fault on call " << nth << ", call " << call;
    }
    EXPECT_EQ(4u, winsim::WindowCount()) << "fault on call " << nth;
  }
}

}  // namespace
