/* The product's names, its registry places and the programs of its pack, shared by the
   installer, the uninstaller, the pack's programs, their resource scripts and the build
   (common/product.cmake reads the program list). Defines only: windres reads this file too. */
#pragma once

/* Texts as narrow literals: the resource scripts and the 8-bit calls take them as they are,
   wide code writes L"" before them. */
#define PRODUCT_NAME "Tevorlyn App Pack"           /* captions and messages */
#define PRODUCT_TITLE "Tevorlyn App Pack (32-bit)" /* window title, DisplayName, ProductName */
#define PRODUCT_VENDOR "Tevorlyn"                  /* Publisher, CompanyName */
/* The version's two numbers; the version resources' fixed part and every version text are
   made from them. */
#define PRODUCT_VERSION_MAJOR 26
#define PRODUCT_VERSION_MINOR 10
#define PRODUCT_TEXT_OF_(x) #x
#define PRODUCT_TEXT_OF(x) PRODUCT_TEXT_OF_(x)
#define PRODUCT_VERSION_NUMBERS PRODUCT_VERSION_MAJOR, PRODUCT_VERSION_MINOR, 0, 0
#define PRODUCT_VERSION_SHORT PRODUCT_TEXT_OF(PRODUCT_VERSION_MAJOR) "." PRODUCT_TEXT_OF(PRODUCT_VERSION_MINOR)
#define PRODUCT_VERSION_TEXT PRODUCT_VERSION_SHORT ".0.0"
#define PRODUCT_DISPLAY_VERSION PRODUCT_TEXT_OF(PRODUCT_VERSION_MAJOR) PRODUCT_TEXT_OF(PRODUCT_VERSION_MINOR)

/* The folder below Program Files and below the Start Menu's programs. */
#define PRODUCT_FOLDER_NAME L"Tevorlyn"
/* The key below Software that holds "AppPath", and the uninstall entry's key name. */
#define PRODUCT_KEY_NAME L"Tevorlyn"
#define PRODUCT_KEY_PATH L"Software\\" PRODUCT_KEY_NAME
#define PRODUCT_APP_PATH_VALUE L"AppPath"
#define PRODUCT_UNINSTALL_KEY_PATH L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" PRODUCT_KEY_NAME
#define PRODUCT_CLASSES_KEY_PATH L"Software\\Classes\\"
/* Below Classes, the verb goes to folders (Directory\shell) and to audio files
   (SystemFileAssociations\audio\shell); the installer and the uninstaller's plan build both
   paths from these names. */
#define PRODUCT_FOLDER_CLASS L"Directory"
#define PRODUCT_AUDIO_CLASSES L"SystemFileAssociations"
#define PRODUCT_AUDIO_CLASS L"audio"
#define PRODUCT_VERBS_KEY L"shell"

/* The eight programs, in the order of the payload and the Components page; kept on one line,
   where the build reads it. */
#define PACK_PROGRAMS(X) X(Zirvex) X(PanelTwine) X(CloakBeacon) X(Tumbly) X(MicroChime) X(QuietQuill) X(LockQZV) X(Frostbin)

/* The program whose "Play with" verb goes on folders and audio files. */
#define PACK_VERB_PROGRAM MicroChime

/* The file types the pack registers: the program that opens them, the extension, the ProgID
   and its description. */
#define PACK_FILE_TYPES(X)                                                  \
  X(QuietQuill, ".qtxt", "QuietQuill.Document", "QuietQuill Document") \
  X(LockQZV, ".qzv", "LockQZV.File", "QZV Encrypted File")             \
  X(Frostbin, ".fro", "Frostbin.File", "Frostbin Archive")
