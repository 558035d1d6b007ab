#!/usr/bin/env bash
# The program keeps itself current, from the release tarballs an owner makes (release_packages.sh:
# 1.0.0 and 9.9.9 with the owner's key, 1.0.0 without one), and a site that corvane-publish signs
# with an offer of 9.9.9. A player's 1.0.0 then
#   - updates itself to 9.9.9 in one run, which goes on in the new version and syncs the profile;
#   - stays at 1.0.0, and syncs, when the package on the site was changed after signing;
#   - ignores the offer when built without a key;
#   - stays at 1.0.0, and syncs, when its folder is read-only.
# Every process exits 0, and nothing is left beside the program's folder.
# Usage: self_update.sh PACKAGES_DIR LOADER_JAR PUBLISH_BINARY SECRET_KEY
# (PACKAGES_DIR as release_packages.sh leaves it)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
packages=$(readlink -f "$1")
publish=$(readlink -f "$3")
secret_key=$(readlink -f "$4")
e2e_init "$publish" "$2" # the program under test comes from the packages
new_package="$packages/signed/Corvane-9.9.9-linux-x86_64.tar.gz"
for package in "$new_package" "$packages/signed/Corvane-1.0.0-linux-x86_64.tar.gz" \
    "$packages/unsigned/Corvane-1.0.0-linux-x86_64.tar.gz"; do
    [[ -f "$package" ]] || e2e_fail "no release package $package (release_packages.sh)"
done
# One tarball with one executable, the players' program, beside its menu entry and icon.
listing=$(tar -tzf "$new_package" | grep -v '/$' | sort)
expected=$(printf '%s\n' Corvane-9.9.9-linux-x86_64/bin/corvane \
    Corvane-9.9.9-linux-x86_64/share/applications/corvane.desktop \
    Corvane-9.9.9-linux-x86_64/share/icons/hicolor/256x256/apps/corvane.png | sort)
[[ "$listing" == "$expected" ]] || e2e_fail "the tarball holds [$listing]"
executables=$(tar -tvzf "$new_package" | awk '$1 ~ /^-..x/ { print $NF }')
[[ "$executables" == "Corvane-9.9.9-linux-x86_64/bin/corvane" ]] ||
    e2e_fail "the tarball's executables are [$executables]"

# --- the owner's site ------------------------------------------------------------------------

owner_mods="$E2E_WORK/owner-mods"
mkdir -p "$owner_mods"
for mod in "first.jar" "second mod.jar"; do
    printf 'mod %s\n' "$mod" >"$owner_mods/$mod"
done
rm -rf "$E2E_SITE"
"$publish" --mods "$owner_mods" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
    --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
    --output "$E2E_SITE" --sign "$secret_key" \
    --program-version 9.9.9 --program "linux-x86_64=$new_package" </dev/null >&2 ||
    e2e_fail "corvane-publish could not offer the program"
chmod -R a+rX "$E2E_SITE"
site_package="$E2E_SITE/programs/Corvane-9.9.9-linux-x86_64.tar.gz"
e2e_same_file "$new_package" "$site_package"
cp "$site_package" "$E2E_WORK/good-package.tar.gz"

# --- the player ------------------------------------------------------------------------------

player="$E2E_WORK/player"
program_root="$player/Corvane-1.0.0-linux-x86_64"
TMPDIR_FOR_PLAYER="$E2E_WORK/tmp"

# fresh_player PACKAGE_FOLDER: the 1.0.0 tarball unpacked in a scratch folder, a launcher
# without the profile.
fresh_player()
{
    rm -rf "$player" "$E2E_MINECRAFT" "$TMPDIR_FOR_PLAYER"
    mkdir -p "$player" "$TMPDIR_FOR_PLAYER"
    tar -xzf "$1/Corvane-1.0.0-linux-x86_64.tar.gz" -C "$player"
    E2E_CORVANE="$program_root/bin/corvane"
    e2e_make_launcher
    : >"$E2E_WORK/nginx/access.log"
}

expect_version() { e2e_expect_version "$program_root/bin/corvane" "$1"; }

