#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A save cut short (a power cut, a kill) leaves its temporary file beside the settings file. The
# next start removes such files once they are a minute old, and nothing else: not a fresh one,
# which may be another running copy's save in progress, not files of other names, not a folder or
# a link of such a name.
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
leftover "$name.kWzQeR" '2 minutes ago'
leftover "$name.PbXvTa" '3 days ago'
leftover "$name.MnOpQr" '5 seconds ago'
leftover "$name.bak" '3 days ago'
leftover "$name.Ab3dEf" '3 days ago'
leftover "$name.AbcdEfg" '3 days ago'
leftover "Other.ini.kWzQeR" '3 days ago'
mkdir "$dir/$name.FoLdEr" && touch -d '3 days ago' "$dir/$name.FoLdEr"
kept=("$name.MnOpQr" "$name.bak" "$name.Ab3dEf" "$name.AbcdEfg" "Other.ini.kWzQeR" "$name.FoLdEr")
if e2e_except_on wine "a link of such a name" "a Linux link is not what a Windows user has"; then
    leftover target '3 days ago'
    ln -s target "$dir/$name.LiNkEd"
    kept+=("$name.LiNkEd" target)
fi
before=$(e2e_bytes_of "$settings")

# On the real clock: the files' ages are counted from now.
e2e_start_program "$dir"
for file in "$name.kWzQeR" "$name.PbXvTa"; do
    e2e_check "the stale $file is removed" test ! -e "$dir/$file"
done
for file in "${kept[@]}"; do
    e2e_check "$file stays" test -e "$dir/$file"
done
e2e_expect_eq "the settings file is untouched" "$(e2e_bytes_of "$settings")" "$before"
e2e_finish
