#!/usr/bin/env bash
# Start-up checks: the program refuses to run without the launcher's directory or without java,
# with its error box and exit code 1, and asks the sync server nothing in either case. The "No
# Java" box says where it looked. A java that is there but does not run is found out while the
# window shows, and ends the run the same way before anything is installed.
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

e2e_log "launcher directory, but no java on PATH nor among the launcher's runtimes"
e2e_make_launcher
e2e_start_corvane "$no_java"
box=$(e2e_window "No Java")
e2e_no_window "Corvane"
text=$(e2e_box_text "$box")
e2e_log "the box says: $(tr '\n' ' ' <<<"$text")"
grep -qF "\"$E2E_MINECRAFT/runtime\"" <<<"$text" || e2e_fail "the box does not say where it looked: [$text]"
e2e_keys "$box" Return
e2e_wait_exit 10
e2e_expect_exit 1

[[ -z "$(e2e_access_log)" ]] || e2e_fail "the sync server was asked: $(e2e_access_log)"
[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory was created"

e2e_log "a java on PATH that does not run: the window shows at once, then the box, and nothing is installed"
broken_java="$E2E_WORK/broken-java"
mkdir -p "$broken_java"
printf '#!/bin/sh\necho "Error: could not find libjvm.so" >&2\nexit 1\n' >"$broken_java/java"
chmod +x "$broken_java/java"
e2e_start_corvane "$broken_java"
box=$(e2e_window "No Java")
text=$(e2e_box_text "$box")
grep -qF "\"$broken_java/java\": it exited with code 1" <<<"$text" ||
    e2e_fail "the box does not name the java that did not run: [$text]"
e2e_keys "$box" Return
e2e_wait_exit 10
e2e_expect_exit 1
[[ ! -e "$E2E_PROFILE/mods/a.jar" ]] || e2e_fail "a mod was installed without a java"
e2e_log "PASS"
