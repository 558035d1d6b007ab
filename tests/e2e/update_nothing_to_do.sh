#!/usr/bin/env bash
# An update with nothing to download: "Update >" deletes the mods the server dropped and goes
# straight to the finishing page, where Finish is at once available.
# Usage: update_nothing_to_do.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
e2e_site_mod "keep.jar" 1000
e2e_site_meta "keep.jar"
e2e_install_profile "keep.jar" "dropped.jar" "!custom.jar"
e2e_start_nginx

e2e_start_corvane
wizard=$(e2e_wizard)
e2e_keys "$wizard" Return
# Only Finish: on the sync page there is none, so this ends the program only if that page was
# skipped.
E2E_DRIVE_LIMIT=15 e2e_drive_to_end "$wizard" alt+f
e2e_expect_exit 0

e2e_mods_are "!custom.jar" "keep.jar"
e2e_same_file "$E2E_SITE/mods/keep.jar" "$E2E_MODS/keep.jar"
e2e_check_profiles 1
requests=$(e2e_access_log | awk '{print $7}')
[[ "$requests" == $'/meta\n/manifest' ]] || e2e_fail "requests were [$requests], expected only /meta and /manifest"
e2e_log "PASS"
