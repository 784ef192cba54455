# shellcheck shell=bash
# common.sh - logging, failure reports and small helpers shared by the scripts.
#
# Sourced, never run. Everything prints to stderr behind the name of the script that logs it
# ([setup], [build], [run], ...), so a CI log shows at a glance which lines came from which
# script and which from apt or make. The name is the script's file name without .sh, or the one
# given to report_failures.

SCRIPT_NAME=${SCRIPT_NAME:-$(basename "${0%.sh}")}
log()  { printf '[%s] %s\n' "$SCRIPT_NAME" "$*" >&2; }
warn() { printf '[%s] warning: %s\n' "$SCRIPT_NAME" "$*" >&2; }
die()  { printf '[%s] error: %s\n' "$SCRIPT_NAME" "$*" >&2; exit 1; }

# Lines for the closing summary; each step adds what a reader of the CI log
# needs to know (what changed, where the results are).
SETUP_SUMMARY=()
summary_add() { SETUP_SUMMARY+=("$*"); }

require_root() {
    # apt and update-alternatives need root; sudo may not exist on a bare
    # machine, so there is no attempt to elevate, only a clear message.
    [[ $(id -u) -eq 0 ]] || die "run as root (apt-get and update-alternatives need it)"
}

# report_failures NAME - the script logs as NAME, and from here on a command that fails under
# set -e names itself before the script ends: the script, the file and line of the command, its
# exit status, the command, and the functions it was called from. errtrace carries the trap into
# functions and subshells. The command's own message is whatever it printed just above; scripts
# do not hide the stderr of commands whose failure ends them.
report_failures() {
    SCRIPT_NAME=$1
    set -o errtrace
    trap 'failure_report $? "$BASH_COMMAND" "${BASH_SOURCE[0]:-?}" "$LINENO"' ERR
}

# A failure inside a command substitution is reported by the subshell, naming the inner command,
# and then by the line that used it.
failure_report() {
    local status=$1 command=$2 file=$3 line=$4 where="" i
    for ((i = 1; i < ${#FUNCNAME[@]} - 1; i++)); do
        where+=", in ${FUNCNAME[i]} called from ${BASH_SOURCE[i + 1]}:${BASH_LINENO[i]}"
    done
    printf '[%s] FAILED: %s:%s: exit status %s: %s%s\n' \
        "$SCRIPT_NAME" "$file" "$line" "$status" "$command" "$where" >&2
}
