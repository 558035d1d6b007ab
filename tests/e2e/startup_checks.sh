#!/usr/bin/env bash
# Start-up checks: the program refuses to run without the launcher's directory or without java,
# with its error box and exit code 1, and asks the sync server nothing in either case.
# Usage: startup_checks.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_site_meta "a.jar"
e2e_site_mod "a.jar"
e2e_start_nginx
no_java="$E2E_WORK/no-java"
mkdir -p "$no_java"

e2e_log "no launcher directory, and no java either: only the launcher is reported"
e2e_start_corvane "$no_java"
box=$(e2e_window "Invalid Launcher")
e2e_no_window "No Java"
e2e_no_window "Corvane"
e2e_keys "$box" Return
e2e_wait_exit 10
e2e_expect_exit 1

e2e_log "launcher directory, but no java on PATH"
e2e_make_launcher
e2e_start_corvane "$no_java"
box=$(e2e_window "No Java")
e2e_no_window "Corvane"
e2e_keys "$box" Return
e2e_wait_exit 10
e2e_expect_exit 1

[[ -z "$(e2e_access_log)" ]] || e2e_fail "the sync server was asked: $(e2e_access_log)"
[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory was created"
e2e_log "PASS"
