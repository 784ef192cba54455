#!/usr/bin/env bash
# Cancel and Escape on the first three pages: the installer closes at once, without a
# question, ends with exit code 0 and has written nothing.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

PAGES=("$X_LICENCE" "$X_COMPONENTS" "$X_DESTINATION")
# page index | what the person does there
CASES=(
  "0|click 2"
  "0|key escape"
  "1|key escape"
  "1|click 2"
  "2|click 2"
  "2|key escape"
)

for row in "${CASES[@]}"; do
  page=${row%%|*}
  read -r -a action <<<"${row#*|}"
  h_log "page $page, ${action[*]}"
  h_start "$H_INSTALLER"
  commands=(wait-page "${PAGES[0]}")
  expected=("page: ${PAGES[0]}")
  for ((p = 1; p <= page; p++)); do
    commands+=(click 1 wait-page "${PAGES[p]}")
    expected+=("page: ${PAGES[p]}")
  done
  # The focus is on the page's first button before the key goes in, as after a person's
  # last click.
  drive "${commands[@]}" wait-focus 1 "${action[@]}" wait-exit
  printf '%s\n' "${expected[@]}" "focus: 1" "exit: window closed" | expect_lines
  h_installer_exit
done

h_log "nothing was installed: no folders, no keys in either view"
for folder in "$X_FOLDER_C" "$X_MENU_C"; do
  [[ ! -e $H_DRIVE_C/$folder ]] || h_fail "C:/$folder exists"
done
for view in 32 64; do
  x_registry "$view"
  expect_lines </dev/null
done
