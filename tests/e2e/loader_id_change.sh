#!/usr/bin/env bash
# The server moves to another loader: a profile installed by a real first run, then the server
# publishes a new loader id. The update installs the new loader and points the launcher's entry at
# it, keeping what the launcher or the player set in that entry.
# Usage: loader_id_change.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/repair_lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
mods=("a.jar")
e2e_site_mod "a.jar" 5000
e2e_site_meta "${mods[@]}"
e2e_start_nginx

e2e_log "first install"
e2e_run_sync
e2e_check_entry "$E2E_LOADER_ID"

# What the launcher writes into the entry once the player has used and edited it.
python3 - "$E2E_MINECRAFT/launcher_profiles.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    document = json.load(f)
entry = document["profiles"]["corvane"]
entry.update({"javaArgs": "-Xmx6G -XX:+UseG1GC", "lastUsed": "2026-01-05T18:00:00.000Z",
              "icon": "Furnace", "name": "Corvane Server", "resolution": {"height": 900, "width": 1600}})
with open(path, "w", encoding="utf-8") as f:
    json.dump(document, f, indent=2, separators=(",", " : "), ensure_ascii=False)
PY
created=$(python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["profiles"]["corvane"].get("created")))' \
    "$E2E_MINECRAFT/launcher_profiles.json")

e2e_log "the server publishes a new loader"
new_loader="test-loader-2.0"
e2e_site_meta_for "$new_loader" "" "${mods[@]}"
e2e_fix_server
e2e_run_sync

[[ -f "$E2E_MINECRAFT/versions/$new_loader/$new_loader.json" ]] || e2e_fail "the new loader was not installed"
e2e_installer_ran_once
tr '\0' ' ' <"$E2E_MINECRAFT/installer-arguments.bin" | grep -qF -- "--version $new_loader " ||
    e2e_fail "the installer was not run for $new_loader"
e2e_check_entry "$new_loader" 'javaArgs="-Xmx6G -XX:+UseG1GC"' 'lastUsed="2026-01-05T18:00:00.000Z"' \
    'icon="Furnace"' 'name="Corvane Server"' 'resolution={"height": 900, "width": 1600}' "created=$created"
e2e_mods_are "${mods[@]}"
requests=$(e2e_requests)
expected=$(printf '%s\n' /meta /manifest /loader.jar | LC_ALL=C sort)
[[ "$requests" == "$expected" ]] || e2e_fail "requests were [$requests], expected [$expected]"
e2e_log "PASS"
