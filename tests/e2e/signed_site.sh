#!/usr/bin/env bash
# A program built with the owner's key against a site that corvane-publish signed with it: the
# install goes through. Then the site is changed behind the owner's back: a mod, which the sync
# refuses before it takes the mod's name, and meta, which is refused before anything is fetched.
# Either way nothing is installed and java never runs.
# Usage: signed_site.sh SIGNED_CORVANE_BINARY LOADER_JAR PUBLISH_BINARY SECRET_KEY
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
publish=$(readlink -f "$3")
secret_key=$(readlink -f "$4")
[[ -x "$publish" ]] || e2e_fail "no corvane-publish at $3"
[[ -f "$secret_key" ]] || e2e_fail "no secret key at $4"

owner_mods="$E2E_WORK/owner-mods"
mkdir -p "$owner_mods"
# The mod to be tampered with is small and comes first; the others trickle in ("slow-", see
# lib.sh) and fill every transfer slot, so the refusal comes before loader.jar is even asked for.
printf 'mod a-first.jar\n' >"$owner_mods/a-first.jar"
for n in 1 2 3 4 5 6; do
    printf 'mod slow-%s.jar\n' "$n" >"$owner_mods/slow-$n.jar"
    head -c 200000 /dev/urandom >>"$owner_mods/slow-$n.jar"
done

# corvane-publish writes only into a new or empty folder, or over an earlier publish.
rm -rf "$E2E_SITE"
"$publish" --mods "$owner_mods" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
    --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
    --output "$E2E_SITE" --sign "$secret_key" </dev/null >&2 || e2e_fail "corvane-publish could not sign the site"
chmod -R a+rX "$E2E_SITE"
[[ -f "$E2E_SITE/manifest" && -f "$E2E_SITE/manifest.minisig" ]] || e2e_fail "the site is not signed"
published="$E2E_WORK/published"
cp -a "$E2E_SITE" "$published"

installer_trace="$E2E_MINECRAFT/installer-arguments.bin"

# A scratch home as a player has it before the first install.
fresh_home()
{
    rm -rf "$E2E_MINECRAFT"
    e2e_make_launcher
}

# Nothing of the profile: no mod, no loader, no launcher entry, and java never ran.
check_nothing_installed()
{
    if [[ -d "$E2E_MODS" ]]; then
        e2e_mods_are
    fi
    [[ ! -e "$E2E_PROFILE/loader.jar" ]] || e2e_fail "loader.jar was stored"
    [[ ! -e "$E2E_MINECRAFT/versions/$E2E_LOADER_ID" ]] || e2e_fail "the loader was installed"
    [[ ! -e "$installer_trace" ]] || e2e_fail "java ran the loader installer"
    e2e_check_profiles 0
}

e2e_start_xvfb
fresh_home
e2e_start_nginx

e2e_log "signed site, untouched"
E2E_DRIVE_LIMIT=90 e2e_run_sync
for mod in "$owner_mods"/*; do
    e2e_same_file "$mod" "$E2E_MODS/$(basename "$mod")"
done
e2e_mods_are $(cd "$owner_mods" && ls)
[[ -f "$installer_trace" ]] || e2e_fail "the loader installer did not run"
e2e_check_profiles 1
# One line: the key id as the .pub file's comment shows it, the manifest's number and the site.
key_id=$(head -n 1 "${secret_key%.sec}.pub" | awk '{print $NF}')
# minisign prints it without leading zeros; the record always has 16 digits.
while [[ ${#key_id} -lt 16 ]]; do key_id="0$key_id"; done
sequence=$(sed -n 's/^sequence //p' "$E2E_SITE/manifest")
record=$(cat "$E2E_PROFILE/site-sequence")
[[ "$record" == "$key_id $sequence http://localhost:5000/" ]] ||
    e2e_fail "the manifest's number was not recorded for its key and site: $record"
# The record of installed files: every mod, under its path, with the manifest's SHA-256 and size.
[[ $(head -n 1 "$E2E_PROFILE/installed-files") == "corvane-installed-files 1" ]] ||
    e2e_fail "no record of installed files"
listed=$(sed -n 's/^mod \([0-9a-f]*\) \([0-9]*\) \(.*\)$/\1 \2 mods\/\3/p' "$E2E_SITE/manifest" | LC_ALL=C sort)
recorded=$(tail -n +2 "$E2E_PROFILE/installed-files" | sed -E 's/^([0-9a-f]{64}) ([0-9]+) -?[0-9]+ [0-9]+:[0-9]+ /\1 \2 /' |
    LC_ALL=C sort)
[[ -n "$listed" && "$recorded" == "$listed" ]] || e2e_fail "the record of installed files is [$recorded]"

e2e_log "a mod changed on the server"
fresh_home
printf 'mod a-fixed.jar\n' >"$E2E_SITE/mods/a-first.jar" # the same size, other bytes
cmp -s "$E2E_SITE/mods/a-first.jar" "$published/mods/a-first.jar" && e2e_fail "the mod was not changed"
: >"$E2E_WORK/nginx/access.log"
e2e_start_corvane
wizard=$(e2e_wizard)
e2e_keys "$wizard" Return
box=$(e2e_window "Sync Error" 60)
e2e_keys "$box" Return
e2e_wait_exit 10
e2e_expect_exit 1
grep -q 'a-first.jar.*its contents differ' "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the run log does not say which mod was refused"
check_nothing_installed
e2e_access_log | awk '{print $7}' | grep -qx /loader.jar && e2e_fail "loader.jar was fetched"

e2e_log "meta changed on the server"
fresh_home
cp "$published/mods/a-first.jar" "$E2E_SITE/mods/a-first.jar"
printf 'evil.jar\n' >>"$E2E_SITE/meta"
printf 'not a mod\n' >"$E2E_SITE/mods/evil.jar"
chmod -R a+rX "$E2E_SITE"
: >"$E2E_WORK/nginx/access.log"
e2e_start_corvane
box=$(e2e_window "Error Fetching Sync Metadata")
e2e_keys "$box" Return
e2e_wait_exit 10
e2e_expect_exit 1
[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory was created"
check_nothing_installed
requests=$(e2e_access_log | awk '{print $7}' | LC_ALL=C sort | tr '\n' ' ')
[[ "$requests" == "/manifest /manifest.minisig /meta " ]] || e2e_fail "requests were [$requests]"
e2e_log "PASS"
