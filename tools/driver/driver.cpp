/// \file
/// The end-to-end driver: a console program that works the installer's wizard as a person
/// would, through standard window messages only, and prints one line per observation.
///
///   wine_driver.exe COMMAND...      (each word is one argument: "click 1" is two)
///
/// It finds the frame by its title, acts on the controls of the one page that is visible, and
/// stops at the first command that fails, with a line "error: ..." and exit code 1. It can be
/// run again and again against the same running installer. Commands and what they print:
///
///   wait-frame          frame: TITLE            (every command waits for the frame first)
///   page                page: HEADER            (text of 1000, 1001, 1002 or 1003)
///   wait-page PREFIX    page: HEADER            once the visible page's header starts so
///   text ID             text ID: TEXT
///   wait-text ID TEXT   text ID: TEXT           once the control shows exactly TEXT
///   checked ID          checked ID: STATE       (BM_GETCHECK)
///   enabled ID          enabled ID: 0|1
///   visible ID          visible ID: 0|1
///   focus               focus: ID               of the control with the keyboard focus
///   wait-focus ID       focus: ID               once that control has the focus
///   list                list-count: N, then one "list: LINE" per line of list box 1019
///   progress            progress: POS           of progress bar 1020
///   rect                rect: X Y WIDTH HEIGHT  the frame's client area on the screen
///   dpi                 dpi: N                  the frame's DPI, as "layout" measures at it
///   layout              one line per problem on the visible page, or "layout: ok" (below)
///   wait-exit           exit: window closed     once the frame is gone
///   wait-checked ID N   checked ID: N           once BM_GETCHECK answers N
///   control-rect ID     control-rect ID: X Y WIDTH HEIGHT   its client area on the screen
///   tab-walk            the keyboard walk of the visible page (see TabWalk)
///   accname ID          accname ID: NAME        what a screen reader is told the control is
///                       called (Active Accessibility, IAccessible::get_accName of its client
///                       object), or "accname ID: error HRESULT" when it cannot be asked
///   wait-front-dialog   front: dialog           once a window the installer opened is in front
///   click ID, post-click ID, key enter|escape|tab|space|VK, sleep MS, timeout SECONDS
///                       print nothing; "key" posts the key to the focused control
///   press KEY           prints nothing; a real key press (SendInput) to the installer, brought
///                       to the front first: tab, shift+tab, alt+a, space, enter, escape...
///
/// "layout" checks the visible page as a person at any scaling would see it: the page lies inside
/// the frame's client area, every visible control inside the page, and every static text, push
/// button, check box, radio button and group box caption fits its control at the dialogs' font.
/// That font is made here again from its face and size in resources/setup.rc at the frame's DPI
/// (a font handle of the installer's process means nothing in this one), and checked first
/// against the page: the page's size in pixels must be its template size in dialog units
/// converted with that font's base units. That check also ties the DPI to the installer: Wine
/// answers GetDpiForWindow on another process's window with the asking program's own DPI, and a
/// frame drawn at another DPI has another size. Problems, in the page's control order:
///
///   font: page WxH, the font gives WxH            the font here is not the installer's
///   outside page: X,Y WxH, frame client WxH
///   outside ID: X,Y WxH, page WxH                 (X,Y relative to the page's client area)
///   clipped ID: needs WxH, has WxH                the text, with a button's box or margins
///
/// Texts are printed as UTF-8 with control characters in caret notation (CR LF is ^M^J).
///
/// More commands only read what an installation left and need no installer running. The
/// listing commands are the observer's (tools/observer/observer.h), which parity_native runs on
/// winsim's calls, so the two sides print alike and are compared line by line:
///
///   view 32|64, regdump KEYPATH, files DIR, hashes DIR   (the 32-bit view is where a 32-bit program's
///                       HKLM\Software keys are; the driver's own is the 64-bit one)
///   security PATH       security: OWNER DACL    the file's or folder's owner and access list
///                       in SDDL, as GetNamedSecurityInfoW reads them back (SIDs the SDDL
///                       names with two letters appear so: O:BAD:P(A;;FA;;;SY)...)
#include <windows.h>
#include <aclapi.h>
#include <commctrl.h>
#include <oleacc.h>
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/product.h"
#include "resources/resource_ids.h"
#include "tools/observer/observer.h"

