#!/usr/bin/env bash
# Removing the profile from the update page. The keyboard reaches "Remove" as a player's would:
# the page puts the focus on it, its first button, and Space presses a focused button. Escape
# dismisses the confirmation without removing anything; Return presses its Apply button.
# Usage: removal.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
e2e_site_mod "a.jar" 1000
e2e_site_meta "a.jar" "b.jar"
e2e_install_profile "a.jar" "!custom.jar"
e2e_start_nginx

e2e_start_corvane
wizard=$(e2e_window "Corvane")
e2e_keys "$wizard" space
# The confirmation box has no title; X shows it under the program's name.
box=$(e2e_window "corvane")
e2e_keys "$box" Escape
e2e_wait_gone "$box"
e2e_mods_are "!custom.jar" "a.jar"
e2e_check_profiles 1

e2e_keys "$wizard" space
box=$(e2e_window "corvane")
e2e_keys "$box" Return
done_box=$(e2e_window "Removed Profile")
e2e_keys "$done_box" Return
e2e_wait_exit 10
e2e_expect_exit 0

[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory is still there"
[[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] || e2e_fail "the loader version went too"
e2e_check_profiles 0
requests=$(e2e_access_log | awk '{print $7}')
[[ "$requests" == $'/meta\n/manifest' ]] || e2e_fail "requests were [$requests], expected only /meta and /manifest"
e2e_log "PASS"
