#!/usr/bin/env bash
# An update of an installed profile: "Update >" fetches the new mods and deletes the ones the
# server dropped, keeps the player's own "!" mods, and leaves the loader and the launcher alone.
# Usage: update.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
e2e_site_mod "keep.jar" 2000
e2e_site_mod "new mod.jar" 200000
e2e_site_mod "new-2.jar" 500
e2e_site_meta "keep.jar" "new mod.jar" "new-2.jar"
e2e_install_profile "keep.jar" "dropped.jar" "!my own mod.jar"
cp "$E2E_MINECRAFT/launcher_profiles.json" "$E2E_WORK/profiles-before.json"
e2e_start_nginx

e2e_run_sync

e2e_mods_are "!my own mod.jar" "keep.jar" "new mod.jar" "new-2.jar"
for mod in "keep.jar" "new mod.jar" "new-2.jar"; do
    e2e_same_file "$E2E_SITE/mods/$mod" "$E2E_MODS/$mod"
done
[[ "$(cat "$E2E_MODS/!my own mod.jar")" == "installed !my own mod.jar" ]] || e2e_fail "the custom mod changed"
e2e_same_file "$E2E_WORK/profiles-before.json" "$E2E_MINECRAFT/launcher_profiles.json"
e2e_check_profiles 1

requests=$(e2e_access_log | awk '{print $7}' | LC_ALL=C sort)
expected=$(printf '%s\n' /meta /manifest "/mods/new%20mod.jar" /mods/new-2.jar | LC_ALL=C sort)
[[ "$requests" == "$expected" ]] || e2e_fail "requests were [$requests], expected [$expected]"
e2e_log "PASS"
