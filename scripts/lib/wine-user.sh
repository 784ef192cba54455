# shellcheck shell=bash
# wine-user.sh - the unprivileged system user that runs the Windows tests under Wine, so that
# the refusals Windows makes even to an administrator (a write to a read-only file) are real:
# as root, no Unix mode bit refuses anything. Sourced, never run: setup.sh makes the user, and
# scripts/wine-run-as-user.sh runs the tests as it.

WINE_TEST_USER=tevorlyn-wine
WINE_TEST_HOME=/var/lib/tevorlyn-wine

# wine_user_ensure - makes the user, with a home of its own for its Wine prefix, unless it exists.
wine_user_ensure() {
    if id -u "$WINE_TEST_USER" >/dev/null 2>&1; then
        summary_add "Wine test user: $WINE_TEST_USER (present)"
    else
        log "making the system user $WINE_TEST_USER for the Windows tests under Wine"
        useradd --system --user-group --create-home --home-dir "$WINE_TEST_HOME" \
            --shell /usr/sbin/nologin --comment "Tevorlyn tests under Wine" "$WINE_TEST_USER"
        summary_add "Wine test user: $WINE_TEST_USER (made)"
    fi
    # A home left behind by an earlier user of the same name is taken over.
    mkdir -p "$WINE_TEST_HOME"
    chown "$WINE_TEST_USER:" "$WINE_TEST_HOME"
    chmod 700 "$WINE_TEST_HOME"
    [[ $(stat -c %U "$WINE_TEST_HOME") == "$WINE_TEST_USER" ]] ||
        die "$WINE_TEST_HOME is not owned by $WINE_TEST_USER"
}