namespace {

const wchar_t kFrameTitle[] = L"" PRODUCT_TITLE;
// Header texts of the four pages, by control id; the first one found on a page names it.
const int kHeaderIds[] = {IDC_LICENSE_HEADER, IDC_COMPONENTS_HEADER, IDC_DESTINATION_HEADER, IDC_STATUS};
const DWORD kPollMs = 50;
// A sent message that takes longer than this means the installer hangs.
const UINT kSendTimeoutMs = 10000;

DWORD g_timeout_ms = 30000;  // for every wait, and for finding the frame
HWND g_frame = nullptr;
// The listing commands' state (the registry view) lasts from one command to the next.
observer::Listing g_listing;

// --- output ---------------------------------------------------------------------------------

std::string Utf8(const std::wstring &w) { return observer::Utf8(w.data(), w.size()); }

// A text read from a control as one output line, as the native side shows it too.
std::string Shown(const std::wstring &text) { return observer::Shown(text.data(), text.size()); }

// Lines end in LF alone, so the calling script can compare them as they are.
void Print(const std::string &line) {
  std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), (DWORD)out.size(), &written, nullptr);
}

bool Fail(const std::string &why) {
  Print("error: " + why);
  return false;
}

// --- finding windows ------------------------------------------------------------------------

bool Send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, DWORD_PTR *result) {
  return SendMessageTimeoutW(hwnd, msg, wparam, lparam, SMTO_ABORTIFHUNG, kSendTimeoutMs, result) != 0;
}

std::wstring WindowText(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!Send(hwnd, WM_GETTEXTLENGTH, 0, 0, &length)) return std::wstring();
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!Send(hwnd, WM_GETTEXT, length + 1, (LPARAM)&text[0], &copied)) return std::wstring();
  text.resize(copied);
  return text;
}

// The frame, once it is visible: the installer sets its title while it builds the wizard and
// shows it last.
HWND FindVisibleFrame() {
  HWND frame = FindWindowW(nullptr, kFrameTitle);
  return frame && IsWindowVisible(frame) ? frame : nullptr;
}

bool Frame() {
  if (g_frame && IsWindow(g_frame)) return true;
  DWORD start = GetTickCount();
  while (!(g_frame = FindVisibleFrame())) {
    if (GetTickCount() - start >= g_timeout_ms) return Fail("no visible window titled \"" + Utf8(kFrameTitle) + "\"");
    Sleep(kPollMs);
  }
  return true;
}

bool IsDialogWindow(HWND hwnd) {
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  return lstrcmpW(cls, L"#32770") == 0;
}

// The page a person sees: the one visible dialog among the frame's own children.
HWND VisiblePage(std::string *why) {
  HWND page = nullptr;
  int visible = 0;
  for (HWND child = GetWindow(g_frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsDialogWindow(child) && IsWindowVisible(child)) {
      page = child;
      visible++;
    }
  }
  if (visible != 1) {
    *why = visible ? "more than one page is visible" : "no page is visible";
    return nullptr;
  }
  return page;
}

std::wstring PageHeader(HWND page) {
  for (int id : kHeaderIds)
    if (HWND header = GetDlgItem(page, id)) return WindowText(header);
  return std::wstring();
}

bool Control(int id, HWND *control) {
  if (!Frame()) return false;
  std::string why;
  HWND page = VisiblePage(&why);
  if (!page) return Fail(why);
  *control = GetDlgItem(page, id);
  return *control ? true : Fail("the visible page has no control " + std::to_string(id));
}

// --- arguments ------------------------------------------------------------------------------

bool ParseInt(const wchar_t *text, long *value) {
  if (!text || !*text) return false;
  wchar_t *end = nullptr;
  *value = wcstol(text, &end, 0);
  return *end == L'\0';
}

struct KeyName {
  const wchar_t *name;
  UINT vk;
};
const KeyName kKeys[] = {{L"enter", VK_RETURN}, {L"escape", VK_ESCAPE}, {L"tab", VK_TAB}, {L"space", VK_SPACE}};

bool ParseKey(const wchar_t *text, UINT *vk) {
  for (const KeyName &k : kKeys) {
    if (lstrcmpiW(text, k.name) == 0) {
      *vk = k.vk;
      return true;
    }
  }
  long value = 0;
  if (!ParseInt(text, &value) || value <= 0 || value > 0xFE) return false;
  *vk = (UINT)value;
  return true;
}

// --- commands -------------------------------------------------------------------------------

bool WaitFrame() {
  if (!Frame()) return false;
  Print("frame: " + Shown(WindowText(g_frame)));
  return true;
}

bool Page() {
  if (!Frame()) return false;
  std::string why;
  HWND page = VisiblePage(&why);
  if (!page) return Fail(why);
  Print("page: " + Shown(PageHeader(page)));
  return true;
}

