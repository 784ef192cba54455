/// \file
/// The state record's constructor and the process-wide pointer to the one instance.
#include "shell/setup_state.h"

#include <stddef.h>

SetupState *g_setup = NULL;

SetupState *InitSetupState(SetupState *state) {
  // Everything from instance through entries starts zero or null; scratch is left alone
  // (the caller zero-fills the whole record first).
  ZeroMemory(state, offsetof(SetupState, output));
  InitOutputBuffer(&state->output);
  for (DWORD i = 0; i < COMPONENT_COUNT; ++i) state->component_names[i] = PACK_PROGRAM_NAMES[i];
  state->component_names[COMPONENT_COUNT] = PACK_UNINSTALLER_NAME;
  return state;
}
