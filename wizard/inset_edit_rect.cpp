/// \file
/// InsetEditRect: the licence edit's margin, its formatting rectangle moved in from the top
/// left corner.
#include "wizard/wizard.h"

void InsetEditRect(HWND edit, int dx, int dy) {
  RECT rect = {0, 0, 0, 0};
  SendMessageW(edit, EM_GETRECT, 0, (LPARAM)&rect);
  rect.left += dx;
  rect.top += dy;
  SendMessageW(edit, EM_SETRECT, 0, (LPARAM)&rect);
}