# The profile as the site has it, nothing beside the program's folder, no archive anywhere.
check_synced_and_tidy()
{
    e2e_mods_are "first.jar" "second mod.jar"
    e2e_check_profiles 1
    local beside
    beside=$(ls -A "$player")
    [[ "$beside" == "Corvane-1.0.0-linux-x86_64" ]] || e2e_fail "beside the program's folder: [$beside]"
    [[ -z "$(ls -A "$TMPDIR")" ]] || e2e_fail "left in the temporary folder: $(ls -A "$TMPDIR")"
    local copies
    copies=$(find "$E2E_HOME" "$TMPDIR" "$player" -name '*.tar.gz' -o -name 'corvane-update*' -o \
        -name '*.corvane-update*' | head -n 5)
    [[ -z "$copies" ]] || e2e_fail "copies left behind: $copies"
}

program_requests() { e2e_access_log | awk '{print $7}' | grep -c '^/programs/' || true; }

e2e_start_xvfb
e2e_start_nginx
# From here on, the temporary folder the program would use: nothing of an update may stay there.
export TMPDIR="$TMPDIR_FOR_PLAYER"
# A desktop session has its own runtime folder; without one Qt makes one in the temporary folder.
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

e2e_log "1.0.0 updates itself to 9.9.9 and syncs in one run"
fresh_player "$packages/signed"
expect_version 1.0.0
e2e_run_self_updating_sync "$program_root/bin/corvane"
expect_version 9.9.9
check_synced_and_tidy
grep -q 'Corvane was updated from 1.0.0 to 9.9.9' "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the run log does not say that Corvane was updated"
# The new version found itself current: the package was fetched once.
[[ $(program_requests) == 1 ]] || e2e_fail "the package was fetched $(program_requests) times"

e2e_log "the package changed after signing: 1.0.0 stays and syncs"
fresh_player "$packages/signed"
# One byte inverted: a fixed byte written there left the package as it was whenever that byte was
# already its value, one build in 256.
python3 - "$site_package" <<'PY'
import sys
with open(sys.argv[1], "r+b") as package:
    package.seek(1000)
    byte = package.read(1)[0]
    package.seek(1000)
    package.write(bytes([byte ^ 0xFF]))
PY
cmp -s "$site_package" "$E2E_WORK/good-package.tar.gz" && e2e_fail "the package was not changed"
e2e_run_sync
expect_version 1.0.0
check_synced_and_tidy
grep -q 'The update to Corvane 9.9.9 failed: .*contents differ' "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the run log does not say why the package was refused"
cp "$E2E_WORK/good-package.tar.gz" "$site_package"

e2e_log "a build without a key ignores the offer"
fresh_player "$packages/unsigned"
e2e_run_sync
expect_version 1.0.0
check_synced_and_tidy
grep -q 'Corvane 1.0.0 does not update itself: this build has no signing key' "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the run log does not say that an unsigned build never updates itself"
e2e_access_log | awk '{print $7}' | grep -q '^/program' && e2e_fail "an unsigned build asked for the offer"

e2e_log "a read-only program folder: 1.0.0 stays and syncs"
fresh_player "$packages/signed"
if [[ $(id -u) -eq 0 ]]; then
    # Root writes through permissions; a read-only mount, private to the program, stops even root.
    cat >"$E2E_WORK/read-only-corvane" <<SH
#!/usr/bin/env bash
exec unshare -m bash -c 'mount --make-rprivate / && mount --bind "\$0" "\$0" && mount -o remount,bind,ro "\$0" "\$0" && exec "\$0/bin/corvane" "\$@"' "$program_root" "\$@"
SH
    chmod +x "$E2E_WORK/read-only-corvane"
    E2E_CORVANE="$E2E_WORK/read-only-corvane"
else
    chmod -R a-w "$program_root"
fi
e2e_run_sync
chmod -R u+w "$program_root"
expect_version 1.0.0
check_synced_and_tidy
grep -q 'Corvane 1.0.0 does not update itself: this user cannot write its folder' "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the run log does not say that the folder is read-only"
[[ $(program_requests) == 0 ]] || e2e_fail "a read-only program downloaded the package"
e2e_log "PASS"
