#!/usr/bin/env bash
# A launcher folder without launcher_profiles.json: the first install stops with "Sync Error"
# before it fetches anything but the metadata, ends with 1, and creates no launcher entry anywhere.
# An update of an installed profile whose launcher file went missing fails the same way and says
# why in the run log.
# Usage: missing_launcher_file.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/repair_lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
mkdir -p "$E2E_MINECRAFT/versions/1.20.4"
mods=("a.jar")
e2e_site_mod "a.jar" 5000
e2e_site_meta "${mods[@]}"
e2e_start_nginx

# Only the metadata was fetched, and nothing names the profile.
expect_stopped_before_work()
{
    e2e_failing_run
    grep -qF "Sync failed: launcher_profiles.json does not exist" "$E2E_WORK/corvane.log" ||
        e2e_fail "the program did not say that the launcher's profile file is missing"
    requests=$(e2e_requests)
    # The site's documents only (the manifest is asked for even when the site has none).
    [[ "$requests" == $'/manifest\n/meta' ]] || e2e_fail "requests were [$requests], expected only /meta and /manifest"
    [[ ! -e "$E2E_MINECRAFT/launcher_profiles.json" ]] || e2e_fail "launcher_profiles.json was created"
    found=$(grep -rl --include='*.json' -e '"corvane"' "$E2E_HOME" || true)
    [[ -z "$found" ]] || e2e_fail "a corvane entry was written to $found"
    [[ ! -e "$E2E_MINECRAFT/installer-arguments.bin" ]] || e2e_fail "the loader installer ran"
}

e2e_log "first install"
expect_stopped_before_work
e2e_no_loader "$E2E_LOADER_ID"

e2e_log "update of an installed profile"
e2e_make_launcher
e2e_install_profile
rm "$E2E_MINECRAFT/launcher_profiles.json"
e2e_fix_server
expect_stopped_before_work
e2e_run_log_has "Sync failed: launcher_profiles.json does not exist"
e2e_mods_are
e2e_log "PASS"
