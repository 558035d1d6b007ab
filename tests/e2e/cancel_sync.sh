#!/usr/bin/env bash
# Cancel in the middle of a first install: a mod trickles in and the loader installer hangs. Escape
# stops the wizard without a question and the program ends with 0, with no java left running and
# no temporary file in the profile folder. With the server fixed, the next run completes.
# Usage: cancel_sync.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/repair_lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
mods=("big.jar" "small.jar")
e2e_site_mod "big.jar" 400000
e2e_site_mod "small.jar" 100
e2e_site_meta_for "$E2E_LOADER_ID" "--hang" "${mods[@]}"
e2e_site_location trickle 'location = /mods/big.jar { limit_rate 1k; }'
e2e_start_nginx

installer_pids() { pgrep -f -- "$E2E_PROFILE/loader.jar" || true; }
# Stopping the program on a failed check would orphan the hanging installer: it goes too.
stop_installers()
{
    local pid
    for pid in $(installer_pids); do kill -KILL "$pid" 2>/dev/null || true; done
}
trap 'e2e_cleanup; stop_installers' EXIT

# wait_for DESCRIPTION COMMAND...: waits until the command succeeds while the program runs.
wait_for()
{
    local what=$1 i
    shift
    for ((i = 0; i < 600; ++i)); do
        "$@" && return 0
        e2e_running || e2e_fail "corvane ended while waiting for $what"
        sleep 0.1
    done
    e2e_fail "waited 60s in vain for $what"
}
installer_running() { [[ -n "$(installer_pids)" ]]; }
# The program holds a file open in the mods folder while a mod arrives. On Linux QSaveFile's
# temporary file may have no name (O_TMPFILE) until it is committed, so look at its descriptors.
mod_arriving()
{
    local fd
    for fd in /proc/"$E2E_CORVANE_PID"/fd/*; do
        [[ "$(readlink "$fd" 2>/dev/null)" == "$E2E_MODS/"* ]] && return 0
    done
    return 1
}

e2e_log "first install, cancelled while the mod trickles and the installer hangs"
e2e_start_corvane
wizard=$(e2e_wizard)
e2e_keys "$wizard" Return
wait_for "the hanging installer" installer_running
# A busy machine may take its time to start java: the installer hangs only once it has written this.
wait_for "the installer's arguments" test -e "$E2E_MINECRAFT/installer-arguments.bin"
wait_for "the trickling mod's transfer" mod_arriving
[[ ! -e "$E2E_MODS/big.jar" ]] || e2e_fail "the trickling mod arrived before the cancel"
e2e_keys "$wizard" Escape
e2e_wait_exit 20
e2e_expect_exit 0
e2e_no_window "Sync Error"
pids=$(installer_pids)
[[ -z "$pids" ]] || e2e_fail "the loader installer is still running after the cancel: $pids"
e2e_only_final_files "${mods[@]}"
[[ ! -e "$E2E_MODS/big.jar" ]] || e2e_fail "the cancelled mod was kept"
e2e_no_loader "$E2E_LOADER_ID"
e2e_check_profiles 0
e2e_run_log_has "Sync cancelled."

e2e_log "the server is fixed: the next run completes"
rm "$E2E_MINECRAFT/installer-arguments.bin"
e2e_site_meta "${mods[@]}"
e2e_fix_server
e2e_run_sync
e2e_expect_repaired "${mods[@]}"
e2e_only_final_files "${mods[@]}"
e2e_log "PASS"
