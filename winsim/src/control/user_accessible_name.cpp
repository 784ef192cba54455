/// \file
/// AccessibleName: the name Active Accessibility gives a standard control, as a screen reader
/// reads it: an annotated name, else the control's own text, else its label's.
#include "../user/user.h"

namespace winsim {
namespace {

// A name as shown: the mnemonic marker left out, a doubled one kept once.
std::u16string WithoutMnemonic(const std::u16string &text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') break;
    out += text[i];
  }
  return out;
}

bool NamedByOwnText(const Window &w) { return w.kind == Kind::kButton || w.kind == Kind::kStatic; }

// The label: the sibling created just before the control, when it is a static text.
const Window *Label(const Window &w) {
  const Window *parent = Win(w.parent);
  if (!parent) return nullptr;
  const Window *before = nullptr;
  for (HWND c : parent->children) {
    if (c == w.handle) break;
    before = Win(c);
  }
  if (!before || before->kind != Kind::kStatic || (before->style & 0x1F) == SS_ICON) return nullptr;
  return before;
}

}  // namespace

std::string AccessibleName(HWND hwnd) {
  EnsureReady();
  const Window *w = Win(hwnd);
  if (!w) return std::string();
  if (w->name_annotated) return ToUtf8(w->annotated_name);
  if (NamedByOwnText(*w)) return ToUtf8(WithoutMnemonic(w->text));
  const Window *label = Label(*w);
  return label ? ToUtf8(WithoutMnemonic(label->text)) : std::string();
}

}  // namespace winsim
