/// \file
/// The removal plan: the registry entries an installation writes (install/registration.cpp), in
/// the order they are removed; the names, keys and file types come from common/product.h.
#include "uninstall/uninstall.h"

// One file type: its extension while it names our ProgID, then the ProgID's key.
#define FILE_TYPE_REMOVALS(program, extension, prog_id, description)                  \
  {REMOVE_EXTENSION_IF_OURS, PRODUCT_CLASSES_KEY_PATH L"" extension, L"" prog_id}, \
      {REMOVE_KEY_TREE, PRODUCT_CLASSES_KEY_PATH L"" prog_id, NULL},

// The verb's key below the classes at `classes`, as the installer builds it from the same names.
#define VERB_KEY(classes) \
  PRODUCT_CLASSES_KEY_PATH classes L"\\" PRODUCT_VERBS_KEY L"\\" PACK_NAME(PACK_VERB_PROGRAM)

// The verbs and ProgIDs are ours alone: they go with their subtrees. An extension key is
// shared with whichever program holds the type now, so it goes only while it still names ours.
static constexpr RegistryRemoval kPlan[] = {
    {REMOVE_KEY_TREE, VERB_KEY(PRODUCT_FOLDER_CLASS), NULL},
    {REMOVE_KEY_TREE, VERB_KEY(PRODUCT_AUDIO_CLASSES L"\\" PRODUCT_AUDIO_CLASS), NULL},
    PACK_FILE_TYPES(FILE_TYPE_REMOVALS)
    // The record of the installation: last, so that it stays while anything else does. The
    // uninstall entry goes before "AppPath": an entry left behind always leads to an
    // uninstaller that still finds its installation.
    {REMOVE_KEY_TREE, PRODUCT_UNINSTALL_KEY_PATH, NULL},
    {REMOVE_VALUE, PRODUCT_KEY_PATH, PRODUCT_APP_PATH_VALUE},
};
static constexpr DWORD kPlanEntries = sizeof kPlan / sizeof kPlan[0];
static constexpr DWORD kRecordStart = kPlanEntries - 2;
static_assert(kPlan[kRecordStart].kind == REMOVE_KEY_TREE && kPlan[kPlanEntries - 1].kind == REMOVE_VALUE,
              "the plan ends with the record: the uninstall entry, then AppPath");

const RegistryRemoval *const UNINSTALL_REGISTRY_ENTRIES = kPlan;
const DWORD UNINSTALL_REGISTRY_ENTRY_COUNT = kPlanEntries;
const DWORD UNINSTALL_RECORD_START = kRecordStart;
