// The dialog manager's keyboard interface that the wizard's pages rest on, checked the same way
// on winsim and on the real platform with a dialog made from a template in memory: Enter presses
// the default push button, Escape gives IDCANCEL, Tab and Shift+Tab visit the visible, enabled
// WS_TABSTOP controls in template order and wrap, a push button the keyboard reaches stands in
// for the default while it has the focus, and DM_GETDEFID and DM_SETDEFID name and move the
// default together with the BS_DEFPUSHBUTTON style.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace testing_support;

const int kEdit = 100, kCheck = 101, kDisabled = 102, kHidden = 103, kLabel = 104, kBack = 3, kNext = 10;
const int kNone = 0;  // no control: a null handle where a command names one, no command at all
const WORD kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82;

struct ControlRow {
  int id;
  WORD class_ordinal;
  DWORD style;  // besides WS_CHILD
};

// Template order is tab order. The disabled and the hidden button are tab stops that Tab skips,
// the label is no tab stop, and nothing has the id IDOK.
const ControlRow kControls[] = {
    {kEdit, kEditClass, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {kCheck, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    {kDisabled, kButtonClass, WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON},
    {kHidden, kButtonClass, WS_TABSTOP | BS_PUSHBUTTON},
    {kLabel, kStaticClass, WS_VISIBLE | SS_LEFT},
    {kBack, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    {kNext, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};

// An extended dialog template (DLGTEMPLATEEX and DLGITEMTEMPLATEEX) in 16-bit units, so that the
// header and every item start on the DWORD boundary the platform asks for. Without a default,
// Next is a plain push button.
std::vector<WORD> KeysTemplate(bool with_default) {
  std::vector<WORD> t;
  auto dword = [&t](DWORD v) {
    t.push_back((WORD)(v & 0xffff));
    t.push_back((WORD)(v >> 16));
  };
  const WORD count = (WORD)(sizeof kControls / sizeof kControls[0]);
  t.insert(t.end(), {1, 0xFFFF});  // version and signature
  dword(0);                        // help id
  dword(0);                        // extended style
  dword(WS_POPUP | WS_VISIBLE);
  t.insert(t.end(), {count, 0, 0, 240, 160, 0, 0, 0});  // items, position and size; no menu, class or title
  short y = 4;
  for (const ControlRow &c : kControls) {
    if (t.size() % 2) t.push_back(0);
    dword(0);  // help id
    dword(0);  // extended style
    DWORD style = c.style;
    if (c.id == kNext && !with_default) style = (style & ~(DWORD)BS_TYPEMASK) | BS_PUSHBUTTON;
    dword(WS_CHILD | style);
    t.insert(t.end(), {4, (WORD)y, 80, 12});
    y = (short)(y + 16);
    dword((DWORD)c.id);
    t.insert(t.end(), {0xFFFF, c.class_ordinal, 0, 0});  // predefined class, no title, no creation data
  }
  return t;
}

struct Command {
  WPARAM wparam;
  LPARAM lparam;
};

std::vector<Command> &Commands() {
  static std::vector<Command> commands;
  return commands;
}

// Notes the clicks (BN_CLICKED is 0) and leaves everything else to the dialog manager; the
// edit control's own notifications carry other codes.
INT_PTR CALLBACK KeysProc(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) Commands().push_back(Command{wparam, lparam});
  return message == WM_INITDIALOG;
}

// The dialog, made afresh for each case; the guard gives natively a clean winsim and empties the
// queue at the end.
struct KeysDialog {
  TestDialogs guard;
  std::vector<WORD> bytes;
  HWND dialog;
  explicit KeysDialog(bool with_default = true)
      : bytes(KeysTemplate(with_default)),
        dialog(CreateDialogIndirectParamW(GetModuleHandleW(nullptr), (LPCDLGTEMPLATEW)bytes.data(), nullptr,
                                          KeysProc, 0)) {
    Commands().clear();
  }
  ~KeysDialog() {
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
  HWND Item(int id) const { return id == kNone ? nullptr : GetDlgItem(dialog, id); }
  DWORD ButtonType(int id) const { return (DWORD)GetWindowLongW(Item(id), GWL_STYLE) & BS_TYPEMASK; }
  // One key press as the message loop hands it over, to the window with the focus.
  BOOL Press(UINT vk) const {
    MSG msg{GetFocus(), WM_KEYDOWN, vk, 1, 0, {0, 0}};
    return IsDialogMessageW(dialog, &msg);
  }
  int FocusId() const { return GetFocus() ? GetDlgCtrlID(GetFocus()) : -1; }
};

// Shift held down for the thread while it lives, through the thread's key state.
struct ShiftHeld {
  BYTE saved[256];
  ShiftHeld() {
    GetKeyboardState(saved);
    BYTE held[256];
    GetKeyboardState(held);
    held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
  }
  ~ShiftHeld() { SetKeyboardState(saved); }
};

TEST(DialogKeys, TheDialogStartsWithTheFocusOnItsFirstTabStopAndTheTemplatesDefault) {
  KeysDialog d;
  ASSERT_NE(nullptr, d.dialog) << GetLastError();
  EXPECT_EQ(kEdit, d.FocusId());
  EXPECT_EQ(MAKELRESULT(kNext, DC_HASDEFID), SendMessageW(d.dialog, DM_GETDEFID, 0, 0));
  EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, d.ButtonType(kNext));
  EXPECT_EQ((DWORD)BS_PUSHBUTTON, d.ButtonType(kBack));
}

TEST(DialogKeys, EnterAndEscapeGiveTheirCommandsAsTheDialogStandsNow) {
  enum Change { kAsMade, kNoDefault, kDefaultDisabled, kDefaultGone, kCancelGone };
  struct Row {
    const char *name;
    int focus;
    UINT vk;
    Change change;
    int command;  // kNone: no command at all
    int control;  // whose handle comes with it
  } rows[] = {
      {"Enter in the edit box presses the default button", kEdit, VK_RETURN, kAsMade, kNext, kNext},
      {"Enter on a check box presses the default button", kCheck, VK_RETURN, kAsMade, kNext, kNext},
      {"Enter with the default button disabled does nothing", kEdit, VK_RETURN, kDefaultDisabled, kNone, kNone},
      {"Enter without a default button gives IDOK", kEdit, VK_RETURN, kNoDefault, IDOK, kNone},
      {"Enter after the default button is gone still gives its id", kEdit, VK_RETURN, kDefaultGone, kNext, kNone},
      {"Escape gives Cancel", kEdit, VK_ESCAPE, kAsMade, IDCANCEL, IDCANCEL},
      {"Escape with the default button disabled still cancels", kCheck, VK_ESCAPE, kDefaultDisabled, IDCANCEL,
       IDCANCEL},
      {"Escape without a Cancel button still gives IDCANCEL", kEdit, VK_ESCAPE, kCancelGone, IDCANCEL, kNone},
  };
  for (const Row &r : rows) {
    KeysDialog d(r.change != kNoDefault);
    ASSERT_NE(nullptr, d.dialog) << r.name;
    if (r.change == kDefaultDisabled) EnableWindow(d.Item(kNext), FALSE);
    if (r.change == kDefaultGone) DestroyWindow(d.Item(kNext));
    if (r.change == kCancelGone) DestroyWindow(d.Item(IDCANCEL));
    SetFocus(d.Item(r.focus));
    Commands().clear();
    EXPECT_TRUE(d.Press(r.vk)) << r.name;
    if (r.command == kNone) {
      EXPECT_TRUE(Commands().empty()) << r.name;
      continue;
    }
    ASSERT_EQ(1u, Commands().size()) << r.name;
    EXPECT_EQ(MAKEWPARAM(r.command, BN_CLICKED), Commands()[0].wparam) << r.name;
    EXPECT_EQ((LPARAM)d.Item(r.control), Commands()[0].lparam) << r.name;
    EXPECT_EQ(r.focus, d.FocusId()) << r.name << ": the focus stays";
  }
}

TEST(DialogKeys, TabAndShiftTabVisitTheTabStopsInTemplateOrderAndWrap) {
  struct Row {
    const char *name;
    bool shift;
    std::vector<int> order;
  } rows[] = {
      {"Tab", false, {kCheck, kBack, kNext, IDCANCEL, kEdit, kCheck}},
      {"Shift+Tab", true, {IDCANCEL, kNext, kBack, kCheck, kEdit, IDCANCEL}},
  };
  for (const Row &r : rows) {
    KeysDialog d;
    ASSERT_NE(nullptr, d.dialog) << r.name;
    std::unique_ptr<ShiftHeld> shift(r.shift ? new ShiftHeld : nullptr);
    EXPECT_EQ(kEdit, d.FocusId()) << r.name;
    for (int id : r.order) {
      EXPECT_TRUE(d.Press(VK_TAB)) << r.name;
      EXPECT_EQ(id, d.FocusId()) << r.name;
    }
    shift.reset();
    EXPECT_TRUE(Commands().empty()) << r.name << ": moving the focus presses nothing";
  }
}

TEST(DialogKeys, APushButtonTheDialogManagerFocusesIsTheDefaultWhileItHasTheFocus) {
  // Two ways the dialog manager moves the focus: the Tab key, and WM_NEXTDLGCTL naming a control
  // (as the wizard does when it shows a page). Each goes to Back, then on to the edit box.
  struct Row {
    const char *name;
    bool by_tab;
  } rows[] = {{"Tab", true}, {"WM_NEXTDLGCTL", false}};
  for (const Row &r : rows) {
    KeysDialog d;
    ASSERT_NE(nullptr, d.dialog) << r.name;
    auto move_to = [&d, &r](int id, std::vector<int> tab_stops) {
      if (!r.by_tab) {
        SendMessageW(d.dialog, WM_NEXTDLGCTL, (WPARAM)d.Item(id), TRUE);
        return;
      }
      for (int stop : tab_stops) {
        d.Press(VK_TAB);
        ASSERT_EQ(stop, d.FocusId()) << r.name;
      }
    };
    SetFocus(d.Item(kCheck));
    move_to(kBack, {kBack});
    ASSERT_EQ(kBack, d.FocusId()) << r.name;
    EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, d.ButtonType(kBack)) << r.name << ": the focused push button looks default";
    EXPECT_EQ((DWORD)BS_PUSHBUTTON, d.ButtonType(kNext)) << r.name << ": the default does not while it has it";
    EXPECT_EQ(MAKELRESULT(kNext, DC_HASDEFID), SendMessageW(d.dialog, DM_GETDEFID, 0, 0))
        << r.name << ": but keeps its id";
    d.Press(VK_RETURN);
    ASSERT_EQ(1u, Commands().size()) << r.name;
    EXPECT_EQ(MAKEWPARAM(kBack, BN_CLICKED), Commands()[0].wparam) << r.name;
    EXPECT_EQ((LPARAM)d.Item(kBack), Commands()[0].lparam) << r.name;

    // On to the edit box (Tab goes past Next and Cancel): the template's default is the default again.
    move_to(kEdit, {kNext, IDCANCEL, kEdit});
    ASSERT_EQ(kEdit, d.FocusId()) << r.name;
    EXPECT_EQ((DWORD)BS_PUSHBUTTON, d.ButtonType(kBack)) << r.name;
    EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, d.ButtonType(kNext)) << r.name;
    Commands().clear();
    d.Press(VK_RETURN);
    ASSERT_EQ(1u, Commands().size()) << r.name;
    EXPECT_EQ(MAKEWPARAM(kNext, BN_CLICKED), Commands()[0].wparam) << r.name;
  }
}

TEST(DialogKeys, SetFocusAloneLeavesTheDefaultWhereItWas) {
  KeysDialog d;
  ASSERT_NE(nullptr, d.dialog);
  SetFocus(d.Item(kBack));
  EXPECT_EQ((DWORD)BS_PUSHBUTTON, d.ButtonType(kBack)) << "only the dialog manager moves the default look";
  EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, d.ButtonType(kNext));
  d.Press(VK_RETURN);
  ASSERT_EQ(1u, Commands().size());
  if (UnderWine()) {
    // A push button that SetFocus alone reached is not the default, so Enter presses the one
    // that is: moving the focus with WM_NEXTDLGCTL is what also moves the default.
    EXPECT_EQ(MAKEWPARAM(kNext, BN_CLICKED), Commands()[0].wparam);
  } else {
    // Known difference: winsim lets whichever push button has the focus take Enter, however it
    // got the focus. Fails once winsim presses the default here as Wine does.
    EXPECT_EQ(MAKEWPARAM(kBack, BN_CLICKED), Commands()[0].wparam)
        << "winsim now presses the default here as Wine does: check it as under Wine";
  }
}

