"""Packs this build's two programs with scripts/windows-release.sh and reads back both packages:
the zip's entries in fixed order at one fixed time, the zip's quorvane.exe the build's own and
the installer's its msi/quorvane.exe, the other files the same in both, LICENSE and the
third-party notices (Qt's licence, the exact Debian sources of Qt and of the compiler's runtime)
in both, the installer per-user and removing the program's autostart value once the program is
uninstalled (not when upgraded), and the time stamps inside all at SOURCE_DATE_EPOCH.
    python3 check_packages.py SOURCE_DIR BUILD_DIR QT_PREFIX"""

import datetime
import glob
import os
import subprocess
import sys
import tempfile
import zipfile

import pefile

EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC, an even second as zip times need


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def msi_table(msi, table):
    lines = run("msiinfo", "export", msi, table).replace("\r", "").splitlines()
    return [line.split("\t") for line in lines[3:]]


def main():
    source, build, qt_prefix = sys.argv[1:4]
    problems = []

    def expect(what, actual, expected):
        if actual != expected:
            problems.append(f"{what}: {actual!r}, expected {expected!r}")

    version = next(line.split("=", 1)[1] for line in open(os.path.join(build, "CMakeCache.txt"))
                   if line.startswith("CMAKE_PROJECT_VERSION:STATIC=")).strip()
    with open(os.path.join(qt_prefix, "share/source/debian-source-version")) as file:
        qt_source = file.read().strip()
    # "PACKAGE VERSION SOURCE SOURCE_VERSION" a line: the cross compiler Qt was built with.
    with open(os.path.join(qt_prefix, "share/source/mingw-w64-packages")) as file:
        toolchain = {line.split()[0]: line.split()[2:4] for line in file if line.strip()}
    runtime_sources = [" ".join(toolchain[package]) for package in
                       ("mingw-w64-x86-64-dev", "gcc-mingw-w64-x86-64-posix-runtime")]
    with open(os.path.join(source, "LICENSE"), "rb") as file:
        licence = file.read()
    name = f"quorvane-{version}-win64"

    with tempfile.TemporaryDirectory() as out:
        environment = dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH))
        run("bash", os.path.join(source, "scripts/windows-release.sh"), build, qt_prefix, out,
            env=environment)

        files = {}
        with zipfile.ZipFile(os.path.join(out, f"{name}.zip")) as archive:
            entries = archive.infolist()
            expect("zip entries", [entry.filename for entry in entries],
                   [f"{name}/LICENSE.txt", f"{name}/THIRD-PARTY-NOTICES.txt",
                    f"{name}/quorvane.exe"])
            fixed = datetime.datetime.fromtimestamp(EPOCH, datetime.timezone.utc)
            expect("zip entry times", {entry.date_time for entry in entries},
                   {fixed.timetuple()[:6]})
            expect("zip extra fields", [entry.extra for entry in entries if entry.extra], [])
            for entry in entries:
                files[os.path.basename(entry.filename)] = archive.read(entry)

        expect("LICENSE.txt", files.get("LICENSE.txt"), licence)
        notices = files.get("THIRD-PARTY-NOTICES.txt", b"").decode()
        for text in (f"Debian's source package {qt_source}", "GNU LESSER GENERAL PUBLIC LICENSE",
                     "GNU GENERAL PUBLIC LICENSE", "scripts/windows.sh", "winpthreads",
                     f"Debian's mingw-w64 packages ({', '.join(runtime_sources)})"):
            expect(f"the notices name {text!r}", text in notices, True)
        # Every change made to Qt is quoted whole, and the Qt used had them all.
        applied = sorted(glob.glob(os.path.join(qt_prefix, "share/source/patches/*.patch")))
        expect("patches applied to Qt", [os.path.basename(patch) for patch in applied],
               sorted(os.path.basename(patch) for patch in glob.glob(
                   os.path.join(source, "packaging/windows/qt-patches/*.patch"))))
        for patch in applied:
            with open(patch, encoding="utf-8") as file:
                expect(f"the notices quote {os.path.basename(patch)}", file.read() in notices, True)
        exe = pefile.PE(data=files.get("quorvane.exe", b""), fast_load=True)
        expect("PE time stamp", exe.FILE_HEADER.TimeDateStamp, EPOCH)

        # Each package has its own program, stripped as the release script strips it (with the
        # time stamp from SOURCE_DATE_EPOCH).
        programs = {}
        for package, built in (("zip", "quorvane.exe"), ("installer", "msi/quorvane.exe")):
            stripped = os.path.join(out, f"{package}.exe")
            run("x86_64-w64-mingw32-strip", "-o", stripped, os.path.join(build, built),
                env=environment)
            with open(stripped, "rb") as file:
                programs[package] = file.read()
        expect("the zip's quorvane.exe is the build's", files.get("quorvane.exe") ==
               programs["zip"], True)
        expect("the two programs differ", programs["zip"] != programs["installer"], True)

        msi = os.path.join(out, f"{name}.msi")
        extracted = os.path.join(out, "extracted")
        run("msiextract", "-C", extracted, msi)
        for root, _, names in os.walk(extracted):
            for file_name in names:
                with open(os.path.join(root, file_name), "rb") as file:
                    expected = programs["installer"] if file_name == "quorvane.exe" \
                        else files.get(file_name)
                    expect(f"{file_name} in the installer", file.read() == expected, True)
        expect("files in the installer", sorted(row[2] for row in msi_table(msi, "File")),
               sorted(files))
        # The uninstall deletes the user's Run value "Quorvane" with reg.exe, after the files
        # are gone, and not while an upgrade removes the older version.
        actions = {row[0]: row for row in msi_table(msi, "CustomAction")}
        sequence = {row[0]: row for row in msi_table(msi, "InstallExecuteSequence")}
        removal = actions.get("RemoveAutostartValue", [""] * 4)
        expect("the removal runs reg.exe", (removal[2], actions.get("FindRegExe", [""] * 4)[3]),
               ("QUORVANE_REG_EXE", "[System64Folder]reg.exe"))
        expect("what it removes", removal[3],
               'delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run" '
               "/v Quorvane /f")
        for action in ("FindRegExe", "RemoveAutostartValue"):
            row = sequence.get(action, ["", "", "0"])
            expect(f"{action} only on a removal for good", row[1],
                   'REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE')
            expect(f"{action} after the uninstall",
                   int(row[2]) > int(sequence["InstallFinalize"][2]), True)
        properties = dict(row[:2] for row in msi_table(msi, "Property"))
        expect("ALLUSERS", properties.get("ALLUSERS"), None)
        expect("ProductVersion", properties.get("ProductVersion"), version)
        summary = run("msiinfo", "suminfo", msi, env=dict(os.environ, TZ="UTC"))
        expect("per-user, compressed (word count 10)", "Source: 10 (a)" in summary, True)
        expect("created at the fixed time",
               f"Created: {fixed.strftime('%a %b %e %H:%M:%S %Y')}" in summary, True)

    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print(f"{name}.zip and .msi: notices naming {qt_source}, fixed times, same files")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
