/// \file
/// NameControls: screen-reader names for the controls that Active Accessibility would leave
/// unnamed or name after an unrelated text, given by Dynamic Annotation.
#include <oleacc.h>

#include "resources/resource_ids.h"
#include "wizard/wizard.h"

struct ControlName {
  DWORD page;
  int control;
  int label;     // a control whose text is the name, or 0
  LPCWSTR name;  // the name itself when there is no such control
};

// A standard edit, list or progress bar is named after the static text just before it in its
// template. The licence and the details list have none before them, the destination edit
// follows its group box, and the progress bar follows the status line, which changes.
static const ControlName kControlNames[] = {
    {PAGE_LICENSE, IDC_LICENSE_TEXT, 0, L"License Agreement"},
    {PAGE_DESTINATION, IDC_DESTINATION_EDIT, IDC_DESTINATION_GROUP, NULL},
    {PAGE_PROGRESS, IDC_DETAILS_LIST, 0, L"Details"},
    {PAGE_PROGRESS, IDC_PROGRESS_BAR, 0, L"Progress"},
};

static const int kLabelUnits = 32;

// Best effort: without the annotation service the controls keep the names the system gives.
void NameControls(SetupState *state) {
  IAccPropServices *services = NULL;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, NULL, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              (void **)&services)))
    return;
  for (const ControlName &n : kControlNames) {
    HWND page = state->pages[n.page];
    WCHAR label[kLabelUnits];
    LPCWSTR name = n.name;
    if (n.label) {
      label[0] = 0;
      GetDlgItemTextW(page, n.label, label, kLabelUnits);
      name = label;
    }
    services->SetHwndPropStr(GetDlgItem(page, n.control), (DWORD)OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, name);
  }
  services->Release();
}
