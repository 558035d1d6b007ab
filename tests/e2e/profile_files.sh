#!/usr/bin/env bash
# The profile's other files, from a signed site that corvane-publish made with --files: a first
# install brings config, a resource pack (a name with a blank) and options.txt; then the player
# edits and adds files, the owner changes the config, drops the resource pack and a second config,
# adds a shader pack and changes options.txt, and publishes again. The next run takes the owner's
# config, keeps the player's options.txt, removes the resource pack, brings the shader pack, keeps
# the dropped config that the player edited, and leaves every file of the player's alone.
# Usage: profile_files.sh SIGNED_CORVANE_BINARY LOADER_JAR PUBLISH_BINARY SECRET_KEY
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
publish=$(readlink -f "$3")
secret_key=$(readlink -f "$4")
[[ -x "$publish" ]] || e2e_fail "no corvane-publish at $3"
[[ -f "$secret_key" ]] || e2e_fail "no secret key at $4"

owner_mods="$E2E_WORK/owner-mods"
owner_files="$E2E_WORK/owner-files"
mkdir -p "$owner_mods" "$owner_files/config" "$owner_files/resourcepacks"
printf 'mod trail-markers.jar\n' >"$owner_mods/trail-markers.jar"

# make_zip ZIP FILE_NAME TEXT: a small zip with one text entry and some random bytes beside it,
# so that two packs never match by accident.
make_zip()
{
    python3 - "$@" <<'PY'
import os, sys, zipfile
path, name, text = sys.argv[1:4]
with zipfile.ZipFile(path, "w") as pack:
    pack.writestr("pack.mcmeta", '{"pack": {"pack_format": 15, "description": "%s"}}\n' % text)
    pack.writestr(name, os.urandom(3000))
PY
}

printf 'fov:0.0\nrenderDistance:8\n' >"$owner_files/options.txt"
printf '[markers]\ncolour = "red"\n' >"$owner_files/config/trail-markers.toml"
printf '{"shadows": false}\n' >"$owner_files/config/in step.json"
printf 'volume = 0.5\n' >"$owner_files/config/quiet-mobs.toml"
make_zip "$owner_files/resourcepacks/Tiny Pack.zip" "assets/tiny.bin" "Tiny Pack"

publish_site()
{
    # Over the earlier publish: it removes the bodies that the new list no longer names.
    "$publish" --mods "$owner_mods" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
        --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
        --files "$owner_files" --once options.txt \
        --output "$E2E_SITE" --sign "$secret_key" </dev/null >&2 || e2e_fail "corvane-publish refused the owner's folders"
    [[ -f "$E2E_SITE/files" && -f "$E2E_SITE/files.minisig" ]] || e2e_fail "the file list is not signed"
    chmod -R a+rX "$E2E_SITE"
}

# same_as_owner PATH: the profile's PATH holds exactly the owner's file of that path.
same_as_owner()
{
    [[ -f "$E2E_PROFILE/$1" ]] || e2e_fail "$1 is not installed"
    e2e_same_file "$owner_files/$1" "$E2E_PROFILE/$1"
}

# The run log of the last run ends well.
check_run_log()
{
    grep -q 'Sync finished' "$E2E_PROFILE/corvane.log" || e2e_fail "the run log does not say \"Sync finished\""
}

# The profile-files/ paths the last run asked for, decoded, sorted, one a line.
fetched_files()
{
    e2e_access_log | awk '{print $7}' | sed -n 's|^/profile-files/||p' |
        python3 -c 'import sys, urllib.parse; [print(urllib.parse.unquote(l.strip())) for l in sys.stdin]' |
        LC_ALL=C sort
}

rm -rf "$E2E_SITE"
publish_site
e2e_start_xvfb
e2e_make_launcher
e2e_start_nginx

e2e_log "first install"
e2e_run_sync
check_run_log
e2e_same_file "$owner_mods/trail-markers.jar" "$E2E_MODS/trail-markers.jar"
for path in options.txt config/trail-markers.toml "config/in step.json" config/quiet-mobs.toml \
    "resourcepacks/Tiny Pack.zip"; do
    same_as_owner "$path"
done
[[ -f "$E2E_PROFILE/installed-files" ]] || e2e_fail "no record of the installed files"
e2e_check_profiles 1

e2e_log "the player edits and adds files"
printf 'fov:1.0\nrenderDistance:16\n' >"$E2E_PROFILE/options.txt"
printf '[markers]\ncolour = "blue"\n' >"$E2E_PROFILE/config/trail-markers.toml"
printf '{"shadows": true}\n' >"$E2E_PROFILE/config/in step.json"
printf 'volume = 0.1 # quieter, please\n' >"$E2E_PROFILE/config/quiet-mobs.toml"
mkdir -p "$E2E_PROFILE/!mine/notes" "$E2E_PROFILE/screenshots"
printf 'my notes\n' >"$E2E_PROFILE/!mine/notes/todo.txt"
printf 'my own settings\n' >"$E2E_PROFILE/config/!own.toml"
printf 'not the server'"'"'s\n' >"$E2E_PROFILE/config/player-made.toml"
head -c 20000 /dev/urandom >"$E2E_PROFILE/screenshots/2024-05-01_12.00.00.png"
player_files=("options.txt" "config/quiet-mobs.toml" "!mine/notes/todo.txt" "config/!own.toml"
    "config/player-made.toml" "screenshots/2024-05-01_12.00.00.png")
kept="$E2E_WORK/player-kept"
for path in "${player_files[@]}"; do
    mkdir -p "$kept/$(dirname "$path")"
    cp "$E2E_PROFILE/$path" "$kept/$path"
done

e2e_log "the owner changes the pack and publishes again"
printf '[markers]\ncolour = "green"\nsize = 2\n' >"$owner_files/config/trail-markers.toml"
printf 'fov:0.5\nrenderDistance:12\n' >"$owner_files/options.txt"
rm "$owner_files/resourcepacks/Tiny Pack.zip" "$owner_files/config/quiet-mobs.toml"
rmdir "$owner_files/resourcepacks"
mkdir -p "$owner_files/shaderpacks"
make_zip "$owner_files/shaderpacks/Soft Shadows.zip" "shaders/soft.bin" "Soft Shadows"
publish_site
[[ ! -e "$E2E_SITE/profile-files/resourcepacks/Tiny Pack.zip" ]] || e2e_fail "the dropped body is still on the site"
: >"$E2E_WORK/nginx/access.log"

e2e_log "the next run"
e2e_run_sync
check_run_log
same_as_owner config/trail-markers.toml
same_as_owner "config/in step.json" # the player's edit of a file kept in step is undone
same_as_owner "shaderpacks/Soft Shadows.zip"
[[ ! -e "$E2E_PROFILE/resourcepacks/Tiny Pack.zip" ]] || e2e_fail "the dropped resource pack is still there"
for path in "${player_files[@]}"; do
    [[ -f "$E2E_PROFILE/$path" ]] || e2e_fail "the player's $path is gone"
    e2e_same_file "$kept/$path" "$E2E_PROFILE/$path"
done
e2e_same_file "$owner_mods/trail-markers.jar" "$E2E_MODS/trail-markers.jar"
e2e_mods_are "trail-markers.jar"
e2e_check_profiles 1

# Only what was missing or differed came over the wire; options.txt, present, was not asked for.
fetched=$(fetched_files)
expected=$(printf '%s\n' "config/in step.json" config/trail-markers.toml "shaderpacks/Soft Shadows.zip" | LC_ALL=C sort)
[[ "$fetched" == "$expected" ]] || e2e_fail "fetched [$fetched], expected [$expected]"
e2e_log "PASS"