bool WaitPage(const std::wstring &prefix) {
  if (!Frame()) return false;
  DWORD start = GetTickCount();
  std::wstring header;
  for (;;) {
    std::string why;
    if (HWND page = VisiblePage(&why)) {
      header = PageHeader(page);
      if (header.compare(0, prefix.size(), prefix) == 0) break;
    }
    if (GetTickCount() - start >= g_timeout_ms)
      return Fail("no page whose header starts with \"" + Utf8(prefix) + "\"; last seen \"" + Shown(header) + "\"");
    Sleep(kPollMs);
  }
  Print("page: " + Shown(header));
  return true;
}

bool Text(int id) {
  HWND control;
  if (!Control(id, &control)) return false;
  Print("text " + std::to_string(id) + ": " + Shown(WindowText(control)));
  return true;
}

bool WaitText(int id, const std::wstring &want) {
  DWORD start = GetTickCount();
  std::wstring text;
  for (;;) {
    HWND control;
    if (!Control(id, &control)) return false;
    text = WindowText(control);
    if (text == want) break;
    if (GetTickCount() - start >= g_timeout_ms)
      return Fail("text " + std::to_string(id) + " is \"" + Shown(text) + "\", not \"" + Shown(want) + "\"");
    Sleep(kPollMs);
  }
  Print("text " + std::to_string(id) + ": " + Shown(text));
  return true;
}

bool Checked(int id) {
  HWND control;
  DWORD_PTR state = 0;
  if (!Control(id, &control)) return false;
  if (!Send(control, BM_GETCHECK, 0, 0, &state)) return Fail("BM_GETCHECK timed out");
  Print("checked " + std::to_string(id) + ": " + std::to_string(state));
  return true;
}

bool Enabled(int id) {
  HWND control;
  if (!Control(id, &control)) return false;
  Print("enabled " + std::to_string(id) + ": " + (IsWindowEnabled(control) ? "1" : "0"));
  return true;
}

bool Visible(int id) {
  HWND control;
  if (!Control(id, &control)) return false;
  Print("visible " + std::to_string(id) + ": " + (IsWindowVisible(control) ? "1" : "0"));
  return true;
}

// A person can press only a button they can see and that is enabled. BM_CLICK is sent, so
// the click has been handled when this returns; a button that opens a modal window would keep
// it waiting, so "post-click" posts the message instead.
bool Click(int id, bool post) {
  HWND control;
  if (!Control(id, &control)) return false;
  if (!IsWindowVisible(control)) return Fail("control " + std::to_string(id) + " is hidden");
  if (!IsWindowEnabled(control)) return Fail("control " + std::to_string(id) + " is disabled");
  DWORD_PTR result = 0;
  if (post ? !PostMessageW(control, BM_CLICK, 0, 0) : !Send(control, BM_CLICK, 0, 0, &result))
    return Fail("BM_CLICK on " + std::to_string(id) + " failed");
  return true;
}

// A key goes where the keyboard focus of the installer's thread is, as a typed key would.
bool Key(UINT vk) {
  if (!Frame()) return false;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(g_frame, nullptr);
  if (!GetGUIThreadInfo(thread, &info) || !info.hwndFocus) return Fail("the installer has no keyboard focus");
  LPARAM scan = (LPARAM)MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) << 16;
  if (!PostMessageW(info.hwndFocus, WM_KEYDOWN, vk, scan | 1) ||
      !PostMessageW(info.hwndFocus, WM_KEYUP, vk, scan | 1 | (LPARAM)0xC0000000))
    return Fail("posting the key failed");
  return true;
}

