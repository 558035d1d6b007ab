#!/usr/bin/env bash
# Metadata that cannot be had: with the sync server down, and with a document the program cannot
# read, it shows "Error Fetching Sync Metadata" over the wizard, which opened at once, and ends
# with 1 after OK.
# Usage: metadata_error.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher

# The error box comes over the waiting wizard, and OK ends the program with 1.
expect_metadata_error_box()
{
    local box
    e2e_start_corvane
    box=$(e2e_window "Error Fetching Sync Metadata")
    e2e_keys "$box" Return
    e2e_wait_exit 10
    e2e_expect_exit 1
}

e2e_log "sync server down"
if curl -s -o /dev/null --max-time 2 "http://127.0.0.1:5000/"; then
    e2e_fail "something already listens on 127.0.0.1:5000"
fi
expect_metadata_error_box

e2e_log "metadata without its tags"
printf 'fabric-0.16\n-jar %%loader\na.jar\n' >"$E2E_SITE/meta"
e2e_start_nginx
expect_metadata_error_box

[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory was created"
requests=$(e2e_access_log | awk '{print $7}')
[[ "$requests" == "/meta" ]] || e2e_fail "requests were [$requests], expected only /meta"
e2e_log "PASS"
