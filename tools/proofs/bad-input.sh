#!/usr/bin/env bash
# Runs the bad inputs of the README's table on the real programs and prints, row by row, the exit status
# and the lines each wrote to standard error (folders shortened to DIR), with what was checked on disk:
#
#     tools/proofs/bad-input.sh [BUILD_DIR]
#
# BUILD_DIR is a tree with tarvo-memory and tools/tarvo-translations (default: the one scripts/test makes,
# build/test or TARVO_TEST_BUILD). Headless rows only: the rows about a window (ending signals, the close
# request, a lost display) are the AbruptEnd tests. The full disk and the read-only folder need the right
# to mount a tmpfs and are left out without it. Takes about a minute, half of it the HTTP time-out.
set -uo pipefail

build_dir=$(realpath "${1:-${TARVO_TEST_BUILD:-build/test}}")
repo=$(cd "$(dirname "$0")/../.." && pwd)
game="$build_dir/tarvo-memory"
tool="$build_dir/tools/tarvo-translations"
for program in "$game" "$tool"; do
    if [ ! -x "$program" ]; then
        echo "bad-input.sh: no program at $program (build it first: scripts/test)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
servers=()
cleanup() {
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
    mountpoint -q "$work/tmpfs" 2>/dev/null && umount "$work/tmpfs"
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}

# The row's title, its status and its distinct lines on standard error (the sound library's own lines left
# out: they depend on the machine's sound card).
row() {
    local title=$1
    shift
    printf '\n== %s\n' "$title"
    "$@" >out.txt 2>err.txt
    echo "exit $?"
    grep -v '^ALSA lib\|^$' err.txt | sed "s|$work|DIR|g" | awk '!seen[$0]++'
}
same() { cmp -s "$1" "$2" && echo "$3: byte-identical" || echo "$3: CHANGED"; }
stars() {
    python3 -c 'import json, sys
record = json.loads(json.load(open(sys.argv[1]))["general_GameSession"])
print(sum(level["stars"] for chapter in record["chapters"] for level in chapter["levels"]))' "$1"
}
# A copy of the game's assets in which the given file holds what comes on standard input.
assets_with() {
    rm -rf assets && cp -r "$repo/assets" assets && cat >"assets/$1"
}

"$game" --headless --autoplay 2 --seed 1 --data-dir saved >/dev/null 2>&1
mkdir -p data && cp saved/preferences.json data/ && cp saved/preferences.json progress.json

# ---- assets
mkdir empty
row "missing assets" "$game" --headless --frames 60 --assets empty --data-dir data
same data/preferences.json progress.json "the saved progress"
head -c 200 "$repo/assets/GameConfig.json" | assets_with GameConfig.json
row "game configuration cut off" "$game" --headless --frames 60 --assets assets --data-dir data
echo '{"type": "ReviewConfig", "fields": {}}' | assets_with GameConfig.json
row "game configuration of another type" "$game" --headless --frames 60 --assets assets --data-dir data
echo '{"name": ' | assets_with Scenes/Main.json
row "malformed asset" "$game" --headless --frames 60 --assets assets --data-dir data
python3 -c "print('[' * 100000 + ']' * 100000)" | assets_with Scenes/Main.json
row "asset nested 100,000 levels deep" "$game" --headless --frames 60 --assets assets --data-dir data
echo '{"type": "Template", "root": {"name": 1e999999}}' | assets_with Views/ScreenMenu.json
row "number out of range in a view template" "$game" --headless --frames 60 --assets assets --data-dir data
python3 -c 'import json, sys
scene = json.load(open(sys.argv[1]))
scene["objects"] += [{"name": "Board", "components": [{"type": "NoSuchComponent"},
                      {"type": "Transform", "fields": {"localScale": "big"}}]},
                     {"name": "Object", "template": "Views/Missing"}]
print(json.dumps(scene))' "$repo/assets/Scenes/Main.json" | assets_with Scenes/Main.json
row "unknown component type, wrong field type, missing template (one level played)" \
    "$game" --headless --autoplay 1 --seed 1 --assets assets --data-dir fresh-1