// The window of the installer's thread that has the keyboard focus, or null.
HWND FocusWindow() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(g_frame, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The id of the control with the keyboard focus, "none" when no window of the installer's
// thread has it.
bool FocusName(std::string *name) {
  if (!Frame()) return false;
  HWND focus = FocusWindow();
  *name = focus ? std::to_string(GetDlgCtrlID(focus)) : "none";
  return true;
}

bool Focus() {
  std::string name;
  if (!FocusName(&name)) return false;
  Print("focus: " + name);
  return true;
}

// The installer moves the focus with a posted message, which it may not have handled yet
// when a sent click returns; a person would look until the focus shows.
bool WaitFocus(int id) {
  DWORD start = GetTickCount();
  std::string name;
  for (;;) {
    if (!FocusName(&name)) return false;
    if (name == std::to_string(id)) break;
    if (GetTickCount() - start >= g_timeout_ms) return Fail("the focus is on " + name + ", not on " + std::to_string(id));
    Sleep(kPollMs);
  }
  Print("focus: " + name);
  return true;
}

// --- the keyboard alone: real key presses ------------------------------------------------------

// "tab", "shift+tab", "alt+a", "space", "enter", "escape" or a VK number, with any modifiers
// ("shift+", "alt+") in front.
bool ParsePress(std::wstring keys, std::vector<UINT> *modifiers, UINT *vk) {
  for (size_t plus; (plus = keys.find(L'+')) != std::wstring::npos; keys.erase(0, plus + 1)) {
    std::wstring modifier = keys.substr(0, plus);
    if (modifier == L"shift") modifiers->push_back(VK_SHIFT);
    else if (modifier == L"alt") modifiers->push_back(VK_MENU);
    else return false;
  }
  if (keys.size() == 1 && keys[0] >= L'a' && keys[0] <= L'z') {
    *vk = (UINT)(keys[0] - L'a' + 'A');
    return true;
  }
  return ParseKey(keys.c_str(), vk);
}

void AddKey(std::vector<INPUT> *inputs, UINT vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = (WORD)vk;
  in.ki.wScan = (WORD)MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  inputs->push_back(in);
}

// Typed keys reach the foreground window: one of the installer's windows must be it (a window
// it opened, such as the folder picker, counts).
bool InstallerInFront() {
  DWORD thread = GetWindowThreadProcessId(g_frame, nullptr);
  DWORD start = GetTickCount();
  for (;;) {
    HWND front = GetForegroundWindow();
    if (front && GetWindowThreadProcessId(front, nullptr) == thread) return true;
    if (GetTickCount() - start >= g_timeout_ms) return Fail("the installer does not come to the front");
    SetForegroundWindow(g_frame);
    Sleep(kPollMs);
  }
}

// Waits until a window of the installer other than the frame is in front, as a dialog it opened
// (the folder picker) is once it is up.
bool WaitFrontDialog() {
  if (!Frame()) return false;
  DWORD thread = GetWindowThreadProcessId(g_frame, nullptr);
  for (DWORD start = GetTickCount();; Sleep(kPollMs)) {
    HWND front = GetForegroundWindow();
    if (front && front != g_frame && GetWindowThreadProcessId(front, nullptr) == thread && IsWindowVisible(front)) break;
    if (GetTickCount() - start >= g_timeout_ms) return Fail("no dialog of the installer came to the front");
  }
  Print("front: dialog");
  return true;
}

// Real key presses through the system's input queue (SendInput), with the modifiers held down
// around the key, so the installer sees them exactly as typed ones, Shift and Alt included.
bool Press(const std::wstring &keys) {
  std::vector<UINT> modifiers;
  UINT vk = 0;
  if (!ParsePress(keys, &modifiers, &vk)) return Fail("press needs a key such as tab, shift+tab or alt+a");
  if (!Frame() || !InstallerInFront()) return false;
  std::vector<INPUT> inputs;
  for (UINT m : modifiers) AddKey(&inputs, m, false);
  AddKey(&inputs, vk, false);
  AddKey(&inputs, vk, true);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) AddKey(&inputs, *m, true);
  if (SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT)) != inputs.size()) return Fail("SendInput failed");
  return true;
}

