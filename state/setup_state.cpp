/// \file
/// The state record's constructor, the process-wide pointer to the one instance, and the
/// payload loaded into the record.
#include "state/setup_state.h"

#include <stddef.h>

SetupState *g_setup = NULL;

DWORD LoadPayload(SetupState *state) {
  PayloadSource source = {state->instance, &state->payload_data, &state->payload_size};
  return LoadPayloadImage(&source, &state->output, state->entries);
}

SetupState *InitSetupState(SetupState *state) {
  // Everything from instance through entries starts zero or null; scratch is left alone
  // (the caller zero-fills the whole record first).
  ZeroMemory(state, offsetof(SetupState, output));
  InitOutputBuffer(&state->output);
  for (DWORD i = 0; i < COMPONENT_COUNT; ++i) state->component_names[i] = PACK_PROGRAM_NAMES[i];
  state->component_names[COMPONENT_COUNT] = PACK_UNINSTALLER_NAME;
  return state;
}
