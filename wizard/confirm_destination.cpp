/// \file
/// ConfirmDestination: Install on the Destination page. A destination that only administrators
/// can change is installed into at once; any other only when the person, told what that means,
/// says so. No is the default and keeps the Destination page, with nothing written; so does a
/// destination that cannot be checked at all, about which there is nothing to ask.
#include "destination/destination.h"
#include "wizard/wizard.h"

#include "common/text_copy.h"

static const WCHAR kCaption[] = L"" PRODUCT_NAME;
static const WCHAR kUncheckable[] = L"Setup cannot find out who may change this folder:\n\n";
static const WCHAR kChooseAnother[] = L"\n\nChoose another folder.";
static const WCHAR kQuestion[] =
    L"Users other than administrators can change this folder:\n\n";
static const WCHAR kPathGiven[] = L"\n\n(";
static const WCHAR kLeadsThere[] = L" leads there.)";
static const WCHAR kConsequence[] =
    L"\n\nThey could replace the programs installed there, and the uninstaller would then run "
    L"their program with administrator rights.\n\n"
    L"A folder under Program Files is safe from that. Install into this folder anyway?";

// The question names the folder the files would really land in, and the path given when that
// only leads there.
static BOOL AskText(const SetupState *state, LPWSTR text, DWORD units) {
  const JudgedDestination *judged = &state->judged;
  if (!judged->elsewhere) return JoinText(text, units, kQuestion, state->install_dir, kConsequence);
  return JoinText(text, units, kQuestion, judged->final_path, kPathGiven) &&
         AppendText(text, units, state->install_dir) && AppendText(text, units, kLeadsThere) &&
         AppendText(text, units, kConsequence);
}

BOOL ConfirmDestination(SetupState *state) {
  JudgeDestination(state);
  if (state->judged.trusted) return TRUE;
  const DWORD units = 2 * SETUP_PATH_UNITS + (sizeof kQuestion + sizeof kPathGiven + sizeof kLeadsThere +
                                              sizeof kConsequence) / sizeof(WCHAR);
  WCHAR text[units];
  // Without its real path nothing written there could be matched to it: Yes would fail every write.
  if (!state->judged.judged) {
    if (JoinText(text, units, kUncheckable, state->install_dir, kChooseAnother))
      MessageBoxW(state->main_window, text, kCaption, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  if (!AskText(state, text, units)) return FALSE;
  return MessageBoxW(state->main_window, text, kCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
