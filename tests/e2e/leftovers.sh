#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A save cut short (a power cut, a kill) leaves its temporary file beside the settings file, named
# after it with the program's own marker. The next start removes such files once they are a minute
# old, and nothing else: not a fresh one, which may be another running copy's save in progress,
# not a user's own files of similar names (Quorvane.ini.backup, or what an older version's saves
# left, named by Qt as a dot and six letters, which cannot be told from those), not a folder or a
# link of the marked name.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
e2e_write_settings "$dir" Left=400 Top=300
settings=$(e2e_settings_file "$dir")
name=$(basename "$settings")

# leftover NAME AGE: a file in the program's folder last changed AGE ago (as touch -d reads it).
leftover() {
    printf '[Option]\r\nLeft=1\r\n' >"$dir/$1" && touch -d "$2" "$dir/$1"
}
ours=$name.quorvane-tmp-
leftover "${ours}k3j9x0qz2mab" '2 minutes ago'
leftover "${ours}000000000000" '3 days ago'
leftover "${ours}f5h7m2p4q8r1" '5 seconds ago'
kept=("${ours}f5h7m2p4q8r1")
for file in "$name.backup" "$name.broken" "$name.before" "$name.bak" "$name.kWzQeR" \
    "${ours}k3j9x0qz2ma" "Other.ini.quorvane-tmp-k3j9x0qz2mab"; do
    leftover "$file" '3 days ago'
    kept+=("$file")
done
mkdir "$dir/${ours}f0ld3r000000" && touch -d '3 days ago' "$dir/${ours}f0ld3r000000"
kept+=("${ours}f0ld3r000000")
if e2e_except_on wine "a link of such a name" "a Linux link is not what a Windows user has"; then
    leftover target '3 days ago'
    ln -s target "$dir/${ours}l1nk00000000"
    kept+=("${ours}l1nk00000000" target)
fi
before=$(e2e_bytes_of "$settings")

# On the real clock: the files' ages are counted from now.
e2e_start_program "$dir"
for file in "${ours}k3j9x0qz2mab" "${ours}000000000000"; do
    e2e_check "the stale $file is removed" test ! -e "$dir/$file"
done
for file in "${kept[@]}"; do
    e2e_check "$file stays" test -e "$dir/$file"
done
e2e_expect_eq "the settings file is untouched" "$(e2e_bytes_of "$settings")" "$before"
e2e_finish
