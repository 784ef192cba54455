/// \file
/// The destination: the folder the programs are written into. It is judged before anything is
/// written (who may change it and every folder above it, where it really lies), held from the
/// first write to the end of the last step, written into one file at a time by its real path,
/// and released. Everything else of it is the module's own (destination_parts.h).
#pragma once
#include <windows.h>

#include "state/setup_state.h"

// Judges install_dir into state->judged: administrators-only or not, and where it really lies.
// Writes nothing.
void JudgeDestination(SetupState *state);
// Before the first write: walks the judged real path from its root, making what is missing, and
// holds the destination. FALSE: nothing may be written there now.
BOOL HoldDestination(SetupState *state);
// Writes payload entry `row` to the file named in install_dir, by the destination's real path,
// with the protected list where the destination is not administrators-only; WRITE_OK on success.
DWORD WriteDestinationFile(SetupState *state, DWORD row, BOOL with_time);
void ReleaseDestination(SetupState *state);
