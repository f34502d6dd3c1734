#!/usr/bin/env python3
"""Turns the figures bench/run.sh measured into Markdown: one table per benchmark, the goals of
bench/goals.tsv with their verdicts after each, and all the goals again at the end.

Usage: bench/report.py FIGURES [GOALS]     (GOALS defaults to goals.tsv beside this script)

FIGURES has one sample a line, tab-separated: BENCHMARK SUBJECT QUANTITY VALUE. The tables below
say how each known benchmark is shown; a benchmark without one is shown in a plain table of
medians, so a new figure needs no change here to be reported.
"""

import fnmatch
import statistics
import sys
from collections import defaultdict
from pathlib import Path

US = "quorvane"
FLOOR = "Qt Widgets floor"
PROGRAMS = [(name, name) for name in (US, "xclock", "xclock -update 1", "oclock", FLOOR)]


def col(title, quantity, stat="median", decimals=1, subject="{row}"):
    return dict(title=title, quantity=quantity, stat=stat, decimals=decimals, subject=subject)


def ratio(title, quantity):
    """Quorvane's median divided by this row's."""
    return dict(title=title, quantity=quantity, ratio=True)


REFRESH_CASES = [
    ("changed_minute", "changed minute (10:37 → 10:38)"),
    ("all_cells_changed", "every cell changed (11:59 → 0:00)"),
    ("unchanged", "unchanged (10:37 again)"),
]

# How each benchmark is shown: its heading (with the run's figures in braces), its rows (the key
# that fills {row} in a column's subject, and the label) and its columns.
TABLES = {
    "startup": dict(
        heading="Start-up: exec to the window's first map and first Expose, and CPU time used "
        "until the map (ms, {startup_runs} runs)",
        rows=PROGRAMS,
        columns=[
            col("Map (median)", "map_ms"),
            col("First Expose (min)", "expose_ms", "min"),
            col("First Expose (median)", "expose_ms"),
            col("CPU until mapped, all threads (min)", "cpu_ms", "min"),
            col("CPU until mapped (median)", "cpu_ms"),
            ratio("Quorvane ÷ this (Expose, median)", "expose_ms"),
            ratio("Quorvane ÷ this (CPU, median)", "cpu_ms"),
        ],
        note="The floor is one label in a window, the same Qt, started the same way. By the "
        "minimums the ratios to the floor are {min_ratio_cpu_ms} (CPU) and "
        "{min_ratio_expose_ms} (first Expose). The CPU time is the process CPU clock read the "
        "moment the map is seen, every thread counted.",
    ),
    "memory": dict(
        heading="Memory after {memory_seconds} s (KiB, median of {memory_runs})",
        rows=PROGRAMS,
        columns=[
            col("Private_Dirty", "private_dirty_kib", decimals=0),
            col("Rss", "rss_kib", decimals=0),
            col("Pss", "pss_kib", decimals=0),
            ratio("Quorvane ÷ this (Private_Dirty)", "private_dirty_kib"),
        ],
    ),
    "cpu": dict(
        heading="CPU while ticking: {cpu_seconds} s after a {settle_seconds} s start "
        "(ms, median of {cpu_runs})",
        rows=PROGRAMS[:-1],
        columns=[
            col("utime + stime", "utime_stime_ms", decimals=0),
            col("on CPU (scheduler, ns precision)", "sched_ms"),
            ratio("Quorvane ÷ this (utime + stime)", "utime_stime_ms"),
        ],
        note="utime and stime count whole clock ticks of {clock_tick_ms} ms, too coarse for "
        "programs this quiet; the scheduler's figure is exact.",
    ),
    "idle": dict(
        heading="Idle in clock mode: wake-ups of the main thread and instructions, per minute "
        "({idle_seconds} s after the start-up; wake-ups median of {idle_runs})",
        rows=[(name, name) for name in (US, "xclock -digital", "oclock", "xclock -update 1")],
        columns=[
            col("Wake-ups of the main thread", "wakeups_per_minute", decimals=1),
            col("Instructions (callgrind, one run)", "instructions_per_minute", decimals=0),
            ratio("Quorvane ÷ this (instructions)", "instructions_per_minute"),
        ],
        note="A wake-up is a voluntary context switch of the main thread "
        "(/proc/PID/task/PID/status): the thread slept and was woken. Qt's thread that reads the "
        "X connection is not counted. The instructions are all threads' user-space "
        "instructions, as callgrind counts them once switched on after the start-up.",
    ),
    "refresh": dict(
        heading="The refresh in-process (Google Benchmark, µs of CPU, median of "
        "{refresh_repetitions} repetitions)",
        row_title="Face",
        rows=REFRESH_CASES,
        columns=[
            col("Paint the 25 cells", "cpu_us", decimals=2, subject="BM_Paint/{row}"),
            col("Paint, hand over to Img", "cpu_us", decimals=2,
                subject="BM_PaintAndHandOver/{row}"),
            col("Paint, hand over, repaint (events processed)", "cpu_us", decimals=2,
                subject="BM_PaintHandOverAndRepaint/{row}"),
            col("Paint events per refresh", "paints", decimals=2,
                subject="BM_PaintHandOverAndRepaint/{row}"),
            col("X requests per refresh", "x_requests", decimals=2,
                subject="BM_PaintHandOverAndRepaint/{row}"),
        ],
    ),
    "windows": dict(
        heading="The Windows release (the files scripts/windows.sh packs, and the Qt floor "
        "built for Windows the same way)",
        row_title="File",
        rows=[
            ("quorvane.exe", "quorvane.exe, stripped, as in the zip"),
            (FLOOR, "the Qt floor's exe, linked and stripped the same way"),
            ("zip", "the zip"),
            ("msi", "the installer"),
            ("build/windows/quorvane.exe", "build/windows/quorvane.exe, as the build leaves it, "
             "with its symbols"),
        ],
        columns=[
            col("MiB (2^20 bytes)", "mib", decimals=2),
            col("Bytes", "bytes", decimals=0),
        ],
    ),
}