grep -h 'victory\|defeat' out.txt
assets_with Sprites/UI/Star.png </dev/null
python3 -c 'import struct, sys, zlib
header = struct.pack(">IIBBBBB", 60000, 60000, 8, 6, 0, 0, 0)
data = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + header + struct.pack(">I", zlib.crc32(b"IHDR" + header))
open(sys.argv[1], "wb").write(data + bytes(99 - len(data)))' assets/Sprites/UI/Star.png
row "picture bomb (one level played)" "$game" --headless --autoplay 1 --seed 1 --assets assets --data-dir fresh-2
grep -h 'victory\|defeat' out.txt
printf 'GIF89a\1\0\1\0\0\0\0' >assets/Sprites/UI/Star.png
row "another format under a .png name" "$game" --headless --frames 60 --assets assets --data-dir data

# ---- the preferences file and the records in it
# A row whose preferences file holds what comes on standard input.
preferences_row() {
    rm -rf prefs && mkdir prefs && cat >prefs/preferences.json && cp prefs/preferences.json was.json
    row "$1" "$game" --headless --frames 30 --data-dir prefs
    for aside in prefs/preferences.json.corrupt-*; do
        [ -e "$aside" ] && same "$aside" was.json "the file kept aside"
    done
}
head -c 100 progress.json | preferences_row "torn preferences file (its first 100 bytes)"
head -c 300 /dev/urandom | preferences_row "garbage preferences file (300 random bytes)"
preferences_row "empty preferences file" </dev/null
python3 -c "print('[' * 100000 + ']' * 100000)" | preferences_row "preferences nested 100,000 deep"
printf '%s' '{"application_localization_language": "German", "general_AudioOption": {"channelMuted": [true]}, "\ud800": "x", "application_localization_language": "French"}' |
    preferences_row "preferences entries that cannot be read"
grep -h '"application_localization_language"' prefs/preferences.json

# The saved progress with one entry replaced.
stored() {
    python3 -c 'import json, sys
preferences = json.load(open(sys.argv[1]))
preferences[sys.argv[2]] = sys.argv[3]
print(json.dumps(preferences, indent="\t"))' progress.json "$1" "$2"
}
record=$(python3 -c 'import json; print(json.load(open("progress.json"))["general_GameSession"])')
chapters=$(python3 -c 'import json, sys; print(json.dumps(json.loads(sys.argv[1])["chapters"], separators=(",", ":")))' "$record")
first=$(python3 -c 'import json, sys; print(json.dumps(json.loads(sys.argv[1])[0], separators=(",", ":")))' "$chapters")
record_row() {
    stored "$2" "$3" | preferences_row "$1"
    grep -o '"general_[A-Za-z]*_unreadable"' prefs/preferences.json
    echo "stars of the first chapter now: $(python3 -c 'import json
record = json.loads(json.load(open("prefs/preferences.json"))["general_GameSession"])
print([level["stars"] for level in record["chapters"][0]["levels"]])')"
}
record_row "corrupt stored record" general_AdsSession '{"purchasedDisableUnits":tr'
record_row "stored record of the wrong shape" general_GameSession "{\"chapters\":{\"0\":$first}}"
record_row "a chapter of the wrong shape" general_GameSession "{\"chapters\":[$first,\"lost\",{\"levels\":{\"stars\":2}}]}"
record_row "member given twice in a record" general_GameSession "{\"chapters\":$chapters,\"chapters\":[]}"
record_row "stored values out of range" general_GameSession "$(python3 -c 'import json, sys
record = json.loads(sys.argv[1])
levels, impressions = record["chapters"][0]["levels"], record["chapters"][0]["tileImpressions"]
levels[0].update(stars=2147483647, attempts=-1)
levels[1]["stars"] = -2
impressions[0], impressions[1] = 2147483647, -5
print(json.dumps(record, separators=(",", ":")))' "$record")"

# ---- languages
row "garbage language name" "$game" --headless --frames 30 --data-dir lang-1 --language $'Kl!ngon\x01'
grep -h '"application_localization_language"' lang-1/preferences.json
row "a language by name" "$game" --headless --frames 30 --data-dir lang-2 --language German
grep -h '"application_localization_language"' lang-2/preferences.json
stored application_localization_language Klingon | preferences_row "stored unknown language"
grep -h '"application_localization_language"' prefs/preferences.json
stored application_localization_language $'Kl\e[2J\ningon\nLauncher|forged' |
    preferences_row "control characters in logged texts"