// What a person uses on a page: push buttons and check boxes (not group boxes), edits, lists.
bool Usable(HWND control) {
  wchar_t cls[32] = {};
  GetClassNameW(control, cls, 32);
  if (lstrcmpiW(cls, L"Button") == 0) return (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
  return lstrcmpiW(cls, L"Edit") == 0 || lstrcmpiW(cls, L"ListBox") == 0;
}

// Reading order: a control wholly above another comes first; side by side, the left one.
bool ReadsBefore(HWND a, HWND b) {
  RECT ra = {}, rb = {};
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  if (ra.bottom <= rb.top) return true;
  if (rb.bottom <= ra.top) return false;
  return ra.left < rb.left;
}

std::string Ids(std::vector<HWND> controls, HWND first) {
  auto at = std::find(controls.begin(), controls.end(), first);
  if (at != controls.end()) std::rotate(controls.begin(), at, controls.end());
  std::string out;
  for (HWND c : controls) out += (out.empty() ? "" : " ") + std::to_string(GetDlgCtrlID(c));
  return out;
}

// Walks the visible page with the keyboard alone: Tab as many times as the page has usable
// controls, then Shift+Tab as often, each a real key press. After every key the focus must have
// moved, to a visible, enabled control of the page, and button 1 must still be the page's
// default. Prints the usable controls in reading order, then where Tab and Shift+Tab went (read
// from the first control in reading order; Shift+Tab's walk reversed), then any problem:
//
//   reading: ID...          tab: ID...          shift-tab: ID...
//   stuck after KEY: ID     lost after KEY      hidden or disabled after KEY: ID
//   outside the page after KEY: ID              default after KEY: ID
bool TabWalk() {
  if (!Frame()) return false;
  std::string why;
  HWND page = VisiblePage(&why);
  if (!page) return Fail(why);
  std::vector<HWND> reading;
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c) && IsWindowEnabled(c) && Usable(c)) reading.push_back(c);
  std::stable_sort(reading.begin(), reading.end(), ReadsBefore);
  if (reading.size() < 2) return Fail("the page has fewer than two usable controls");
  std::vector<HWND> walked[2];
  std::vector<std::string> problems;
  for (int back = 0; back < 2; ++back) {
    const wchar_t *key = back ? L"shift+tab" : L"tab";
    const std::string name = back ? "Shift+Tab" : "Tab";
    for (size_t i = 0; i < reading.size(); ++i) {
      HWND before = FocusWindow(), focus = before;
      if (!Press(key)) return false;
      for (DWORD start = GetTickCount(); focus == before && GetTickCount() - start < 5000; focus = FocusWindow())
        Sleep(kPollMs);
      walked[back].push_back(focus);
      std::string id = focus ? std::to_string(GetDlgCtrlID(focus)) : "";
      if (!focus) problems.push_back("lost after " + name);
      else if (focus == before) problems.push_back("stuck after " + name + ": " + id);
      else if (GetParent(focus) != page) problems.push_back("outside the page after " + name + ": " + id);
      else if (!IsWindowVisible(focus) || !IsWindowEnabled(focus)) problems.push_back("hidden or disabled after " + name + ": " + id);
      DWORD_PTR def = 0;
      if (!Send(page, DM_GETDEFID, 0, 0, &def)) return Fail("DM_GETDEFID timed out");
      if (HIWORD(def) != DC_HASDEFID || LOWORD(def) != IDC_NEXT)
        problems.push_back("default after " + name + ": " + std::to_string(LOWORD(def)));
    }
  }
  std::reverse(walked[1].begin(), walked[1].end());
  Print("reading: " + Ids(reading, reading.front()));
  Print("tab: " + Ids(walked[0], reading.front()));
  Print("shift-tab: " + Ids(walked[1], reading.front()));
  for (const std::string &p : problems) Print(p);
  return true;
}

// A control's client area on the screen, "x y width height", for a screenshot of it alone.
bool ControlRect(int id) {
  HWND control;
  if (!Control(id, &control)) return false;
  RECT r;
  POINT origin = {0, 0};
  if (!GetClientRect(control, &r) || !ClientToScreen(control, &origin)) return Fail("no client area");
  Print("control-rect " + std::to_string(id) + ": " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
        std::to_string(r.right) + " " + std::to_string(r.bottom));
  return true;
}

bool WaitChecked(int id, long want) {
  DWORD start = GetTickCount();
  DWORD_PTR state = 0;
  for (;;) {
    HWND control;
    if (!Control(id, &control)) return false;
    if (!Send(control, BM_GETCHECK, 0, 0, &state)) return Fail("BM_GETCHECK timed out");
    if ((long)state == want) break;
    if (GetTickCount() - start >= g_timeout_ms)
      return Fail("check box " + std::to_string(id) + " is " + std::to_string((long)state) + ", not " + std::to_string(want));
    Sleep(kPollMs);
  }
  Print("checked " + std::to_string(id) + ": " + std::to_string((long)state));
  return true;
}

bool List() {
  HWND list;
  DWORD_PTR count = 0;
  if (!Control(IDC_DETAILS_LIST, &list)) return false;
  if (!Send(list, LB_GETCOUNT, 0, 0, &count)) return Fail("LB_GETCOUNT timed out");
  Print("list-count: " + std::to_string((long)count));
  for (DWORD_PTR i = 0; i < count; i++) {
    DWORD_PTR length = 0;
    if (!Send(list, LB_GETTEXTLEN, i, 0, &length) || (LONG_PTR)length < 0) return Fail("LB_GETTEXTLEN failed");
    std::wstring line(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!Send(list, LB_GETTEXT, i, (LPARAM)&line[0], &copied) || (LONG_PTR)copied < 0) return Fail("LB_GETTEXT failed");
    line.resize(copied);
    Print("list: " + Shown(line));
  }
  return true;
}

bool Progress() {
  HWND bar;
  DWORD_PTR pos = 0;
  if (!Control(IDC_PROGRESS_BAR, &bar)) return false;
  if (!Send(bar, PBM_GETPOS, 0, 0, &pos)) return Fail("PBM_GETPOS timed out");
  Print("progress: " + std::to_string((long)pos));
  return true;
}

