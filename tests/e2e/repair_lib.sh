# Helpers for the scenarios where one run fails or is cancelled and the next one repairs the
# install. Sourced after lib.sh.

# e2e_site_meta_for LOADER_ID EXTRA_INSTALLER_OPTIONS MOD...: the metadata document for another
# loader id, or with options for the sample installer ("--exit 3", "--hang").
e2e_site_meta_for()
{
    local loader_id=$1 options=$2 mod
    shift 2
    {
        printf 'LID%s\n' "$loader_id"
        printf 'CMD-jar %%loader --install-dir %%minecraft --version %s%s\n' "$loader_id" "${options:+ $options}"
        for mod in "$@"; do printf '%s\n' "$mod"; done
    } >"$E2E_SITE/meta"
}

# e2e_site_location NAME NGINX_TEXT: extra nginx configuration in the server block, e.g.
# 'location = /loader.jar { return 503; }'. Takes effect when nginx (re)starts.
e2e_site_location()
{
    mkdir -p "$E2E_WORK/nginx"
    printf '%s\n' "$2" >"$E2E_WORK/nginx/site-$1.conf"
}

# e2e_fix_server: drops the extra locations and restarts nginx; its access log starts afresh.
e2e_fix_server()
{
    rm -f "$E2E_WORK"/nginx/site-*.conf
    e2e_stop_pid "$E2E_NGINX_PID"
    E2E_NGINX_PID=""
    e2e_start_nginx
}

# A player's launcher keeps an account token in its profile file: it must never reach the log.
readonly E2E_SECRET="e2e-secret-token-5f0c2a"
e2e_add_launcher_secret()
{
    python3 - "$E2E_MINECRAFT/launcher_profiles.json" "$E2E_SECRET" <<'PY'
import json, sys
path, secret = sys.argv[1:3]
with open(path, encoding="utf-8") as f:
    document = json.load(f)
document["clientToken"] = secret
with open(path, "w", encoding="utf-8") as f:
    json.dump(document, f, indent=2, separators=(",", " : "), ensure_ascii=False)
PY
}

# e2e_failing_run: one run whose sync ends in the "Sync Error" box; OK ends it with 1.
e2e_failing_run()
{
    local wizard box
    e2e_start_corvane
    wizard=$(e2e_wizard)
    e2e_keys "$wizard" Return
    box=$(e2e_window "Sync Error" 60)
    e2e_keys "$box" Return
    e2e_wait_exit 15
    e2e_expect_exit 1
}

# e2e_requests: the paths asked for since nginx started, sorted.
e2e_requests() { e2e_access_log | awk '{print $7}' | LC_ALL=C sort; }

# e2e_no_loader LOADER_ID: the launcher was not given this loader version.
e2e_no_loader()
{
    [[ ! -e "$E2E_MINECRAFT/versions/$1" ]] || e2e_fail "versions/$1 exists after the failed run"
}

# e2e_only_final_files MOD...: the profile folder holds nothing but the log, loader.jar and these
# mods (any of them may be missing): no temporary file of a stopped transfer.
e2e_only_final_files()
{
    local allowed file
    allowed=$(printf '%s\n' corvane.log loader.jar mods "${@/#/mods/}" | LC_ALL=C sort)
    [[ -d "$E2E_PROFILE" ]] || return 0
    while IFS= read -r file; do
        grep -qxF -- "$file" <<<"$allowed" || e2e_fail "unexpected file left in the profile folder: $file"
    done < <(cd "$E2E_PROFILE" && find . -mindepth 1 -printf '%P\n')
}

# e2e_run_log_has TEXT: the run log in the profile folder holds TEXT, and never the contents of
# the launcher's profile file.
e2e_run_log_has()
{
    local log="$E2E_PROFILE/corvane.log"
    [[ -f "$log" ]] || e2e_fail "no run log at $log"
    grep -qF -- "$1" "$log" || e2e_fail "the run log does not say \"$1\""
    local private
    for private in "$E2E_SECRET" "Überlebenswelt" "b1d5c6a2e0f94c1a9d7e3f2a1b0c9d8e" "iVBORw0KGgo"; do
        if grep -qF -- "$private" "$log"; then
            e2e_fail "the run log holds launcher_profiles.json's contents ($private)"
        fi
    done
}

# e2e_check_entry LOADER_ID [KEY=JSON_VALUE...]: exactly one "corvane" entry, for this loader and the
# profile folder, holding these other fields too; the player's own profile intact.
e2e_check_entry()
{
    python3 - "$E2E_MINECRAFT/launcher_profiles.json" "$E2E_PROFILE" "$@" >&2 <<'PY' ||
import json, sys
path, profile_dir, loader_id = sys.argv[1:4]
extra = dict(arg.split("=", 1) for arg in sys.argv[4:])
with open(path, encoding="utf-8") as f:
    text = f.read()
document = json.loads(text)
raw_profiles = dict(json.loads(text, object_pairs_hook=lambda pairs: pairs))["profiles"]
count = [key for key, _ in raw_profiles].count("corvane")
if count != 1:
    sys.exit(f"{count} corvane entries, expected 1")
entry = document["profiles"]["corvane"]
wanted = {"lastVersionId": loader_id, "gameDir": profile_dir, "type": "custom"}
wanted.update({key: json.loads(value) for key, value in extra.items()})
wrong = {key: entry.get(key) for key, value in wanted.items() if entry.get(key) != value}
if wrong:
    sys.exit(f"corvane entry {entry} differs in {wrong}")
own = document["profiles"]["b1d5c6a2e0f94c1a9d7e3f2a1b0c9d8e"]
if own["name"] != "Überlebenswelt ⛏" or own["resolution"] != {"height": 720, "width": 1280}:
    sys.exit("the player's own profile was changed")
PY
        e2e_fail "the launcher's corvane entry is not as expected"
}

# e2e_installer_ran_once: the sample installer ran in this run (it records its arguments) and said
# so once in the program's output.
e2e_installer_ran_once()
{
    [[ -f "$E2E_MINECRAFT/installer-arguments.bin" ]] || e2e_fail "the loader installer did not run"
    local runs
    runs=$(grep -c "Running the loader installer" "$E2E_WORK/corvane.log" || true)
    [[ "$runs" == 1 ]] || e2e_fail "the loader installer ran $runs times, expected once"
}

# e2e_expect_repaired MOD...: after a run that finished an earlier one's work: the loader version is
# there, java ran once, the launcher has one right entry, and the mods are exactly the site's.
e2e_expect_repaired()
{
    [[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] || e2e_fail "no loader version after the repair"
    e2e_installer_ran_once
    e2e_check_profiles 1
    e2e_check_entry "$E2E_LOADER_ID"
    e2e_mods_are "$@"
    local mod
    for mod in "$@"; do
        e2e_same_file "$E2E_SITE/mods/$mod" "$E2E_MODS/$mod"
    done
}
