# shellcheck shell=bash
# installation.sh - the wizard walked with its default choices, and the listing of what an
# installation leaves: the one walk and the one listing that scripts/run.sh and the end-to-end
# and parity scenarios under Wine share. Both give commands of the driver (tools/driver); the
# listing's are the observer's (tools/observer), which the parity check's native side runs too.
# Sourced, never run; the links are read by scripts/lib/python/lnk_fields.py.

# The pages' headers begin so, in order; the text of the last page once the installation is over.
WALK_HEADERS=("Please review" "Check the components" "Setup will install")
WALK_DONE="Installation completed successfully."
# The pages by the names their screenshots take (build/screenshots/N-NAME.png).
# shellcheck disable=SC2034 # for scripts/run.sh and the scenarios
WALK_PAGES=(licence components destination progress)

# walk_page N - sets WALK_STEP to the driver's commands that take the wizard, walked with its
# default choices, from page N-1 to page N (1 the licence, 4 the progress page) and wait until it
# shows: the page's default button, then its header; on page 4, the end of the installation with
# the text WALK_RESULT (WALK_DONE unless set).
walk_page() {
    case $1 in
        1) WALK_STEP=(wait-page "${WALK_HEADERS[0]}") ;;
        2 | 3) WALK_STEP=(click "$IDC_NEXT" wait-page "${WALK_HEADERS[$1 - 1]}") ;;
        4) WALK_STEP=(click "$IDC_NEXT" wait-text "$IDC_STATUS" "${WALK_RESULT:-$WALK_DONE}") ;;
        *) echo "walk_page: no page $1" >&2; return 1 ;;
    esac
}

# walk_pages ACTION - the default walk page by page: for each page N, 1 to 4, sets WALK_STEP as
# walk_page N does and calls ACTION N, which runs those commands with what it does on that page.
walk_pages() {
    local page
    # No "|| return" here: that would turn off set -e inside ACTION.
    for page in 1 2 3 4; do
        walk_page "$page"
        "$1" "$page"
    done
}

# walk_default [COMMAND...] - sets WALK to the whole walk: I Agree, Next, the COMMANDs on the
# destination page, Install, and the wait for the end of the installation. Each page's wait
# prints "page: HEADER", the last "text 1003: TEXT".
# shellcheck disable=SC2120 # the commands are optional
walk_default() {
    local page
    WALK=()
    for page in 1 2 3; do
        walk_page "$page"
        WALK+=("${WALK_STEP[@]}")
    done
    WALK+=("$@")
    walk_page 4
    WALK+=("${WALK_STEP[@]}")
}

# The product's facts from their one home, common/product.h and resources/resource_ids.h
# (scripts/lib/python/product_facts.py): PRODUCT_TITLE, PACK_PROGRAMS, PRODUCT_CLASS_KEYS, IDC_..., ...
eval "$(python3 "$(dirname "${BASH_SOURCE[0]}")/python/product_facts.py" shell)" ||
    { echo "installation.sh: the product's facts could not be read" >&2; return 1; }

# What an installation with the default choices leaves, as Windows names it. The installation
# folder depends on the program: a 32-bit one on 64-bit Windows (the release, under Wine) gets
# the 32-bit Program Files folder, and its own keys land in the 32-bit registry view.
INSTALLED_MENU="C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$PRODUCT_FOLDER_NAME"
INSTALLED_VENDOR_KEY="HKLM\\$PRODUCT_KEY_PATH"
INSTALLED_UNINSTALL_KEY="HKLM\\$PRODUCT_UNINSTALL_KEY_PATH"
# The verb on folders and audio files, then each file type's extension and class.
INSTALLED_CLASS_KEYS=("${PRODUCT_CLASS_KEYS[@]}")

# installed_folder 32|64 - the default installation folder of a program of that many bits.
installed_folder() {
    case $1 in
        32) echo "C:\\Program Files (x86)\\$PRODUCT_FOLDER_NAME" ;;
        64) echo "C:\\Program Files\\$PRODUCT_FOLDER_NAME" ;;
        *) echo "installed_folder: 32 or 64, not $1" >&2; return 1 ;;
    esac
}

# installed_listing FOLDER VIEW - sets LISTING to the observer's commands that list an
# installation into FOLDER: the files of FOLDER and of the Start Menu folder, then the registry
# (installed_registry_listing VIEW).
installed_listing() {
    installed_registry_listing "$2"
    LISTING=(files "$1" files "$INSTALLED_MENU" "${LISTING[@]}")
}

# installed_registry_listing VIEW - sets LISTING to the observer's commands that list the
# registry an installation writes, in the order the expected listing of a default installation
# has: the installer's own key and uninstall entry in registry view VIEW, and the classes, one
# key for both views, where the 64-bit view shows them.
installed_registry_listing() {
    local key
    LISTING=(view "$1" regdump "$INSTALLED_VENDOR_KEY" regdump "$INSTALLED_UNINSTALL_KEY" view 64)
    for key in "${INSTALLED_CLASS_KEYS[@]}"; do
        LISTING+=(regdump "$key")
    done
}

# below_c PATH - a path on drive C:, as Windows names it, relative to the drive's root folder
# with forward slashes: where it is below a Wine prefix's drive_c.
below_c() {
    local path=${1#[Cc]:\\}
    echo "${path//\\//}"
}

# installed_links DRIVE_C - one line "link NAME: TARGET" per link in the Start Menu folder below
# DRIVE_C (a Wine prefix's drive_c), each read by Debian's lnkinfo.
installed_links() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/python/lnk_fields.py" links "$1/$(below_c "$INSTALLED_MENU")"
}
