/// \file
/// winsim's <sddl.h>: the conversion from the security descriptor text form.
#pragma once

#include <windows.h>

#define SDDL_REVISION_1 1

// Supported text: one "D:" part (no owner, group or audit part) with the flags P
// (protected), AI and AR, then access-allowed and access-denied entries "(A;flags;rights;;;sid)"
// with the flags OI, CI, NP, IO and ID, the rights FA, FR, FW, FX, GA, GR, GW, GX or a hex
// number, and the SIDs SY, BA, BU, AU, WD and CO. Anything else fails with
// ERROR_INVALID_PARAMETER. The descriptor is given back with LocalFree.
WINSIM_EXTERN_C BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(
    LPCWSTR text, DWORD revision, PSECURITY_DESCRIPTOR *descriptor, PULONG size);
