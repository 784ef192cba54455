// Writes extended dialog templates byte by byte as the resource compiler lays them out, and
// keeps the recording dialog procedure's log.
#include "winsim/winsim_user_fixture.h"

#include <cstdio>

namespace user_fixture {
namespace {

// Writer appends values little-endian: Word(0x1234) adds 0x34 then 0x12, and Dword writes its low
// word before its high word.
struct Writer {
  std::vector<uint8_t> bytes;
  void Word(WORD v) {
    bytes.push_back((uint8_t)v);
    bytes.push_back((uint8_t)(v >> 8));
  }
  void Dword(DWORD v) {
    Word((WORD)v);
    Word((WORD)(v >> 16));
  }
  // A null pointer is written like an empty string, which yields just the terminating zero word.
  void Text(const char *utf8) {
    std::vector<WCHAR> w = winsim::Wide(utf8 ? utf8 : "");
    for (WCHAR c : w) Word((WORD)c);  // includes the terminator
  }
  // Writes 0xFFFF followed by the value; this is the template form for a class or title given as a
  // number instead of a string.
  void Ordinal(WORD v) {
    Word(0xFFFF);
    Word(v);
  }
  // Pads with zero bytes until the length is a multiple of four, counted from the start of the
  // template.
  void Align() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
};

// Both globals are shared by RecordingProc and the accessors below; Fresh empties the log and
// clears the handler between tests.
std::vector<Event> g_events;
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_handler;

}  // namespace

// Fields are written in DLGTEMPLATEEX order: version, signature, help id, extended style, style,
// item count, position and size, menu, class, title, then an optional font block, then each item.
std::vector<uint8_t> TemplateBytes(const DialogLayout &layout) {
  Writer w;
  // Version 1 followed by the 0xFFFF signature marks the template as extended, the layout the
  // items below assume.
  w.Word(1);
  w.Word(0xFFFF);
  w.Dword(0);  // help id
  w.Dword(layout.ex_style);
  w.Dword(layout.style);
  // The count and coordinates are cast to WORD, so a negative short keeps its two's-complement
  // bits.
  w.Word((WORD)layout.items.size());
  w.Word((WORD)layout.x);
  w.Word((WORD)layout.y);
  w.Word((WORD)layout.cx);
  w.Word((WORD)layout.cy);
  w.Word(0);  // no menu
  w.Word(0);  // the predefined dialog class
  w.Text(layout.title);
  // The font block (point size, weight, italic byte, charset byte, typeface) is written only with
  // DS_SETFONT, because that style is what tells a reader to expect it.
  if (layout.style & DS_SETFONT) {
    w.Word(9);
    w.Word(400);
    w.bytes.push_back(0);
    w.bytes.push_back(1);
    w.Text("Segoe UI");
  }
  for (const ItemLayout &item : layout.items) {
    // Each DLGITEMTEMPLATEEX must begin on a four-byte boundary, so padding goes before every
    // item, including the first one after the title or font.
    w.Align();
    w.Dword(0);
    w.Dword(item.ex_style);
    w.Dword(item.style);
    w.Word((WORD)item.x);
    w.Word((WORD)item.y);
    w.Word((WORD)item.cx);
    w.Word((WORD)item.cy);
    // Extended items carry a 32-bit id, written here as a full DWORD.
    w.Dword((DWORD)item.id);
    if (item.class_ordinal) w.Ordinal(item.class_ordinal);
    else w.Text(item.class_name);
    // A nonzero title ordinal names a resource by number instead of giving text, for example the
    // icon item's 101.
    if (item.title_ordinal) w.Ordinal(item.title_ordinal);
    else w.Text(item.title);
    // A creation-data size of zero means the next item follows directly after alignment padding.
    w.Word(0);  // no creation data
  }
  return w.bytes;
}

void RegisterDialog(WORD id, const DialogLayout &layout) {
  std::vector<uint8_t> bytes = TemplateBytes(layout);
  // The bytes are stored as an RT_DIALOG resource under `id`, which is what CreateDialogParamW
  // later loads through MAKEINTRESOURCEW(id).
  winsim::SetResource(RT_DIALOG, id, bytes.data(), bytes.size());
}

DialogLayout Frame() {
  // The frame has WS_VISIBLE and no items, so it is created visible and holds only the pages
  // created inside it.
  return DialogLayout{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE | DS_SETFONT,
                    0, 10, 20, 320, 200, "Tevorlyn Test Setup", {}};
}

DialogLayout Page() {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Item order is the tab order: the hidden button lacks WS_VISIBLE, Option B and Back are
  // disabled, and the group box and progress bar have no WS_TABSTOP; the page itself lacks
  // WS_VISIBLE, so it starts hidden.
  return DialogLayout{
      WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 0, 320, 200, "",
      {
          {kStatus, kStatic, nullptr, child | SS_LEFT, 0, 8, 8, 200, 10, "Ready to install.", 0},
          {kIcon, kStatic, nullptr, child | SS_ICON | SS_REALSIZECONTROL, 0, 280, 8, 21, 20, nullptr, 101},
          {kEditId, kEdit, nullptr, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
           8, 24, 200, 14, "C:\\Program Files\\Tevorlyn", 0},
          {kOptionA, kButton, nullptr, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 44, 100, 10, "Option &A", 0},
          {kOptionB, kButton, nullptr, child | WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED, 0, 8, 56, 100, 10,
           "Option &B", 0},
          {kPlainCheck, kButton, nullptr, child | WS_TABSTOP | BS_CHECKBOX, 0, 8, 68, 100, 10, "Plain", 0},
          {kGroup, kButton, nullptr, child | BS_GROUPBOX, 0, 4, 40, 200, 44, "Options", 0},
          {kList, kListBox, nullptr, child | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT,
           0, 8, 90, 200, 60, nullptr, 0},
          {kProgress, 0, "msctls_progress32", child | WS_BORDER, 0, 8, 154, 200, 10, "", 0},
          {kHiddenButton, kButton, nullptr, WS_CHILD | WS_TABSTOP, 0, 210, 90, 50, 14, "Hidden", 0},
          {kBack, kButton, nullptr, child | WS_TABSTOP | WS_DISABLED, 0, 150, 178, 50, 14, "< &Back", 0},
          {kNext, kButton, nullptr, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 204, 178, 50, 14, "&Next >", 0},
          {kCancel, kButton, nullptr, child | WS_TABSTOP, 0, 262, 178, 50, 14, "Cancel", 0},
      }};
}

DialogLayout NoCancelPage() {
  // Without an id-2 control, Escape on this page has no Cancel button to name; with no DS_SETFONT,
  // this template has no font block.
  return DialogLayout{WS_CHILD | DS_CONTROL, 0, 0, 0, 320, 200, "",
                    {{kNext, kButton, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 204,
                      178, 50, 14, "&Close", 0}}};
}

DialogLayout NoDefaultPage() {
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // Both buttons are plain BS_PUSHBUTTON, so DM_GETDEFID on this page returns 0.
  return DialogLayout{WS_CHILD | DS_CONTROL, 0, 0, 0, 320, 200, "",
                    {{kBack, kButton, nullptr, button, 0, 150, 178, 50, 14, "< &Back", 0},
                     {kNext, kButton, nullptr, button, 0, 204, 178, 50, 14, "&Next >", 0}}};
}

void RegisterAll() {
  RegisterDialog(kFrameId, Frame());
  RegisterDialog(kPageId, Page());
  RegisterDialog(kNoCancelPageId, NoCancelPage());
  RegisterDialog(kNoDefaultPageId, NoDefaultPage());
  // ICC_WIN95_CLASSES registers the progress bar class that Page() names by string.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}

INT_PTR CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The message is logged before the handler runs, so messages the handler answers are recorded
  // too, along with whether the window was visible at that moment.
  g_events.push_back(Event{hwnd, message, wparam, lparam, IsWindowVisible(hwnd) != 0});
  if (g_handler) return g_handler(hwnd, message, wparam, lparam);
  // TRUE for WM_INITDIALOG lets the dialog manager give focus to the first tab stop; all other
  // messages are left unhandled.
  return message == WM_INITDIALOG;
}

std::vector<Event> &Events() { return g_events; }
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> &Handler() { return g_handler; }

std::vector<Event> EventsOf(UINT message) {
  // EventsOf returns copies in arrival order, so later messages do not change a list already
  // taken.
  std::vector<Event> out;
  for (const Event &e : g_events)
    if (e.message == message) out.push_back(e);
  return out;
}

void Fresh() {
  // The templates are registered after winsim::Reset, so each test starts with the four fixture
  // dialogs in place.
  winsim::Reset();
  g_events.clear();
  g_handler = nullptr;
  RegisterAll();
}

Wizard MakeWizard(WORD page_id, bool show_page) {
  Wizard w;
  w.frame = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kFrameId), nullptr, RecordingProc, 0);
  // The page is created as a child of the frame from the same module handle under which the
  // templates were registered.
  w.page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(page_id), w.frame, RecordingProc, 0);
  // The page template lacks WS_VISIBLE, so it only shows when show_page asks for it.
  if (show_page) ShowWindow(w.page, SW_SHOW);
  return w;
}

std::string Describe(UINT message) {
  switch (message) {
    case WM_DESTROY: return "WM_DESTROY";
    case WM_SETFONT: return "WM_SETFONT";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case BM_CLICK: return "BM_CLICK";
    case WM_QUIT: return "WM_QUIT";
    default: {
      char text[32];
      // Unknown messages are shown in hex, for example WM_APP (0x8000) becomes "message 0x8000".
      snprintf(text, sizeof text, "message 0x%04x", message);
      return text;
    }
  }
}

}  // namespace user_fixture
