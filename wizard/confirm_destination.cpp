/// \file
/// ConfirmDestination: Install on the Destination page. A destination that only administrators
/// can change is installed into at once; any other only when the person, told what that means,
/// says so. No is the default and keeps the Destination page, with nothing written.
#include "install/install.h"
#include "wizard/wizard.h"

#include "common/text_copy.h"

static const WCHAR kCaption[] = L"" PRODUCT_NAME;
static const WCHAR kQuestion[] =
    L"Users other than administrators can change this folder:\n\n";
static const WCHAR kConsequence[] =
    L"\n\nThey could replace the programs installed there, and the uninstaller would then run "
    L"their program with administrator rights.\n\n"
    L"A folder under Program Files is safe from that. Install into this folder anyway?";

BOOL ConfirmDestination(SetupState *state) {
  JudgeDestination(state);
  if (state->judged.trusted) return TRUE;
  const DWORD units = SETUP_PATH_UNITS + sizeof kQuestion / sizeof(WCHAR) + sizeof kConsequence / sizeof(WCHAR);
  WCHAR text[units];
  if (!CopyText(text, units, kQuestion) || !AppendText(text, units, state->install_dir) ||
      !AppendText(text, units, kConsequence))
    return FALSE;
  return MessageBoxW(state->main_window, text, kCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
