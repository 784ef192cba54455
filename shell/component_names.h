/// \file
/// The eight programs of Tevorlyn App Pack, in the order of the payload and the Components
/// page: named once here for the installer and the uninstaller.
#pragma once
#include <windows.h>

const DWORD PACK_PROGRAM_COUNT = 8;

inline const LPCWSTR PACK_PROGRAM_NAMES[PACK_PROGRAM_COUNT] = {
    L"Zirvex", L"PanelTwine", L"CloakBeacon", L"Tumbly", L"MicroChime", L"QuietQuill", L"LockQZV", L"Frostbin",
};
