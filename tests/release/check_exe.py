"""Reads back what Windows shows of quorvane.exe: the version resource of its Properties and the
embedded application manifest.
    python3 check_exe.py QUORVANE_EXE VERSION
Exits non-zero, naming each difference, when one is not as released."""

import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_MANIFEST = 24
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def four_parts(version):
    parts = [int(part) for part in version.split(".")]
    return (parts + [0, 0, 0, 0])[:4]


def version_strings(pe):
    strings = {}
    for file_info in getattr(pe, "FileInfo", []):
        for entry in file_info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode()] = value.decode()
    return strings


def fixed_version(pe, high, low):
    if not getattr(pe, "VS_FIXEDFILEINFO", None):
        return None
    info = pe.VS_FIXEDFILEINFO[0]
    major, minor = getattr(info, high) >> 16, getattr(info, high) & 0xFFFF
    patch, build = getattr(info, low) >> 16, getattr(info, low) & 0xFFFF
    return [major, minor, patch, build]


def manifest(pe):
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return None, None
    for resource_type in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if resource_type.id != RT_MANIFEST:
            continue
        for resource in resource_type.directory.entries:
            data = resource.directory.entries[0].data.struct
            return resource.id, pe.get_data(data.OffsetToData, data.Size)
    return None, None


def main():
    path, version = sys.argv[1], sys.argv[2]
    pe = pefile.PE(path)
    problems = []

    def expect(what, actual, expected):
        if actual != expected:
            problems.append(f"{what}: {actual!r}, expected {expected!r}")

    dotted = ".".join(str(part) for part in four_parts(version))
    strings = version_strings(pe)
    expect("ProductName", strings.get("ProductName"), "Quorvane")
    expect("FileDescription", strings.get("FileDescription"), "Quorvane desktop clock")
    expect("FileVersion", strings.get("FileVersion"), dotted)
    expect("ProductVersion", strings.get("ProductVersion"), dotted)
    expect("OriginalFilename", strings.get("OriginalFilename"), "quorvane.exe")
    expect("LegalCopyright", "The Quorvane developers" in strings.get("LegalCopyright", ""), True)
    expect("fixed file version", fixed_version(pe, "FileVersionMS", "FileVersionLS"),
           four_parts(version))
    expect("fixed product version", fixed_version(pe, "ProductVersionMS", "ProductVersionLS"),
           four_parts(version))

    resource_id, text = manifest(pe)
    expect("manifest resource id", resource_id, 1)
    if text is not None:
        root = ElementTree.fromstring(text)
        levels = [element.get("level") for element in root.iter()
                  if element.tag.endswith("}requestedExecutionLevel")]
        expect("execution level", levels, ["asInvoker"])
        systems = [element.get("Id").lower() for element in root.iter()
                   if element.tag.endswith("}supportedOS")]
        expect("supported systems", systems, [WINDOWS_10_AND_11])
        awareness = [element.text for element in root.iter()
                     if element.tag.endswith("}dpiAwareness")]
        expect("DPI awareness", awareness, ["PerMonitorV2"])
        identity = [element.get("version") for element in root.iter()
                    if element.tag.endswith("}assemblyIdentity")]
        expect("manifest version", identity, [dotted])

    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print(f"{path}: version {dotted}, manifest asInvoker, Windows 10/11, PerMonitorV2")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
