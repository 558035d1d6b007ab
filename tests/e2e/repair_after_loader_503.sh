#!/usr/bin/env bash
# A first install while the server answers 503 for the loader: after its retries the run ends in
# "Sync Error" with 1, with no loader version and no launcher entry (the launcher must never name
# a version that is not there). Once the server is fixed, the next run ("Update >") installs the
# loader once and adds the entry once.
# Usage: repair_after_loader_503.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/repair_lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
e2e_add_launcher_secret
mods=("a.jar" "b.jar")
e2e_site_meta "${mods[@]}"
e2e_site_mod "a.jar" 20000
e2e_site_mod "b.jar" 30
# A busy server is tried longer than a broken one; asking for a second between tries keeps this short.
e2e_site_location loader-down 'location = /loader.jar { add_header Retry-After 1 always; return 503; }'
e2e_start_nginx

e2e_log "first install, the loader unavailable"
e2e_failing_run
e2e_no_loader "$E2E_LOADER_ID"
[[ ! -e "$E2E_MINECRAFT/installer-arguments.bin" ]] || e2e_fail "the installer ran without its jar"
e2e_check_profiles 0
e2e_only_final_files "${mods[@]}"
[[ ! -e "$E2E_PROFILE/loader.jar" ]] || e2e_fail "the 503 answer was kept as loader.jar"
# Busy: tried again, as the server asked, before it counted.
loader_requests=$(e2e_requests | grep -cx /loader.jar || true)
((loader_requests == 15)) || e2e_fail "/loader.jar was asked for $loader_requests times, expected 15 tries"
e2e_run_log_has 'Could not download "loader.jar"'
e2e_run_log_has "503"

e2e_log "the server is fixed: the next run repairs the install"
e2e_fix_server
# The profile folder now exists, so the wizard opens on "Existing Instance Found!" and Return
# presses "Update >".
[[ -d "$E2E_PROFILE" ]] || e2e_fail "the failed run left no profile folder"
e2e_run_sync
e2e_expect_repaired "${mods[@]}"
e2e_same_file "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
[[ "$(e2e_requests | grep -cx /loader.jar)" == 1 ]] || e2e_fail "the loader was fetched more than once"
e2e_log "PASS"
