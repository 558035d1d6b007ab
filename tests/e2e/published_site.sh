#!/usr/bin/env bash
# The owner's side and the player's side together: a site made by corvane-publish, served by
# nginx, installed by the program; then the owner republishes with a mod dropped, one added and a
# config changed, and the player's next run follows.
# Usage: published_site.sh CORVANE_BINARY LOADER_JAR PUBLISH_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
publish=$(readlink -f "$3")
[[ -x "$publish" ]] || e2e_fail "no corvane-publish at $3"

owner_mods="$E2E_WORK/owner-mods"
mkdir -p "$owner_mods"
for mod in "Cave Sounds 2.0.jar" "100% Sheep.jar" "maps+more.jar" "Drachenhöhle.jar"; do
    printf 'mod %s\n' "$mod" >"$owner_mods/$mod"
    head -c 50000 /dev/urandom >>"$owner_mods/$mod"
done

# The profile's other files, published beside the mods.
owner_files="$E2E_WORK/owner-files"
mkdir -p "$owner_files/config"
printf 'fov:0.5\n' >"$owner_files/options.txt"
printf 'enabled = true\n' >"$owner_files/config/a mod.toml"

publish_site()
{
    rm -rf "$E2E_SITE"
    "$publish" --mods "$owner_mods" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
        --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
        --files "$owner_files" --once options.txt \
        --output "$E2E_SITE" >&2 || e2e_fail "corvane-publish refused the owner's folder"
    [[ -f "$E2E_SITE/files" ]] || e2e_fail "corvane-publish wrote no file list"
    chmod -R a+rX "$E2E_SITE"
}

# The listed files sit in the profile folder as the owner published them; options.txt is
# installed once, so the player's own version stays.
check_other_files()
{
    local path
    for path in "options.txt" "config/a mod.toml"; do
        [[ -f "$E2E_PROFILE/$path" ]] || e2e_fail "$path was not installed"
    done
    e2e_same_file "$owner_files/config/a mod.toml" "$E2E_PROFILE/config/a mod.toml"
    e2e_same_file "$1" "$E2E_PROFILE/options.txt"
}

# The mods directory holds exactly the owner's mods, byte for byte, plus the given extras.
check_mods()
{
    local mod names=()
    for mod in "$owner_mods"/*; do
        names+=("$(basename "$mod")")
        e2e_same_file "$mod" "$E2E_MODS/$(basename "$mod")"
    done
    e2e_mods_are "${names[@]}" "$@"
}

e2e_start_xvfb
e2e_make_launcher
publish_site
e2e_start_nginx

e2e_run_sync
check_mods
check_other_files "$owner_files/options.txt"
[[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] || e2e_fail "the loader was not installed"
e2e_check_profiles 1

printf 'my own\n' >"$E2E_MODS/!mine.jar"
printf 'fov:0.9\n' >"$E2E_PROFILE/options.txt"
cp "$E2E_PROFILE/options.txt" "$E2E_WORK/player-options.txt"
rm "$owner_mods/maps+more.jar"
printf 'a new mod\n' >"$owner_mods/New Mod 1.0.jar"
printf 'enabled = false\n' >"$owner_files/config/a mod.toml"
publish_site
e2e_run_sync
check_mods "!mine.jar"
check_other_files "$E2E_WORK/player-options.txt"
e2e_check_profiles 1
# The three mods that stayed were vouched for by the record the first run wrote, not read again.
grep -qF "Checked 3 present mods: 3 unchanged since recorded, 0 read." "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the update read mods that the record vouches for"
e2e_log "PASS"