def read_figures(path):
    samples = defaultdict(list)
    run = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        benchmark, subject, quantity, value = line.split("\t")
        if benchmark == "run":
            run[quantity] = value
        else:
            samples[benchmark, subject, quantity].append(float(value))
    return samples, run


def read_goals(path):
    names = "goal benchmark quantity subject reference factor offset unit decimals".split()
    goals = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            goal = dict(zip(names, line.split("\t")))
            goal.update(factor=float(goal["factor"]), offset=float(goal["offset"]),
                        decimals=int(goal["decimals"]))
            goals.append(goal)
    return goals


class Report:
    def __init__(self, samples, run):
        self.samples = samples
        self.run = run

    def value(self, benchmark, subject, quantity, stat="median"):
        """The median (or minimum) of the samples; with a subject ending in *, the largest
        median of the subjects it matches. None when nothing was measured."""
        if subject.endswith("*"):
            found = [self.value(b, s, q) for (b, s, q) in self.samples
                     if b == benchmark and q == quantity and fnmatch.fnmatchcase(s, subject)]
            return max(found) if found else None
        values = self.samples.get((benchmark, subject, quantity))
        if not values:
            return None
        return min(values) if stat == "min" else statistics.median(values)

    def subjects(self, benchmark):
        return sorted({s for (b, s, _) in self.samples if b == benchmark})

    def goal_figures(self, goal):
        ours = self.value(goal["benchmark"], goal["subject"], goal["quantity"])
        reference = None
        limit = goal["offset"]
        if goal["reference"] != "-":
            reference = self.value(goal["benchmark"], goal["reference"], goal["quantity"])
            limit = None if reference is None else goal["factor"] * reference + goal["offset"]
        return ours, reference, limit

    def goal_row(self, goal):
        ours, reference, limit = self.goal_figures(goal)
        unit, decimals = goal["unit"], goal["decimals"]
        if goal["reference"] == "-":
            title = f"{goal['goal']} ≤ {goal['offset']:g} {unit}"
            detail = ""
        elif goal["offset"]:
            title = f"{goal['goal']} ≤ {goal['reference']}'s + {goal['offset']:g} {unit}"
            difference = None if None in (ours, reference) else ours - reference
            detail = f" ({goal['reference']} {signed(difference, decimals)})"
        else:
            factor = "" if goal["factor"] == 1 else f"{goal['factor']:g} × "
            title = f"{goal['goal']} ≤ {factor}{goal['reference']}'s"
            detail = f" ({divide(ours, reference)} ×)" if goal["factor"] != 1 else ""
        return [title, f"{fmt(limit, decimals)} {unit}", f"{fmt(ours, decimals)} {unit}{detail}",
                verdict(ours, limit)]

    def table(self, benchmark, spec, goals):
        heading = spec["heading"].format_map(defaultdict(lambda: "?", self.run))
        lines = [f"### {heading}", ""]
        columns = spec["columns"]
        lines += table_row([spec.get("row_title", "Program")] + [c["title"] for c in columns])
        lines += table_row(["---"] + ["---:"] * len(columns))
        shown = [(key, label) for key, label in spec["rows"]
                 if any(self.value(benchmark, c.get("subject", "{row}").format(row=key),
                                   c["quantity"]) is not None for c in columns)]
        for key, label in shown:
            cells = [label]
            for c in columns:
                if c.get("ratio"):
                    cells.append(divide(self.value(benchmark, US, c["quantity"]),
                                        self.value(benchmark, key, c["quantity"])))
                else:
                    cells.append(fmt(self.value(benchmark, c["subject"].format(row=key),
                                                c["quantity"], c["stat"]), c["decimals"]))
            lines += table_row(cells)
        lines += [""] + self.goal_sentences(goals)
        if "note" in spec:
            notes = dict(self.run)
            for quantity in ("cpu_ms", "expose_ms"):
                notes[f"min_ratio_{quantity}"] = divide(
                    self.value(benchmark, US, quantity, "min"),
                    self.value(benchmark, FLOOR, quantity, "min"))
            lines += [spec["note"].format_map(defaultdict(lambda: "?", notes)), ""]
        return lines

    def plain_table(self, benchmark, goals):
        quantities = sorted({q for (b, _, q) in self.samples if b == benchmark})
        lines = [f"### {benchmark} (medians)", ""]
        lines += table_row(["Subject"] + quantities)
        lines += table_row(["---"] + ["---:"] * len(quantities))
        for subject in self.subjects(benchmark):
            lines += table_row([subject] + [fmt(self.value(benchmark, subject, q))
                                            for q in quantities])
        return lines + [""] + self.goal_sentences(goals)

    def goal_sentences(self, goals):
        lines = []
        for goal in goals:
            title, limit, _, result = self.goal_row(goal)
            ours = self.goal_figures(goal)[0]
            lines += [f"Goal: {title} ({limit}): {result}; measured "
                      f"{fmt(ours, goal['decimals'])} {goal['unit']}.", ""]
        return lines

    def render(self, goals):
        run = defaultdict(lambda: "?", self.run)
        lines = [
            "## Benchmark results", "",
            f"Run by `bench/run.sh` on {run['date']}, {run['processor']}, {run['cores']} cores, "
            f"Linux {run['kernel']}, load average {run['load']} at the start.",
            f"Quorvane from `{run['program']}` at commit {run['commit']}. Peers from x11-apps. "
            "One Xvfb server (1280×1024×24), no window manager: during the start-up runs "
            "`bench_mapwait` answers the map requests itself. Ratios are Quorvane's figure "
            "divided by the peer's; below 1 means Quorvane uses less.", "",
        ]
        measured = {b for (b, _, _) in self.samples}
        order = [b for b in TABLES if b in measured] + sorted(measured - TABLES.keys())
        for benchmark in order:
            own_goals = [g for g in goals if g["benchmark"] == benchmark]
            if benchmark in TABLES:
                lines += self.table(benchmark, TABLES[benchmark], own_goals)
            else:
                lines += self.plain_table(benchmark, own_goals)
        judged = [g for g in goals if g["benchmark"] in measured]
        if judged:
            lines += ["### Goals", ""]
            lines += table_row(["Goal", "Limit", "Quorvane", "Verdict"])
            lines += table_row(["---", "---:", "---:", "---"])
            for goal in judged:
                lines += table_row(self.goal_row(goal))
        return "\n".join(lines).rstrip() + "\n"


def fmt(value, decimals=None):
    """A figure with so many decimals; without a number of decimals, whole numbers as such and
    others with two."""
    if value is None:
        return "—"
    if decimals is None:
        decimals = 0 if value == int(value) else 2
    return f"{value:.{decimals}f}"


def signed(value, decimals):
    if value is None:
        return "± —"
    return f"{'+' if value >= 0 else '−'} {abs(value):.{decimals}f}"


def divide(ours, theirs):
    return "—" if ours is None or not theirs else f"{ours / theirs:.2f}"


def verdict(ours, limit):
    if ours is None or limit is None:
        return "not measured"
    return "**met**" if ours <= limit else "**not met**"


def table_row(cells):
    return ["| " + " | ".join(cells) + " |"]


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    goals_path = argv[2] if len(argv) == 3 else Path(__file__).with_name("goals.tsv")
    samples, run = read_figures(argv[1])
    sys.stdout.write(Report(samples, run).render(read_goals(goals_path)))


if __name__ == "__main__":
    main(sys.argv)
