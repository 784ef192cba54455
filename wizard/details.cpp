/// \file
/// ShowDetails: the Progress page's details list revealed in place of its button.
#include "resources/resource_ids.h"
#include "wizard/wizard.h"

void ShowDetails(void) {
  SetupState *state = g_setup;
  SendMessageW(state->details_list, LB_SETHORIZONTALEXTENT, GetSystemMetrics(SM_CXSCREEN) / 2, 0);
  ShowWindow(GetDlgItem(state->pages[PAGE_PROGRESS], IDC_SHOW_DETAILS), SW_HIDE);
  ShowWindow(state->details_list, SW_SHOW);
  SetFocus(state->details_list);
}