// The frame's client area on the screen, "x y width height": what a screenshot shows of it
// when no window manager draws a caption.
bool Rect() {
  if (!Frame()) return false;
  RECT r;
  POINT origin = {0, 0};
  if (!GetClientRect(g_frame, &r) || !ClientToScreen(g_frame, &origin)) return Fail("the frame has no client area");
  Print("rect: " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " + std::to_string(r.right) + " " +
        std::to_string(r.bottom));
  return true;
}

// --- layout at the installer's DPI ------------------------------------------------------------

// The dialogs' font as resources/setup.rc gives it, and the template size of every page.
const wchar_t kDialogFace[] = L"Calibri";
const int kDialogPoints = 11;
const int kDialogWeight = 400;
const int kPageDluWidth = 280;
const int kPageDluHeight = 162;

typedef UINT(WINAPI *GetDpiForWindowFn)(HWND);
typedef int(WINAPI *GetSystemMetricsForDpiFn)(int, UINT);
typedef BOOL(WINAPI *SetProcessDpiAwarenessContextFn)(HANDLE);

void *User32Proc(const char *name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? (void *)GetProcAddress(user32, name) : nullptr;
}

// Window rectangles of another process's windows come in physical pixels only to a program
// that is itself aware of the DPI; older systems know only the system-wide form of the call.
void BecomeDpiAware() {
  auto set_context = (SetProcessDpiAwarenessContextFn)User32Proc("SetProcessDpiAwarenessContext");
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is the pseudo-handle -4.
  if (set_context && set_context((HANDLE)(INT_PTR)-4)) return;
  SetProcessDPIAware();
}

// The DPI the frame is drawn at: the window's own where the system knows it, else the screen's.
UINT FrameDpi() {
  if (auto for_window = (GetDpiForWindowFn)User32Proc("GetDpiForWindow"))
    if (UINT dpi = for_window(g_frame)) return dpi;
  HDC screen = GetDC(nullptr);
  UINT dpi = (UINT)GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int MetricForDpi(int index, UINT dpi) {
  if (auto for_dpi = (GetSystemMetricsForDpiFn)User32Proc("GetSystemMetricsForDpi")) return for_dpi(index, dpi);
  return MulDiv(GetSystemMetrics(index), (int)dpi, 96);
}

bool DpiCommand() {
  if (!Frame()) return false;
  Print("dpi: " + std::to_string(FrameDpi()));
  return true;
}

std::string Size(LONG width, LONG height) { return std::to_string(width) + "x" + std::to_string(height); }

// A device context with the dialogs' font at DPI selected; its base units as the dialog
// manager takes them: the height of the font, and the average width of the 52 letters rounded.
struct Measure {
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  LONG base_x = 0, base_y = 0;

  explicit Measure(UINT dpi) {
    dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf = {};
    lf.lfHeight = -MulDiv(kDialogPoints, (int)dpi, 72);
    lf.lfWeight = kDialogWeight;
    lf.lfCharSet = ANSI_CHARSET;  // character set 0, as in the templates
    lstrcpynW(lf.lfFaceName, kDialogFace, LF_FACESIZE);
    font = CreateFontIndirectW(&lf);
    old = SelectObject(dc, font);
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE extent = {};
    GetTextExtentPoint32W(dc, letters, 52, &extent);
    base_x = (extent.cx / 26 + 1) / 2;
    base_y = tm.tmHeight;
  }
  ~Measure() {
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
  }
  Measure(const Measure &) = delete;
  Measure &operator=(const Measure &) = delete;

  // The text's extent: on one line, or broken into lines at WIDTH as a static breaks it.
  SIZE Text(const std::wstring &text, UINT flags, LONG width) {
    RECT r = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), (int)text.size(), &r, flags | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
  }
};

std::wstring ClassOf(HWND hwnd) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  return cls;
}

