/// \file
/// winsim's <sddl.h>: the conversion from the security descriptor text form.
#pragma once

#include <windows.h>

#define SDDL_REVISION_1 1

// Supported text: an optional owner part "O:sid", then an optional "D:" part (no group or
// audit part) with the flags P (protected), AI and AR, then access-allowed and access-denied
// entries "(A;flags;rights;;;sid)" with the flags OI, CI, NP, IO and ID, the rights FA, FR, FW,
// FX, GA, GR, GW, GX or a hex number. A SID is one of the aliases SY, BA, BU, AU, WD and CO or
// written out ("S-1-5-21-1-2-3-1001"). Anything else fails with ERROR_INVALID_PARAMETER. The
// descriptor is self-relative, *size its length; it is given back with LocalFree.
WINSIM_EXTERN_C BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(
    LPCWSTR text, DWORD revision, PSECURITY_DESCRIPTOR *descriptor, PULONG size);
