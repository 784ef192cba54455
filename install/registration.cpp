/// \file
/// The registry entries of an installation: the MicroChime verb on folders and audio files,
/// the three file types, "AppPath", and the uninstall entry. All under HKEY_LOCAL_MACHINE.
#include "common/pack_programs.h"
#include "common/product.h"
#include "install/install.h"

// One row per file type: the component whose install registers it, the extension key, the ProgID
// named by the extension's default value, and the text shown for that ProgID.
struct FileType {
  DWORD component;
  LPCWSTR extension;
  LPCWSTR prog_id;
  LPCWSTR description;
};

// Only the component at this index also gets the verb on folders and audio files.
static const DWORD kVerbComponent = PACK_INDEX(PACK_VERB_PROGRAM);
// Each PACK_FILE_TYPES entry becomes one table row; joining L"" with a narrow literal makes it a
// wide string.
#define FILE_TYPE_ROW(program, extension, prog_id, description) \
  {PACK_INDEX(program), L"" extension, L"" prog_id, L"" description},
static const FileType kFileTypes[] = {PACK_FILE_TYPES(FILE_TYPE_ROW)};
#undef FILE_TYPE_ROW

// Byte count including the terminating null, as REG_SZ data is stored; "open" gives (4 + 1) * 2 =
// 10 bytes.
static DWORD TextBytes(LPCWSTR text) { return (DWORD)(lstrlenW(text) + 1) * sizeof(WCHAR); }

// The key's default value, as text.
static void WriteDefaultText(LPCWSTR key_path, LPCWSTR text) {
  // A NULL value name sets the key's default value.
  WriteRegistryValue(key_path, NULL, REG_SZ, text, TextBytes(text));
}

// The same verb goes under two places, the folder class and the audio class, each with display
// text on the verb key and the command under its "command" subkey.
static void WriteVerb(SetupState *state, LPCWSTR verb, const InstallValues *values) {
  static const WCHAR kVerbText[] = L"Play with " PACK_NAME(PACK_VERB_PROGRAM);
  WriteDefaultText(BuildRegistryPath(state, L"Classes", PRODUCT_FOLDER_CLASS, PRODUCT_VERBS_KEY, verb, NULL, NULL),
                   kVerbText);
  WriteRegistryValue(
      BuildRegistryPath(state, L"Classes", PRODUCT_FOLDER_CLASS, PRODUCT_VERBS_KEY, verb, L"command", NULL), NULL,
      REG_SZ, values->command_value, values->command_bytes);
  WriteDefaultText(BuildRegistryPath(state, L"Classes", PRODUCT_AUDIO_CLASSES, PRODUCT_AUDIO_CLASS, PRODUCT_VERBS_KEY,
                                     verb, NULL),
                   kVerbText);
  WriteRegistryValue(BuildRegistryPath(state, L"Classes", PRODUCT_AUDIO_CLASSES, PRODUCT_AUDIO_CLASS,
                                       PRODUCT_VERBS_KEY, verb, L"command"),
                     NULL, REG_SZ, values->command_value, values->command_bytes);
}

// The extension's default names the ProgID; the ProgID then gets its description, the icon and a
// default "open" verb whose command is the same one the verb uses.
static void WriteFileType(SetupState *state, const FileType *type, const InstallValues *values) {
  WriteDefaultText(BuildRegistryPath(state, L"Classes", type->extension, NULL, NULL, NULL, NULL), type->prog_id);
  WriteDefaultText(BuildRegistryPath(state, L"Classes", type->prog_id, NULL, NULL, NULL, NULL), type->description);
  WriteRegistryValue(BuildRegistryPath(state, L"Classes", type->prog_id, L"DefaultIcon", NULL, NULL, NULL), NULL,
                     REG_SZ, values->icon_value, values->icon_bytes);
  WriteDefaultText(BuildRegistryPath(state, L"Classes", type->prog_id, L"shell", NULL, NULL, NULL), L"open");
  WriteRegistryValue(BuildRegistryPath(state, L"Classes", type->prog_id, L"shell", L"open", L"command", NULL), NULL,
                     REG_SZ, values->command_value, values->command_bytes);
}

// One component can be the verb program and also own several file types; every table row is
// checked, so each type it owns is written.
void WriteComponentRegistration(SetupState *state, DWORD component, const InstallValues *values) {
  if (component == kVerbComponent) WriteVerb(state, state->component_names[component], values);
  for (const FileType &type : kFileTypes)
    if (type.component == component) WriteFileType(state, &type, values);
}

// Stores install_dir as it stands, so it must hold the bare folder; FinishInstallation calls this
// before appending the uninstaller's name.
BOOL WriteAppPath(SetupState *state) {
  return WriteRegistryValue(PRODUCT_KEY_PATH, PRODUCT_APP_PATH_VALUE, REG_SZ, state->install_dir,
                            TextBytes(state->install_dir));
}

BOOL WriteUninstallEntry(SetupState *state, const InstallValues *values) {
  LPCWSTR key = PRODUCT_UNINSTALL_KEY_PATH;
  // Size in KiB, rounded down: 5000 bytes gives 4.
  const DWORD estimated_kib = state->required_bytes >> 10;
  // Holds 1, the value written for both NoModify and NoRepair.
  const DWORD yes = 1;
  // Every value is tried even after one failed; the entry counts only when all are there.
  BOOL written = WriteRegistryValue(key, L"DisplayIcon", REG_SZ, values->icon_value, values->icon_bytes);
  // TextBytes is applied to the same wide literal, so the stored size includes its null.
  written &= WriteRegistryValue(key, L"DisplayName", REG_SZ, L"" PRODUCT_TITLE, TextBytes(L"" PRODUCT_TITLE));
  written &= WriteRegistryValue(key, L"DisplayVersion", REG_SZ, L"" PRODUCT_DISPLAY_VERSION,
                                TextBytes(L"" PRODUCT_DISPLAY_VERSION));
  written &= WriteRegistryValue(key, L"Publisher", REG_SZ, L"" PRODUCT_VENDOR, TextBytes(L"" PRODUCT_VENDOR));
  written &= WriteRegistryValue(key, L"UninstallString", REG_SZ, values->command_value, values->command_bytes);
  written &= WriteRegistryValue(key, L"EstimatedSize", REG_DWORD, &estimated_kib, sizeof estimated_kib);
  written &= WriteRegistryValue(key, L"NoModify", REG_DWORD, &yes, sizeof yes);
  written &= WriteRegistryValue(key, L"NoRepair", REG_DWORD, &yes, sizeof yes);
  return written;
}