TEST(DialogKeys, SetDefIdMovesTheDefaultThatEnterPressesAndGetDefIdNames) {
  KeysDialog d;
  ASSERT_NE(nullptr, d.dialog);
  EXPECT_TRUE(SendMessageW(d.dialog, DM_SETDEFID, kBack, 0));
  EXPECT_EQ(MAKELRESULT(kBack, DC_HASDEFID), SendMessageW(d.dialog, DM_GETDEFID, 0, 0));
  EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, d.ButtonType(kBack));
  EXPECT_EQ((DWORD)BS_PUSHBUTTON, d.ButtonType(kNext)) << "one default at a time";
  SetFocus(d.Item(kEdit));
  d.Press(VK_RETURN);
  ASSERT_EQ(1u, Commands().size());
  EXPECT_EQ(MAKEWPARAM(kBack, BN_CLICKED), Commands()[0].wparam);
  EXPECT_EQ((LPARAM)d.Item(kBack), Commands()[0].lparam);

  EXPECT_TRUE(SendMessageW(d.dialog, DM_SETDEFID, kNext, 0)) << "and back";
  EXPECT_EQ(MAKELRESULT(kNext, DC_HASDEFID), SendMessageW(d.dialog, DM_GETDEFID, 0, 0));
  EXPECT_EQ((DWORD)BS_PUSHBUTTON, d.ButtonType(kBack));
  EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, d.ButtonType(kNext));
}

TEST(DialogKeys, MessagesOfOtherWindowsAreLeftToTheCaller) {
  KeysDialog d;
  ASSERT_NE(nullptr, d.dialog);
  HWND other = d.guard.Make(KeysProc);
  ASSERT_NE(nullptr, other);
  MSG msg{GetDlgItem(other, 1), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(d.dialog, &msg)) << "a control of another dialog";
  msg = MSG{nullptr, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(d.dialog, &msg)) << "a thread message";
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
