/// \file
/// The removal plan: the registry entries an installation writes (install/registration.cpp), in
/// the order they are removed; the programs are named in shell/component_names.h.
#include "uninstall/uninstall.h"

// The verbs and ProgIDs are ours alone: they go with their subtrees. An extension key is
// shared with whichever program holds the type now, so it goes only while it still names ours.
const RegistryRemoval UNINSTALL_REGISTRY_ENTRIES[] = {
    {REMOVE_KEY_TREE, L"Software\\Classes\\Directory\\shell\\MicroChime", NULL},
    {REMOVE_KEY_TREE, L"Software\\Classes\\SystemFileAssociations\\audio\\shell\\MicroChime", NULL},
    {REMOVE_EXTENSION_IF_OURS, L"Software\\Classes\\.qtxt", L"QuietQuill.Document"},
    {REMOVE_KEY_TREE, L"Software\\Classes\\QuietQuill.Document", NULL},
    {REMOVE_EXTENSION_IF_OURS, L"Software\\Classes\\.qzv", L"LockQZV.File"},
    {REMOVE_KEY_TREE, L"Software\\Classes\\LockQZV.File", NULL},
    {REMOVE_EXTENSION_IF_OURS, L"Software\\Classes\\.fro", L"Frostbin.File"},
    {REMOVE_KEY_TREE, L"Software\\Classes\\Frostbin.File", NULL},
    // The record of the installation: last, so that it stays while anything else does. The
    // uninstall entry goes before "AppPath": an entry left behind always leads to an
    // uninstaller that still finds its installation.
    {REMOVE_KEY_TREE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tevorlyn", NULL},
    {REMOVE_VALUE, UNINSTALL_VENDOR_KEY, UNINSTALL_APP_PATH_VALUE},
};

const DWORD UNINSTALL_REGISTRY_ENTRY_COUNT = sizeof UNINSTALL_REGISTRY_ENTRIES / sizeof UNINSTALL_REGISTRY_ENTRIES[0];
const DWORD UNINSTALL_RECORD_ENTRY_COUNT = 2;
