#!/usr/bin/env bash
# Removing the profile from the update page. The keyboard reaches "Remove" as a player's would:
# the page puts the focus on it, its first button, and Space presses a focused button. In the
# confirmation Cancel is the default and has the focus: Escape, Return and Space keep everything.
# Tab then Space presses its Remove button, and the folder goes to the trash.
# Usage: removal.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
e2e_site_mod "a.jar" 1000
e2e_site_meta "a.jar" "b.jar"
e2e_install_profile "a.jar" "!custom.jar"
e2e_start_nginx

# The profile's files and their contents, but the run log, which every run adds to.
profile_tree()
{
    (cd "$1" && find . -path ./corvane.log -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
before=$(profile_tree "$E2E_PROFILE")

e2e_start_corvane
wizard=$(e2e_wizard)
for answer in Escape Return space; do
    e2e_keys "$wizard" space
    box=$(e2e_window "Remove Corvane Profile")
    e2e_keys "$box" "$answer"
    e2e_wait_gone "$box"
    [[ "$(profile_tree "$E2E_PROFILE")" == "$before" ]] || e2e_fail "$answer in the confirmation changed the profile"
    e2e_check_profiles 1
done

e2e_keys "$wizard" space
box=$(e2e_window "Remove Corvane Profile")
e2e_keys "$box" Tab space
done_box=$(e2e_window "Removed Profile")
e2e_keys "$done_box" Return
e2e_wait_exit 10
e2e_expect_exit 0

[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory is still there"
[[ "$(profile_tree "$E2E_TRASH/files/corvaneprofile")" == "$before" ]] ||
    e2e_fail "the trash does not hold the profile as it was"
grep -qx "Path=$E2E_PROFILE" "$E2E_TRASH/info/corvaneprofile.trashinfo" ||
    e2e_fail "the trash does not know where the profile came from"
[[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] || e2e_fail "the loader version went too"
e2e_check_profiles 0
requests=$(e2e_access_log | awk '{print $7}')
[[ "$requests" == $'/meta\n/manifest' ]] || e2e_fail "requests were [$requests], expected only /meta and /manifest"
e2e_log "PASS"
