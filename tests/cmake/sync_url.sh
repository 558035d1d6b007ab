#!/usr/bin/env bash
# The sync site's base URL that cmake/SyncUrl.cmake makes from CORVANE_SYNC_HOST and
# CORVANE_SYNC_URL: which values are refused and with what message, and what a later configure of
# the same folder keeps. A project with no languages includes the module as the top level does, so
# each configure takes a fraction of a second.
# Usage: sync_url.sh CMAKE SOURCE_DIR SCRATCH_DIR
set -u
cmake=$1 source=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/project"
cat >"$scratch/project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.21)
project(SyncUrlCheck LANGUAGES NONE)
include("$source/cmake/SyncUrl.cmake")
file(WRITE "\${CMAKE_BINARY_DIR}/sync-url.txt" "\${corvane_sync_url}")
EOF

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# configure FOLDER ARGS...: configures scratch/FOLDER; leaves the exit status in $status, the
# URL it made in $url (empty when refused) and the output, whitespace folded, in $output.
configure()
{
    local folder="$scratch/$1"
    shift
    rm -f "$folder/sync-url.txt"
    output=$("$cmake" -S "$scratch/project" -B "$folder" "$@" 2>&1)
    status=$?
    output=$(tr -s ' \n\t' '   ' <<<"$output")
    url=$(cat "$folder/sync-url.txt" 2>/dev/null)
}

# expect_url FOLDER URL ARGS...
expect_url()
{
    local folder=$1 expected=$2
    shift 2
    configure "$folder" "$@"
    if [[ $status -ne 0 || "$url" != "$expected" ]]; then
        fail "$folder with ${*:-no options}: status $status, URL '$url', wanted '$expected': $output"
    fi
}

# expect_refused FOLDER MESSAGE ARGS...: the configure step fails, saying MESSAGE.
expect_refused()
{
    local folder=$1 message=$2
    shift 2
    configure "$folder" "$@"
    if [[ $status -eq 0 ]]; then
        fail "$folder with $*: accepted, URL '$url'"
    elif [[ "$output" != *"$message"* ]]; then
        fail "$folder with $*: refused without '$message': $output"
    fi
}

readonly host_message="CORVANE_SYNC_HOST is a host name, such as mc.example.org; for a full address \
(scheme, port, path) give -DCORVANE_SYNC_URL=https://mc.example.org/pack/ instead"
readonly not_host="which is not a host name"
readonly not_url="which is not a base URL"

# Hosts, each in a fresh folder: name, URL made ("" when refused), message when refused.
host_cases=(
    "default|http://localhost:5000/|"
    "mc.example.org|http://mc.example.org:5000/|"
    "MC.Example.ORG|http://mc.example.org:5000/|"
    "a-1.b2.example|http://a-1.b2.example:5000/|"
    "203.0.113.7|http://203.0.113.7:5000/|"
    "255.255.255.255|http://255.255.255.255:5000/|"
    "[2001:db8::7]|http://[2001:db8::7]:5000/|"
    "[::1]|http://[::1]:5000/|"
    "http://127.0.0.1:5000||CORVANE_SYNC_HOST is 'http://127.0.0.1:5000'. $host_message"
    "https://mc.example.org||CORVANE_SYNC_HOST is 'https://mc.example.org'. $host_message"
    "mc.example.org:5000||CORVANE_SYNC_HOST is 'mc.example.org:5000'. $host_message"
    "127.0.0.1:5000||CORVANE_SYNC_HOST is '127.0.0.1:5000'. $host_message"
    "[::1]:5000||CORVANE_SYNC_HOST is '[::1]:5000'. $host_message"
    "mc.example.org/pack||CORVANE_SYNC_HOST is 'mc.example.org/pack'. $host_message"
    "::1||An IPv6 address goes in brackets, such as [::1]"
    "256.1.1.1||CORVANE_SYNC_HOST is '256.1.1.1', $not_host"
    "01.2.3.4||CORVANE_SYNC_HOST is '01.2.3.4', $not_host"
    "1.2.3||CORVANE_SYNC_HOST is '1.2.3', $not_host"
    "[1.2.3.4]||CORVANE_SYNC_HOST is '[1.2.3.4]', $not_host"
    "mc_server.example.org||CORVANE_SYNC_HOST is 'mc_server.example.org', $not_host"
    "-mc.example.org||CORVANE_SYNC_HOST is '-mc.example.org', $not_host"
    "mc-.example.org||CORVANE_SYNC_HOST is 'mc-.example.org', $not_host"
    "mc..example.org||CORVANE_SYNC_HOST is 'mc..example.org', $not_host"
    "mc.example.org.||CORVANE_SYNC_HOST is 'mc.example.org.', $not_host"
    "$(printf 'a%.0s' {1..64}).example||is not a host name"
    "mc example.org||CORVANE_SYNC_HOST is 'mc example.org', $not_host"
    "||CORVANE_SYNC_HOST is empty, $not_host"
    "bücher.example||in its ASCII form (xn--...)"
)
index=0
for case in "${host_cases[@]}"; do
    IFS='|' read -r host expected message <<<"$case"
    index=$((index + 1))
    args=()
    [[ "$host" != default ]] && args=("-DCORVANE_SYNC_HOST=$host")
    if [[ -n "$expected" ]]; then
        expect_url "host-$index" "$expected" "${args[@]}"
    else
        expect_refused "host-$index" "$message" "${args[@]}"
    fi