// What TEXT in CONTROL needs, with the room the control leaves around it, and whether the
// control shows a text at all. Statics other than text ones (icons, frames) and the other
// classes are only placed, not measured.
bool TextNeeds(HWND control, Measure *m, UINT dpi, const RECT &client, SIZE *needs) {
  std::wstring text = WindowText(control);
  if (text.empty()) return false;
  LONG style = GetWindowLongW(control, GWL_STYLE);
  std::wstring cls = ClassOf(control);
  if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
    LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return false;
    UINT flags = DT_EXPANDTABS | (type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK);
    if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
    *needs = m->Text(text, flags, client.right);
    return true;
  }
  if (lstrcmpiW(cls.c_str(), L"Button") != 0) return false;
  SIZE t = m->Text(text, DT_SINGLELINE, client.right);
  // The margins a push button keeps for its raised edge and the focus rectangle inside it.
  LONG edge_x = MetricForDpi(SM_CXEDGE, dpi) + 1, edge_y = MetricForDpi(SM_CYEDGE, dpi) + 1;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      *needs = {t.cx + 2 * edge_x, t.cy + 2 * edge_y};
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      // The box, a gap of a few pixels, then the label on one line.
      *needs = {MetricForDpi(SM_CXMENUCHECK, dpi) + MulDiv(3, (int)dpi, 96) + t.cx, t.cy};
      return true;
    case BS_GROUPBOX:
      // The caption sits in the top edge, between the frame's corners.
      *needs = {t.cx + 2 * edge_x, t.cy};
      return true;
    default:
      return false;
  }
}

// A window's rectangle in the client coordinates of PARENT.
RECT RectIn(HWND hwnd, HWND parent) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, parent, (POINT *)&r, 2);
  return r;
}

bool Inside(const RECT &r, const RECT &bounds) {
  return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

std::string Placed(const RECT &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + Size(r.right - r.left, r.bottom - r.top);
}

bool Layout() {
  if (!Frame()) return false;
  std::string why;
  HWND page = VisiblePage(&why);
  if (!page) return Fail(why);
  UINT dpi = FrameDpi();
  Measure m(dpi);
  int problems = 0;
  auto problem = [&](const std::string &line) {
    Print(line);
    problems++;
  };

  RECT frame_client = {}, page_client = {};
  GetClientRect(g_frame, &frame_client);
  GetClientRect(page, &page_client);
  LONG want_w = MulDiv(kPageDluWidth, m.base_x, 4), want_h = MulDiv(kPageDluHeight, m.base_y, 8);
  if (page_client.right != want_w || page_client.bottom != want_h)
    problem("font: page " + Size(page_client.right, page_client.bottom) + ", the font gives " + Size(want_w, want_h));
  RECT page_rect = RectIn(page, g_frame);
  if (!Inside(page_rect, frame_client))
    problem("outside page: " + Placed(page_rect) + ", frame client " + Size(frame_client.right, frame_client.bottom));

  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    std::string id = std::to_string(GetDlgCtrlID(child));
    RECT placed = RectIn(child, page);
    if (!Inside(placed, page_client))
      problem("outside " + id + ": " + Placed(placed) + ", page " + Size(page_client.right, page_client.bottom));
    RECT client = {};
    GetClientRect(child, &client);
    SIZE needs = {};
    if (TextNeeds(child, &m, dpi, client, &needs) && (needs.cx > client.right || needs.cy > client.bottom))
      problem("clipped " + id + ": needs " + Size(needs.cx, needs.cy) + ", has " + Size(client.right, client.bottom));
  }
  if (!problems) Print("layout: ok");
  return true;
}

bool WaitExit() {
  DWORD start = GetTickCount();
  while ((g_frame && IsWindow(g_frame)) || FindWindowW(nullptr, kFrameTitle)) {
    if (GetTickCount() - start >= g_timeout_ms) return Fail("the installer's window is still there");
    Sleep(kPollMs);
  }
  Print("exit: window closed");
  return true;
}

// A screen reader's question: the control's client object, and its name.
bool AccName(int id) {
  HWND control;
  if (!Control(id, &control)) return false;
  std::string line = "accname " + std::to_string(id) + ": ";
  IAccessible *object = nullptr;
  HRESULT hr = AccessibleObjectFromWindow(control, (DWORD)OBJID_CLIENT, IID_IAccessible, (void **)&object);
  BSTR name = nullptr;
  if (SUCCEEDED(hr)) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    hr = object->get_accName(self, &name);
    object->Release();
  }
  char code[16];
  snprintf(code, sizeof code, "%08lx", (unsigned long)hr);
  if (hr == S_OK && name) line += Shown(std::wstring(name, SysStringLen(name)));
  else line += std::string("error 0x") + code;
  SysFreeString(name);
  Print(line);
  return true;
}

// --- what an installation left ------------------------------------------------------------

bool Security(const std::wstring &path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD error = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, nullptr, nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return Fail("GetNamedSecurityInfoW " + Utf8(path) + ": error " + std::to_string(error));
  LPWSTR text = nullptr;
  BOOL converted = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr);
  LocalFree(descriptor);
  if (!converted) return Fail("ConvertSecurityDescriptorToStringSecurityDescriptorW " + Utf8(path));
  Print("security: " + Utf8(text));
  LocalFree(text);
  return true;
}

