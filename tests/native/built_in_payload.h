// LoadPayload on the payload fixture the test executable was built with, in a fresh world.
#pragma once
#include "support/test_support.h"
#include "state/setup_state.h"

inline DWORD LoadBuiltInPayload(SetupState *state) {
  testing_support::NewTestFolder();
  ZeroMemory(state, sizeof *state);
  InitSetupState(state);
  state->instance = GetModuleHandleW(nullptr);
  return LoadPayload(state);
}
