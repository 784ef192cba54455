/// \file
/// Inspection for tests: window and control state read straight from winsim's records, so
/// looking never sends a message to a window procedure.
#include "../user/user.h"

namespace winsim {
namespace {

// Answers a test's questions about windows and controls by reading winsim's window records
// directly, so no window procedure is sent a message. Most readers go through Look, which readies
// the world and maps the handle to its record. A handle that is not a live window gets a neutral
// answer (empty text, 0, -1, null or a zero rectangle) instead of an error.
const Window *Look(HWND hwnd) {
  EnsureReady();
  return Win(hwnd);
}

}  // namespace

std::string Text(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? ToUtf8(w->text) : std::string();
}

// A handle that is not a live window is false before VisibleChain is consulted.
bool Visible(HWND hwnd) { return Look(hwnd) && VisibleChain(hwnd); }

bool Enabled(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w && !(w->style & WS_DISABLED);
}

int Checked(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->check : -1;
}

HWND Focus() {
  EnsureReady();
  return User().focus;
}

std::string ClassName(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->class_name : std::string();
}

DWORD Style(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->style : 0;
}

DWORD ExStyle(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->ex_style : 0;
}

// Reads through GetWindowRect to get screen coordinates; a handle that is not a window keeps the
// zero rectangle.
RECT WindowRect(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  if (Look(hwnd)) GetWindowRect(hwnd, &r);
  return r;
}

WORD TitleOrdinal(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->title_ordinal : 0;
}

size_t WindowCount() {
  EnsureReady();
  return User().windows.size();
}

std::vector<std::string> ListBoxLines(HWND listbox) {
  std::vector<std::string> lines;
  if (const Window *w = Look(listbox))
    for (const std::u16string &item : w->items) lines.push_back(ToUtf8(item));
  return lines;
}

// -1 marks a handle that is not a window, since 0 is a real top index.
int ListBoxTopIndex(HWND listbox) {
  const Window *w = Look(listbox);
  return w ? w->top_index : -1;
}

int ListBoxHorizontalExtent(HWND listbox) {
  const Window *w = Look(listbox);
  return w ? w->horizontal_extent : -1;
}

// A live window of another kind also answers -1, never its stored progress field.
int ProgressPos(HWND progress) {
  const Window *w = Look(progress);
  return w && w->kind == Kind::kProgress ? w->progress : -1;
}

RECT EditFormattingRect(HWND edit) {
  const Window *w = Look(edit);
  return w ? w->format_rect : RECT{0, 0, 0, 0};
}

HICON SmallIcon(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->icons[ICON_SMALL] : nullptr;
}

HICON BigIcon(HWND hwnd) {
  const Window *w = Look(hwnd);
  return w ? w->icons[ICON_BIG] : nullptr;
}

}  // namespace winsim