// Runs the command at args[*i], taking its operands from the following arguments.
bool Run(int argc, wchar_t **args, int *i) {
  const std::wstring cmd = args[(*i)++];
  auto operand = [&](const wchar_t **text) {
    if (*i >= argc) return false;
    *text = args[(*i)++];
    return true;
  };
  auto number = [&](long *value) {
    const wchar_t *text = nullptr;
    return operand(&text) && ParseInt(text, value);
  };
  long n = 0;
  const wchar_t *s = nullptr;
  UINT vk = 0;
  if (cmd == L"wait-frame") return WaitFrame();
  if (cmd == L"page") return Page();
  if (cmd == L"focus") return Focus();
  if (cmd == L"list") return List();
  if (cmd == L"progress") return Progress();
  if (cmd == L"rect") return Rect();
  if (cmd == L"dpi") return DpiCommand();
  if (cmd == L"layout") return Layout();
  if (cmd == L"wait-exit") return WaitExit();
  if (cmd == L"wait-page") return operand(&s) ? WaitPage(s) : Fail("wait-page needs a header prefix");
  if (cmd == L"wait-focus") return number(&n) ? WaitFocus((int)n) : Fail("wait-focus needs a control id");
  if (cmd == L"text") return number(&n) ? Text((int)n) : Fail("text needs a control id");
  if (cmd == L"checked") return number(&n) ? Checked((int)n) : Fail("checked needs a control id");
  if (cmd == L"enabled") return number(&n) ? Enabled((int)n) : Fail("enabled needs a control id");
  if (cmd == L"visible") return number(&n) ? Visible((int)n) : Fail("visible needs a control id");
  if (cmd == L"click") return number(&n) ? Click((int)n, false) : Fail("click needs a control id");
  if (cmd == L"post-click") return number(&n) ? Click((int)n, true) : Fail("post-click needs a control id");
  if (cmd == L"key") return operand(&s) && ParseKey(s, &vk) ? Key(vk) : Fail("key needs enter, escape, tab, space or a VK number");
  if (cmd == L"press") return operand(&s) ? Press(s) : Fail("press needs a key");
  if (cmd == L"tab-walk") return TabWalk();
  if (cmd == L"accname") return number(&n) ? AccName((int)n) : Fail("accname needs a control id");
  if (cmd == L"wait-front-dialog") return WaitFrontDialog();
  if (cmd == L"control-rect") return number(&n) ? ControlRect((int)n) : Fail("control-rect needs a control id");
  if (cmd == L"wait-checked") {
    long want = 0;
    if (!number(&n) || !number(&want)) return Fail("wait-checked needs a control id and a state");
    return WaitChecked((int)n, want);
  }
  if (observer::IsCommand(Utf8(cmd))) {
    if (!operand(&s)) return Fail(Utf8(cmd) + " needs an operand");
    g_listing.out.clear();
    bool ok = observer::Run(&g_listing, Utf8(cmd), Utf8(s));
    // Output without its last line end: Print adds one per line.
    if (!g_listing.out.empty()) Print(g_listing.out.substr(0, g_listing.out.size() - 1));
    return ok || Fail(g_listing.error);
  }
  if (cmd == L"security") return operand(&s) ? Security(s) : Fail("security needs a path");
  if (cmd == L"wait-text") {
    if (!number(&n) || !operand(&s)) return Fail("wait-text needs a control id and a text");
    return WaitText((int)n, s);
  }
  if (cmd == L"sleep") {
    if (!number(&n) || n < 0) return Fail("sleep needs milliseconds");
    Sleep((DWORD)n);
    return true;
  }
  if (cmd == L"timeout") {
    if (!number(&n) || n <= 0) return Fail("timeout needs seconds");
    g_timeout_ms = (DWORD)n * 1000;
    return true;
  }
  return Fail("unknown command \"" + Utf8(cmd) + "\"");
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc < 2) {
    Print("usage: wine_driver COMMAND... (wait-frame, page, wait-page PREFIX, text ID, wait-text ID TEXT, "
          "checked ID, wait-checked ID N, enabled ID, visible ID, focus, wait-focus ID, click ID, post-click ID, key NAME, "
          "press KEY, tab-walk, accname ID, wait-front-dialog, control-rect ID, list, progress, "
          "rect, dpi, layout, wait-exit, sleep MS, timeout S, view 32|64, regdump KEYPATH, files DIR, hashes DIR, security PATH)");
    return 2;
  }
  BecomeDpiAware();
  // Active Accessibility's objects are COM objects (accname).
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (int i = 1; i < argc;)
    if (!Run(argc, argv, &i)) return 1;
  return 0;
}
