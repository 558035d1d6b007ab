#!/usr/bin/env bash
# A first install as a player meets it: "Create >", the sync page until Next is available, then
# Finish. The mods, the loader and the launcher entry are all in place afterwards.
# Usage: first_install.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
mods=("Better Caves 1.2.jar" "fabric-api.jar" "sodium+extra.jar")
e2e_site_meta "${mods[@]}"
e2e_site_mod "Better Caves 1.2.jar" 300000
e2e_site_mod "fabric-api.jar" 150000
e2e_site_mod "sodium+extra.jar" 10
e2e_start_nginx

e2e_run_sync

e2e_mods_are "${mods[@]}"
for mod in "${mods[@]}"; do
    e2e_same_file "$E2E_SITE/mods/$mod" "$E2E_MODS/$mod"
done
e2e_same_file "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
version_file="$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json"
[[ -f "$version_file" ]] || e2e_fail "the loader installer did not run: no $version_file"
grep -q "Successfully installed loader $E2E_LOADER_ID" "$E2E_WORK/corvane.log" ||
    e2e_fail "the loader installer's output did not reach the program's output"
e2e_check_profiles 1

# Every file was asked for once; the names went out percent-encoded.
requests=$(e2e_access_log | awk '{print $7}' | LC_ALL=C sort)
expected=$(printf '%s\n' /meta /manifest /loader.jar "/mods/Better%20Caves%201.2.jar" /mods/fabric-api.jar \
    /mods/sodium+extra.jar | LC_ALL=C sort)
[[ "$requests" == "$expected" ]] || e2e_fail "requests were [$requests], expected [$expected]"
e2e_log "PASS"
