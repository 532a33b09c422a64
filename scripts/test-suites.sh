# Sourced by the test commands. start_test_displays gives the tests their virtual displays;
# run_suite runs a ctest suite and notes how many of its tests passed, so the command can end
# with one line for every suite. The notes go into the file MURLO_TEST_SUMMARY names:
# scripts/test.sh sets it, and the sanitizer suites it runs add theirs to the same file.

TEST_JOBS="${MURLO_TEST_JOBS:-$(nproc)}"

# One virtual display per test that runs at once, and ctest hands each test process one of them
# (the "displays" resource, see tests/support/AssignedDisplay.h): a window of one test then never
# takes the keyboard focus from another's, which closes an open menu. -displayfd lets each server
# pick a free display number and say it once it accepts clients.
start_test_displays() {   # start_test_displays FOLDER
    local folder="$1" numbers=() entries=() i pid ready
    test_display_pids=()
    for ((i = 0; i < TEST_JOBS; ++i)); do
        ready="$folder/display-$i"
        Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
        pid=$!
        test_display_pids+=("$pid")
        until [ -s "$ready" ]; do
            kill -0 "$pid" 2>/dev/null || { echo "test: Xvfb did not start" >&2; return 1; }
            sleep 0.1
        done
        numbers+=("$(tr -dc 0-9 < "$ready")")
        entries+=("{\"id\": \"${numbers[i]}\"}")
        rm -f "$ready"
    done
    # What runs outside ctest's hand-out (its listing of the tests) uses the first one.
    export DISPLAY=":${numbers[0]}"
    export MURLO_TEST_DISPLAYS="$folder/displays.json"
    echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [$(IFS=,; echo "${entries[*]}")]}]}" \
        > "$MURLO_TEST_DISPLAYS"
}

stop_test_displays() {
    [ -z "${test_display_pids[*]:-}" ] || kill "${test_display_pids[@]}" 2>/dev/null || true
}

run_suite() {   # run_suite LABEL BUILD-DIR [CTEST-ARGUMENT...]
    local label="$1" dir="$2" log status=0
    shift 2
    # Beside the build, with ctest's own logs: nothing else on the machine cleans it up.
    log="$dir/Testing/Temporary/suite-$label.log"
    mkdir -p "${log%/*}"
    ctest --test-dir "$dir" --output-on-failure -j "$TEST_JOBS" --resource-spec-file "$MURLO_TEST_DISPLAYS" "$@" \
        | tee "$log" || status=$?
    # ctest ends with "100% tests passed, 0 tests failed out of 1234".
    local failed total
    read -r failed total < <(sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -1) || true
    if [ "$status" -eq 0 ]; then
        note_suite "$label ($dir/): $(( ${total:-0} - ${failed:-0} )) passed"
    else
        note_suite "$label ($dir/): ${failed:-?} of ${total:-?} FAILED"
        report_suites
        return "$status"
    fi
}

note_suite() {   # note_suite TEXT
    echo "$1" >> "$MURLO_TEST_SUMMARY"
}

report_suites() {
    echo "Murlo tests: $(paste -sd ';' "$MURLO_TEST_SUMMARY" | sed 's/;/, /g'); ctest's logs are" \
         "in each folder's Testing/Temporary/"
}