echo "escape characters on standard error: $(grep -c $'\e' err.txt)"

# ---- the data folder
mkdir links && echo "victim" >links/victim.txt
for name in preferences.json.tmp preferences.json analytics.jsonl; do ln -s "$work/links/victim.txt" "links/$name"; done
row "links planted in the data folder (one level played)" "$game" --headless --autoplay 1 --seed 1 --data-dir links
echo "the linked file holds: $(cat links/victim.txt)"
mkdir -p blocked/preferences.json.tmp && cp progress.json blocked/preferences.json
row "last save failed (a folder where the temporary file goes)" \
    "$game" --headless --autoplay 1 --seed 1 --data-dir blocked
same blocked/preferences.json progress.json "the previous file"
mkdir tmpfs
if mount -t tmpfs -o size=256k tmpfs tmpfs 2>/dev/null; then
    mkdir tmpfs/data && cp progress.json tmpfs/data/preferences.json
    dd if=/dev/zero of=tmpfs/fill bs=1k count=1000 2>/dev/null
    row "full disk (a 256 KiB tmpfs filled up, one level played)" \
        "$game" --headless --autoplay 1 --seed 3 --data-dir tmpfs/data
    same tmpfs/data/preferences.json progress.json "the previous file"
    echo "in the folder: $(find tmpfs/data -mindepth 1 -printf '%f ')"
    rm tmpfs/fill && mount -o remount,ro tmpfs
    row "read-only data folder (one level played)" "$game" --headless --autoplay 1 --seed 3 --data-dir tmpfs/data
    same tmpfs/data/preferences.json progress.json "the previous file"
    umount tmpfs
else
    printf '\n== full disk, read-only data folder: left out (no right to mount a tmpfs here)\n'
fi

# ---- the command line, the sound device, the display
for arguments in "--frames abc" "--frame-time nan" "--frame-time inf" "--frame-time 1e999" "--screen 60000x60000"; do
    # shellcheck disable=SC2086
    row "bad command line: $arguments" "$game" --headless $arguments --data-dir data
done
row "audio device that cannot open" env SDL_AUDIODRIVER=nonexistent SDL_VIDEODRIVER=dummy \
    "$game" --frames 120 --data-dir data
row "missing display" env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 120 --data-dir data
row "missing display, x11 asked for" env -u DISPLAY SDL_VIDEODRIVER=x11 "$game" --frames 120 --data-dir data
for signal in TERM INT HUP; do
    "$game" --headless --autoplay 500 --seed 1 --data-dir "signal-$signal" >out.txt 2>err.txt &
    pid=$!
    sleep 4
    kill -"$signal" "$pid"
    # The shell's own note of the ended job is not one of the game's lines.
    { wait "$pid"; } 2>/dev/null
    status=$?
    printf '\n== SIG%s after 4 s of play\nexit %s\n' "$signal" "$status"
    grep -h "Ending on" out.txt err.txt
    echo "stars on disk: $(stars "signal-$signal/preferences.json")"
done

# ---- the translation tool
row "broken CSV" "$tool" --csv "$repo/tests/fixtures/translations/broken.csv" --out csv-1
printf 'key,English,German\nPlay,Play,Spielen\n"unterminated,x' >b2.csv
row "unclosed quote in CSV" "$tool" --csv b2.csv --out csv-2
echo "written: $(find csv-1 csv-2 -type f 2>/dev/null | wc -l) files"
port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
failing=$(port)
python3 -c 'import http.server, sys
class Failing(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    def do_GET(self):
        self.send_response(500)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *arguments):
        pass
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Failing).serve_forever()' "$failing" &
servers+=($!)
silent=$(port)
python3 -c 'import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen()
kept = []
while True:
    kept.append(server.accept())' "$silent" &
servers+=($!)
refused=$(port)
sleep 1
for case in "HTTP error:$failing" "HTTP time-out:$silent" "connection refused:$refused"; do
    at=${case##*:}
    row "${case%:*}" "$tool" --sheet "http://127.0.0.1:$at/spreadsheets/d/doc9/edit#gid=5" \
        --service "http://127.0.0.1:$at" --out sheet
done