done

# Explicit URLs, each in a fresh folder with a host that they override.
url_cases=(
    "https://localhost:5443/pack/|"
    "https://cdn.example.org/pack/|"
    "http://[::1]:8080/|"
    "https://mc.example.org|"
    "http://mc.example.org:65535/a/b|"
    "ftp://mc.example.org/|CORVANE_SYNC_URL is 'ftp://mc.example.org/', $not_url"
    "mc.example.org/pack/|CORVANE_SYNC_URL is 'mc.example.org/pack/', $not_url"
    "HTTPS://mc.example.org/|$not_url"
    "https://|The host in CORVANE_SYNC_URL 'https://' is empty"
    "https://mc.example.org/pack/?x=1|$not_url"
    "https://mc.example.org/#top|$not_url"
    "https://mc example.org/|The host in CORVANE_SYNC_URL 'https://mc example.org/' is 'mc example.org'"
    "https://user@mc.example.org/|The host in CORVANE_SYNC_URL"
    "https://mc.example.org:0/|the port 0 is not one from 1 to 65535"
    "https://mc.example.org:65536/|the port 65536 is not one from 1 to 65535"
    "https://mc.example.org:/|$not_url"
    "https://999.1.1.1/|The host in CORVANE_SYNC_URL"
)
index=0
for case in "${url_cases[@]}"; do
    IFS='|' read -r given message <<<"$case"
    index=$((index + 1))
    if [[ -z "$message" ]]; then
        expect_url "url-$index" "$given" -DCORVANE_SYNC_HOST=other.example.org "-DCORVANE_SYNC_URL=$given"
    else
        expect_refused "url-$index" "$message" -DCORVANE_SYNC_HOST=other.example.org "-DCORVANE_SYNC_URL=$given"
    fi
done

# Later configures of one folder: a new host reaches the URL; an explicit URL, given first or
# later, stays until it is emptied; a refused host is replaced by a corrected one.
expect_url again http://a.example.org:5000/ -DCORVANE_SYNC_HOST=a.example.org
expect_url again http://b.example.org:5000/ -DCORVANE_SYNC_HOST=b.example.org
expect_url again http://b.example.org:5000/
expect_url again https://cdn.example.org/pack/ -DCORVANE_SYNC_URL=https://cdn.example.org/pack/
expect_url again https://cdn.example.org/pack/ -DCORVANE_SYNC_HOST=c.example.org
expect_url again https://cdn.example.org/pack/
expect_url again http://c.example.org:5000/ -DCORVANE_SYNC_URL=
expect_refused again "CORVANE_SYNC_HOST is 'http://d.example.org:5000'. $host_message" \
    -DCORVANE_SYNC_HOST=http://d.example.org:5000
expect_url again http://d.example.org:5000/ -DCORVANE_SYNC_HOST=d.example.org

expect_url first-url https://cdn.example.org/ -DCORVANE_SYNC_URL=https://cdn.example.org/
expect_url first-url https://cdn.example.org/ -DCORVANE_SYNC_HOST=e.example.org
expect_refused first-url "$not_url" -DCORVANE_SYNC_URL=cdn.example.org
expect_url first-url https://cdn2.example.org/ -DCORVANE_SYNC_URL=https://cdn2.example.org/

if [[ $failures -ne 0 ]]; then
    echo "$failures case(s) failed" >&2
    exit 1
fi
echo "all cases passed"
