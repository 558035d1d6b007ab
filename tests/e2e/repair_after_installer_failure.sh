#!/usr/bin/env bash
# A loader installer that exits with 3: the first install ends in "Sync Error" naming the exit
# code, with 1, no loader version (the sample installer writes its folder before it fails) and no
# launcher entry. An update run against the same server fails the same way and says so in the run
# log. Once the server's metadata is fixed, the next run installs the loader once and adds the
# entry once.
# Usage: repair_after_installer_failure.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/repair_lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
e2e_add_launcher_secret
mods=("a.jar" "b.jar")
e2e_site_mod "a.jar" 20000
e2e_site_mod "b.jar" 30
e2e_site_meta_for "$E2E_LOADER_ID" "--exit 3" "${mods[@]}"
e2e_start_nginx

# The box's text is the message the run log records after "Sync failed:".
expect_installer_failure()
{
    e2e_failing_run
    e2e_no_loader "$E2E_LOADER_ID"
    [[ -f "$E2E_MINECRAFT/installer-arguments.bin" ]] || e2e_fail "the installer did not run"
    e2e_check_profiles 0
    e2e_only_final_files "${mods[@]}"
    e2e_run_log_has "Sync failed: The loader installer failed with exit code 3."
}

e2e_log "first install, the installer fails"
expect_installer_failure
e2e_log "update run, the installer still fails"
[[ -d "$E2E_PROFILE" ]] || e2e_fail "the failed run left no profile folder"
rm "$E2E_MINECRAFT/installer-arguments.bin"
expect_installer_failure
runs=$(grep -c "^==== Corvane run " "$E2E_PROFILE/corvane.log")
((runs == 2)) || e2e_fail "the run log holds $runs runs, expected 2"

e2e_log "the metadata is fixed: the next run repairs the install"
rm "$E2E_MINECRAFT/installer-arguments.bin"
e2e_site_meta "${mods[@]}"
e2e_run_sync
e2e_expect_repaired "${mods[@]}"
e2e_log "PASS"
