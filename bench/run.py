#!/usr/bin/env python3
"""Benchmark of MAPCENSUS, MAPSCOUT and LUMPSIFT on a large megawad and a long listing.

Generates its inputs in a temporary folder, runs each program with scripted
answers several times, and prints median wall time, CPU time and peak resident
memory, each beside `cat` of the same files. Usage: ./dev bench [--tiny]
[--cold] [--runs N] [--maps N] [--wads N] [--most-maps N];
see bench/README.md.
"""

import argparse
import ctypes
import dataclasses
import ctypes.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile
from dataclasses import dataclass, field
from typing import Callable, Optional

MIB = 1024 * 1024


class BenchError(Exception):
    """A run that did not do what its script asked: its figures would mean nothing."""


@dataclass
class Figures:
    """The medians of the timed runs, and the peak memory of the checked run."""
    wall: float
    cpu: float
    rss_kib: Optional[int]
    # Medians of the ratios to the yardstick, timed just before each run: both meet the same load.
    wallRatio: Optional[float] = None
    cpuRatio: Optional[float] = None


@dataclass
class Job:
    """A program run with its answers, and how to tell that it did its work."""
    label: str
    argv: list[str]
    cwd: str
    # Every answer but the last, which is held back in the checked run until the
    # program waits at the last question.
    answers: bytes = b""
    lastPrompt: bytes = b""
    lastAnswer: bytes = b""
    # Files the program appends to: removed before every run so each run does the same work.
    outputs: list[str] = field(default_factory=list)
    # Checks the screen and the files of the checked run; raises BenchError.
    check: Optional[Callable[[bytes], None]] = None
    # Files the run reads, relative to cwd: evicted from the page cache before every cold run.
    inputs: list[str] = field(default_factory=list)
    # Held to one processor, so a dialogue counts on no workers.
    oneProcessor: bool = False


def childSetup(job: Job) -> Optional[Callable[[], None]]:
    if not job.oneProcessor:
        return None
    first = min(os.sched_getaffinity(0))
    return lambda: os.sched_setaffinity(0, {first})


def removeOutputs(job: Job) -> None:
    for path in job.outputs:
        if os.path.exists(path):
            os.remove(path)


def finished(job: Job, child: subprocess.Popen, err) -> None:
    err.seek(0)
    errors = err.read().decode(errors="replace").strip()
    if child.returncode != 0:
        raise BenchError(f"{job.label}: exit status {child.returncode}: {errors}")
    if errors:
        raise BenchError(f"{job.label}: wrote to standard error: {errors}")


PAGE = os.sysconf("SC_PAGE_SIZE")
_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.mmap.restype = ctypes.c_void_p
_libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_long]
_libc.munmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
_libc.mincore.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_char_p]
MAP_FAILED = ctypes.c_void_p(-1).value


def residentPages(fd: int, size: int) -> int:
    """Pages of the open file that are in the page cache (mincore on a map of it, which reads nothing)."""
    if size == 0:
        return 0
    address = _libc.mmap(None, size, 1, 1, fd, 0)  # PROT_READ, MAP_SHARED
    if address in (None, MAP_FAILED):
        raise BenchError(f"mmap for mincore: {os.strerror(ctypes.get_errno())}")
    try:
        pages = (size + PAGE - 1) // PAGE
        vector = ctypes.create_string_buffer(pages)
        if _libc.mincore(address, size, vector) != 0:
            raise BenchError(f"mincore: {os.strerror(ctypes.get_errno())}")
        return sum(b & 1 for b in vector.raw)
    finally:
        _libc.munmap(address, size)


def evict(job: Job) -> None:
    """Drops the job's input files, and only them, from the page cache, and checks that they are gone."""
    for name in job.inputs:
        path = os.path.join(job.cwd, name)
        fd = os.open(path, os.O_RDONLY)
        try:
            size = os.fstat(fd).st_size
            left = 0
            # A page being read by someone else can stay; a few tries settle it.
            for _ in range(5):
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                left = residentPages(fd, size)
                if left == 0:
                    break
                time.sleep(0.01)
            if left:
                raise BenchError(f"{name}: {left} pages stay in the page cache after POSIX_FADV_DONTNEED")
        finally:
            os.close(fd)


def timedRun(job: Job, cold: bool = False) -> tuple[float, float]:
    """Runs the job once, answers piped in, screen to /dev/null; wall and CPU seconds of the child."""
    removeOutputs(job)
    if cold:
        evict(job)
    with tempfile.TemporaryFile() as err, open(os.devnull, "wb") as screen:
        start = time.perf_counter()
        child = subprocess.Popen(job.argv, cwd=job.cwd, stdin=subprocess.PIPE, stdout=screen, stderr=err,
                                 preexec_fn=childSetup(job))
        try:
            child.stdin.write(job.answers + job.lastAnswer)
        except BrokenPipeError:
            pass
        child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        finished(job, child, err)
    return wall, usage.ru_utime + usage.ru_stime


def peakResidentKib(pid: int) -> int:
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise BenchError(f"no VmHWM in /proc/{pid}/status")


# A checked run whose screen stays unchanged this long, ending in a question, waits for an answer
# that its script does not hold; one that shows nothing at all for the longer time is stuck.
QUESTION_SECONDS = 2
STALL_SECONDS = 60


def checkedRun(job: Job, scratch: str) -> tuple[bytes, Optional[int]]:
    """The untimed run: warms the page cache, keeps the screen for the check and reads the peak memory.

    The peak is the program's own high-water mark, read from /proc while it waits at its
    last question. (getrusage's figure for the child starts at the launching Python's
    size, since the child shares its memory until exec.)
    """
    removeOutputs(job)
    transcript = os.path.join(scratch, "screen.out")
    peak = None
    # The child writes through its own open file; this one only reads, so its seeks never move the child's offset.
    with tempfile.TemporaryFile() as err, open(transcript, "wb") as written, open(transcript, "rb") as screen:
        child = subprocess.Popen(job.argv, cwd=job.cwd, stdin=subprocess.PIPE, stdout=written, stderr=err,
                                 preexec_fn=childSetup(job))
        try:
            child.stdin.write(job.answers)
            child.stdin.flush()
            if job.lastPrompt:
                size, changed = -1, time.monotonic()
                while True:
                    if child.poll() is not None:
                        break
                    screen.seek(0, os.SEEK_END)
                    now = screen.tell()
                    screen.seek(max(0, now - len(job.lastPrompt)))
                    if screen.read() == job.lastPrompt:
                        peak = peakResidentKib(child.pid)
                        break
                    if now != size:
                        size, changed = now, time.monotonic()
                    else:
                        waited = time.monotonic() - changed
                        screen.seek(max(0, now - 200))
                        tail = screen.read()
                        if (tail.endswith(b"? ") and waited > QUESTION_SECONDS) or waited > STALL_SECONDS:
                            child.kill()
                            raise BenchError(f"{job.label}: waits for an answer its script does not hold; "
                                             f"the screen ends with {tail[-120:]!r}")
                    time.sleep(0.002)
            elif os.path.isabs(job.argv[0]):
                # One of the programs on a command line waits at no question: its high-water mark is read
                # as it runs, once it is the program (before its exec it is the launching Python), and the
                # last reading is kept.
                program = os.path.realpath(job.argv[0])
                while child.poll() is None:
                    try:
                        if os.readlink(f"/proc/{child.pid}/exe") == program:
                            peak = peakResidentKib(child.pid)
                    except (OSError, BenchError):
                        break
                    time.sleep(0.002)
            child.stdin.write(job.lastAnswer)
        except BrokenPipeError:
            pass
        finally:
            child.stdin.close()
            child.wait()
        finished(job, child, err)
        screen.seek(0)
        shown = screen.read()
    os.remove(transcript)
    if job.check:
        job.check(shown)
    return shown, peak


def outputSizes(job: Job) -> list[int]:
    sizes = []
    for path in job.outputs:
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            raise BenchError(f"{job.label}: {os.path.basename(path)} was not written")
        sizes.append(os.path.getsize(path))
    return sizes


def measure(job: Job, runs: int, scratch: str, yardstick: Optional[Job] = None, cold: bool = False) -> Figures:
    """The checked runs, then the timed runs, each after a timed run of the yardstick.

    Cold: before every timed run (the yardstick's too) the run's input files are evicted from the
    page cache, so both read them from disk."""
    if yardstick:
        checkedRun(yardstick, scratch)
    _, peak = checkedRun(job, scratch)
    expected = outputSizes(job)
    walls, cpus, wallRatios, cpuRatios = [], [], [], []
    for _ in range(runs):
        if yardstick:
            yardWall, yardCpu = timedRun(yardstick, cold)
        wall, cpu = timedRun(job, cold)
        walls.append(wall)
        cpus.append(cpu)
        if yardstick:
            wallRatios.append(wall / yardWall)
            cpuRatios.append(cpu / max(yardCpu, 1e-6))
        # The same bytes written every time: a run that stopped early shows here.
        if outputSizes(job) != expected:
            raise BenchError(f"{job.label}: a timed run wrote other output than the checked run")
    figures = Figures(statistics.median(walls), statistics.median(cpus), peak)
    if yardstick:
        figures.wallRatio = statistics.median(wallRatios)
        figures.cpuRatio = statistics.median(cpuRatios)
    return figures


def lines(*answers: str) -> bytes:
    return "".join(a + "\n" for a in answers).encode()


def count(pattern: bytes, data: bytes) -> int:
    return len(re.findall(pattern, data, re.MULTILINE))


def expectCount(label: str, what: str, seen: int, wanted: int) -> None:
    if seen != wanted:
        raise BenchError(f"{label}: {what}: {seen}, expected {wanted}")


def endsAt(label: str, shown: bytes, last: bytes) -> None:
    # The end of input also ends a program with status 0, so the last answer must be seen.
    if not shown.endswith(last):
        raise BenchError(f"{label}: the run did not end at the last question; screen ends with {shown[-200:]!r}")
    for trouble in (b"MISSING FILE", b"MISSPELLED", b"Redo from start"):
        if trouble in shown:
            raise BenchError(f"{label}: the screen shows {trouble.decode()!r}")


CENSUS_LAST = b"DO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)? "
SCOUT_LAST = b"DO YOU WISH TO VIEW ANOTHER FILE? (Y/N)? "
NO = b"n\n"
CENSUS_END = CENSUS_LAST + NO
SCOUT_END = SCOUT_LAST + NO
# Cooperative, fighter, cleric and mage, own class cleric, all three skill groups.
OPTION_ANSWERS = ("c", "fcm", "c", "7")


def checkMegawadReport(label: str, text: bytes, maps: int) -> None:
    # Three skill blocks per map, one REJECT line per map, one MAPINFO line.
    expectCount(label, "skill blocks in the report", count(rb"^SKILL:", text), 3 * maps)
    expectCount(label, "REJECT lines in the report", count(rb"^REJECT HAS", text), maps)
    expectCount(label, "MAPINFO lines in the report", count(rb"^MAPINFO lump for", text), 1)


def checkListingReport(label: str, text: bytes, wads: int) -> None:
    expectCount(label, "MAPINFO lines in the report", count(rb"^MAPINFO lump for", text), wads)
    # Every WAD holds one to three maps, each with three skill blocks and a REJECT line.
    maps = count(rb"^REJECT HAS", text)
    if not wads <= maps <= 3 * wads:
        raise BenchError(f"{label}: {maps} REJECT lines in the report for {wads} WADs")
    expectCount(label, "skill blocks in the report", count(rb"^SKILL:", text), 3 * maps)


def censusMegawadJob(binary: str, folder: str, wad: str, maps: int) -> Job:
    report = os.path.join(folder, "CENSUS.TXT")
    label = f"MAPCENSUS megawad {maps}"

    def check(shown: bytes) -> None:
        endsAt(label, shown, CENSUS_END)
        with open(report, "rb") as f:
            checkMegawadReport(label, f.read(), maps)

    return Job(label, [binary], folder, lines("CENSUS.TXT", "n", wad, *OPTION_ANSWERS), CENSUS_LAST, NO, [report],
               check, [wad])


def censusListingJob(binary: str, folder: str, wads: int, files: list[str], label: str = "MAPCENSUS listing") -> Job:
    report = os.path.join(folder, "CENSUS.TXT")

    def check(shown: bytes) -> None:
        endsAt(label, shown, CENSUS_END)
        with open(report, "rb") as f:
            checkListingReport(label, f.read(), wads)

    return Job(label, [binary], folder, lines("CENSUS.TXT", "y", "LISTING.DIR", *OPTION_ANSWERS), CENSUS_LAST, NO,
               [report], check, files)


def workersLabel(jobs: int) -> str:
    return "-j 1" if jobs == 1 else f"-j {jobs} (all)"


def censusCommandJob(binary: str, folder: str, jobs: int, inputs: list[str], files: list[str], label: str,
                     checkReport: Callable[[str, bytes], None]) -> Job:
    """MAPCENSUS on the command line with the dialogue's options, the report appended to a file."""
    return reportJob(binary, folder, jobs, inputs, files, f"{label} {workersLabel(jobs)}", checkReport)


def reportJob(binary: str, folder: str, jobs: int, inputs: list[str], files: list[str], label: str,
              checkReport: Callable[[str, bytes], None]) -> Job:
    """MAPCENSUS -q on the command line at -j JOBS, the report to CENSUS.TXT and checked, under `label`."""
    report = os.path.join(folder, "CENSUS.TXT")

    def check(shown: bytes) -> None:
        if shown:
            raise BenchError(f"{label}: wrote to standard output despite -q")
        with open(report, "rb") as f:
            checkReport(label, f.read())

    argv = [binary, "-j", str(jobs), "-q", *OPTION_ARGS, "-o", "CENSUS.TXT", *inputs]
    return Job(label, argv, folder, outputs=[report], check=check, inputs=files)


def siftCommandJob(binary: str, folder: str, jobs: int, wads: int, files: list[str]) -> Job:
    copies = os.path.join(folder, "MAPINFO.TXT")
    label = f"LUMPSIFT listing {workersLabel(jobs)}"

    def check(shown: bytes) -> None:
        if shown:
            raise BenchError(f"{label}: wrote to standard output despite -o")
        with open(copies, "rb") as f:
            expectCount(label, "MAPINFO copies", count(rb"^(W\d{4,5}\.WAD)\r\n\r\n\r\n;  \1\r\n", f.read()), wads)

    argv = [binary, "-j", str(jobs), "-o", "MAPINFO.TXT", "-l", "LISTING.DIR"]
    return Job(label, argv, folder, outputs=[copies], check=check, inputs=files)


def siftListingJob(binary: str, folder: str, wads: int, files: list[str]) -> Job:
    copies = os.path.join(folder, "MAPINFO.TXT")
    label = "LUMPSIFT listing"

    def check(shown: bytes) -> None:
        endsAt(label, shown, CENSUS_END)
        with open(copies, "rb") as f:
            text = f.read()
        # Each copy: the WAD's name, two empty lines, then the lump, whose first line names the WAD again.
        expectCount(label, "MAPINFO copies", count(rb"^(W\d{4,5}\.WAD)\r\n\r\n\r\n;  \1\r\n", text), wads)

    return Job(label, [binary], folder, lines("MAPINFO.TXT", "y", "LISTING.DIR"), CENSUS_LAST, NO, [copies], check,
               files)


def lowerCaseListing(source: str, folder: str, names: int, wads: int) -> None:
    """`names` lower-case hard links w00001.wad ... to the `wads` generated WADs in turn, in a fresh
    folder, and a listing LISTING.DIR that names them in upper case, as DIR /W shows them."""
    os.makedirs(folder)
    shown = []
    for n in range(1, names + 1):
        name = f"W{n:05d}.WAD"
        os.link(os.path.join(source, f"W{(n - 1) % wads + 1:04d}.WAD"), os.path.join(folder, name.lower()))
        shown.append(name)
    rows = [" ".join(f"{name:<15}" for name in shown[i:i + 5]).rstrip() for i in range(0, len(shown), 5)]
    with open(os.path.join(folder, "LISTING.DIR"), "wb") as f:
        f.write((" Directory of C:\\BENCH\\LOWER\r\n\r\n" + "\r\n".join(rows) + "\r\n").encode())


def censusLowerListingJob(binary: str, folder: str, names: int) -> Job:
    report = os.path.join(folder, "CENSUS.TXT")
    label = f"MAPCENSUS lower-case {names}"

    def check(shown: bytes) -> None:
        endsAt(label, shown, CENSUS_END)
        with open(report, "rb") as f:
            text = f.read()
        expectCount(label, "MAPINFO lines in the report", count(rb"^MAPINFO lump for", text), names)

    return Job(label, [binary], folder, lines("CENSUS.TXT", "y", "LISTING.DIR", *OPTION_ANSWERS), CENSUS_LAST, NO,
               [report], check)


ARCHIVE = "WADS.PK3"
# The dialogue's answers as options: cooperative, FCM, own class cleric, skill choice 7.
OPTION_ARGS = ("-m", "c", "-c", "fcm", "--own", "c", "-s", "7")


def writeArchive(folder: str, wads: list[str]) -> None:
    """The listing's WADs in one PK3 beside them, deflated under maps/, as map packs ship them."""
    # The fastest level: unpacking costs the same at every level, and building stays short.
    with zipfile.ZipFile(os.path.join(folder, ARCHIVE), "w", zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
        for wad in wads:
            archive.write(os.path.join(folder, wad), "maps/" + wad)


def censusArchiveJob(binary: str, folder: str, wads: int, jobs: int = 1) -> Job:
    report = os.path.join(folder, "CENSUS.TXT")
    label = f"MAPCENSUS PK3 {workersLabel(jobs)}"

    def check(shown: bytes) -> None:
        with open(report, "rb") as f:
            text = f.read()
        # Every WAD of the archive, under its archive name, as the listing gives them.
        expectCount(label, "MAPINFO lines in the report",
                    count(rb"^MAPINFO lump for WADS\.PK3:maps/W\d{4,5}\.WAD\r$", text), wads)
        maps = count(rb"^REJECT HAS", text)
        if not wads <= maps <= 3 * wads:
            raise BenchError(f"{label}: {maps} REJECT lines in the report for {wads} WADs")
        expectCount(label, "skill blocks in the report", count(rb"^SKILL:", text), 3 * maps)

    # At -j 1 the archive is unpacked by the program's own thread; with workers, its entries on them.
    return Job(label, [binary, "-j", str(jobs), "-q", "-o", "CENSUS.TXT", *OPTION_ARGS, ARCHIVE], folder,
               outputs=[report], check=check)


def siftArchiveJob(binary: str, folder: str, wads: int, jobs: int = 1) -> Job:
    copies = os.path.join(folder, "MAPINFO.TXT")
    label = f"LUMPSIFT PK3 {workersLabel(jobs)}"

    def check(shown: bytes) -> None:
        with open(copies, "rb") as f:
            text = f.read()
        expectCount(label, "MAPINFO copies",
                    count(rb"^WADS\.PK3:maps/(W\d{4,5}\.WAD)\r\n\r\n\r\n;  \1\r\n", text), wads)

    return Job(label, [binary, "-j", str(jobs), "-o", "MAPINFO.TXT", ARCHIVE], folder, outputs=[copies], check=check)


def archiveRows(report: "Report", census: Optional[str], sift: Optional[str], listing: str, wads: int,
                runs: int, scratch: str, workers: tuple[int, ...]) -> None:
    """The listing's WADs as one PK3 on the command line, beside `unzip -p` of the archive to /dev/null:
    inflating every entry once and doing nothing with it, as cat is for the files on disk."""
    catArchive = catJob("cat PK3", listing, [ARCHIVE])
    report.row("cat PK3", measure(catArchive, runs, scratch))
    unzip = shutil.which("unzip")
    if unzip is None:
        print(f"{'PK3 rows':<36}skipped: unzip is not installed (./dev installs it)")
        return
    unzipArchive = Job("unzip -p PK3", [unzip, "-p", ARCHIVE], listing, inputs=[ARCHIVE])
    report.row("unzip -p PK3", measure(unzipArchive, runs, scratch))
    # Each with the workers it runs on.
    jobs = [(censusArchiveJob(census, listing, wads, j), j) for j in workers] if census else []
    if not census:
        report.skipped("MAPCENSUS PK3", "bin/mapcensus")
    if sift:
        jobs += [(siftArchiveJob(sift, listing, wads, j), j) for j in workers]
    else:
        report.skipped("LUMPSIFT PK3", "bin/lumpsift")
    for job, onWorkers in jobs:
        f = measure(job, runs, scratch, unzipArchive)
        report.row(job.label, f, f"wall {f.wallRatio:.2f}x unzip -p; {workersMemoryVerdict(f, onWorkers)}")


def scoutPauses(maps: int) -> int:
    # After the contains line; per map with all three skill groups: two between the
    # map pages and one after them, one each after LINEDEFS, SECTORS and REJECT; one at MAPINFO.
    return 1 + 6 * maps + 1


def scoutMegawadJob(binary: str, folder: str, wad: str, maps: int) -> Job:
    label = "MAPSCOUT megawad fast"
    pauses = scoutPauses(maps)

    def check(shown: bytes) -> None:
        endsAt(label, shown, SCOUT_END)
        expectCount(label, "pauses answered", count(rb"<enter>\? \n", shown), pauses)

    answers = lines(wad, *OPTION_ANSWERS, "f") + b"\n" * pauses
    return Job(label, [binary], folder, answers, SCOUT_LAST, NO, [], check, [wad])


def picturesJob(binary: str, folder: str, wad: str, maps: int, picture: str, jobs: int) -> Job:
    pictures = os.path.join(folder, f"pictures-{picture}-{jobs}")
    index = os.path.join(pictures, "index.html")
    label = f"MAPCENSUS pictures {picture} {workersLabel(jobs)}"

    def check(shown: bytes) -> None:
        if shown:
            raise BenchError(f"{label}: wrote to standard output despite -q")
        # One skill group: a picture per map, and the index that lists them all.
        drawn = [name for name in os.listdir(pictures) if name.endswith("." + picture)]
        expectCount(label, "pictures written", len(drawn), maps)
        with open(index, "rb") as f:
            expectCount(label, "pictures in the index", count(rb"<img src=", f.read()), maps)

    # Cooperative, all three classes, the middle skill group only.
    argv = [binary, "-j", str(jobs), "-q", "-s", "2", "--pictures", pictures, "--picture-format", picture, wad]
    return Job(label, argv, folder, outputs=[index], check=check)


def commandLineCensusJob(binary: str, folder: str, wad: str, maps: int, label: str, jobs: int = 1) -> Job:
    """MAPCENSUS on the command line, the same choices as the dialogue's runs, the report to CENSUS.TXT."""

    def checkReport(label: str, text: bytes) -> None:
        expectCount(label, "skill blocks in the report", count(rb"^SKILL:", text), 3 * maps)
        expectCount(label, "REJECT lines in the report", count(rb"^REJECT HAS", text), maps)

    return reportJob(binary, folder, jobs, [wad], [wad], label, checkReport)


STARTUP_WAD = "ONEMAP.WAD"


def startupRows(report: "Report", census: str, scratch: str, runs: int) -> None:
    """Start-up: --version and the census of a one-map WAD, each paired with cat /dev/null. A run takes
    about a millisecond, so each is timed twenty times as often as the other rows."""
    many = 20 * runs
    catNull = catJob("cat /dev/null", scratch, [os.devnull])
    report.row("cat /dev/null", measure(catNull, many, scratch))

    def versionCheck(shown: bytes) -> None:
        if not shown.startswith(b"MAPCENSUS "):
            raise BenchError(f"MAPCENSUS --version: showed {shown[:80]!r}")

    version = Job("MAPCENSUS --version", [census, "--version"], scratch, check=versionCheck)
    oneMap = commandLineCensusJob(census, scratch, STARTUP_WAD, 1, "MAPCENSUS one-map WAD")
    for job in (version, oneMap):
        f = measure(job, many, scratch, catNull)
        # Over before the memory can be read while it runs.
        f.rss_kib = None
        report.row(job.label, f, f"wall <= 2x cat: {verdict(f.wallRatio <= 2)}")


def compareJob(binary: str, folder: str, wad: str) -> Job:
    label = "MAPCENSUS compare megawad"

    def check(shown: bytes) -> None:
        if shown != b"0 MAPS CHANGED, 0 ADDED, 0 REMOVED\n":
            raise BenchError(f"{label}: the megawad differs from itself: {shown[:200]!r}")

    # Both revisions are the same file: every value and every thing and line is compared, and all match.
    return Job(label, [binary, "--compare", wad, wad], folder, check=check, inputs=[wad])


def catJob(label: str, folder: str, files: list[str]) -> Job:
    return Job(label, ["cat", *files], folder, inputs=files)


def generate(tool: str, *args: str) -> None:
    done = subprocess.run([tool, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise BenchError(f"make_bench_wads {' '.join(args)}: exit status {done.returncode}: {done.stderr.strip()}")


def folderSize(folder: str, files: list[str]) -> int:
    return sum(os.path.getsize(os.path.join(folder, f)) for f in files)


def machine() -> str:
    model = ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    cores = os.cpu_count() or 0
    return f"{cores} cores" + (f", {model}" if model else "")


def mib(kib: float) -> str:
    return f"{kib / 1024:.1f} MiB"


def verdict(met: bool) -> str:
    return "met" if met else "MISSED"


class Report:
    """The printed table: one row per run, the yardstick's rows without a target."""

    def __init__(self) -> None:
        print(f"{'run':<36}{'wall s':>9}{'cpu s':>9}{'peak RSS':>11}{'wall/cat':>10}{'cpu/cat':>9}  target")

    def row(self, label: str, f: Figures, targets: str = "") -> None:
        ratios = f"{f.wallRatio:>10.2f}{f.cpuRatio:>9.2f}" if f.wallRatio is not None else " " * 19
        rss = mib(f.rss_kib) if f.rss_kib is not None else "-"
        print(f"{label:<36}{f.wall:>9.3f}{f.cpu:>9.3f}{rss:>11}{ratios}  {targets}".rstrip())

    @staticmethod
    def skipped(label: str, binary: str) -> None:
        print(f"{label:<36}skipped: {binary} does not exist (not built yet)")


def binaryOf(build: str, relative: str) -> Optional[str]:
    path = os.path.abspath(os.path.join(build, relative))
    return path if os.access(path, os.X_OK) else None


def writebackKib() -> tuple[int, int]:
    """Dirty and Writeback of /proc/meminfo, in KiB."""
    values = {}
    with open("/proc/meminfo") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Dirty", "Writeback"):
                values[key] = int(rest.split()[0])
    return values.get("Dirty", 0), values.get("Writeback", 0)


SETTLE_SECONDS = 30


def settle(groups: list[tuple[str, list[str]]]) -> float:
    """Lets freshly written files reach the state of older ones before anything is timed.

    Right after they were written and synced, reading them is slower for a while (cat of them
    took 22 to 25 % longer than minutes later), so each file is read through twice and the
    machine's writeback is waited out. Returns the seconds it took."""
    start = time.monotonic()
    os.sync()
    buffer = bytearray(1 << 20)
    for _ in range(2):
        for folder, files in groups:
            for name in files:
                with open(os.path.join(folder, name), "rb", buffering=0) as f:
                    while f.readinto(buffer):
                        pass
    os.sync()
    # Other programs on the machine may write all the while: wait for quiet, not forever.
    while time.monotonic() - start < SETTLE_SECONDS:
        dirty, writeback = writebackKib()
        if writeback == 0 and dirty < 16 * 1024:
            break
        time.sleep(0.2)
    return time.monotonic() - start


MEMORY_LIMIT_KIB = 8 * 1024


def memoryVerdict(f: Figures, limitMib: int = MEMORY_LIMIT_KIB // 1024) -> str:
    return f"peak RSS <= {limitMib} MiB: {verdict(f.rss_kib is not None and f.rss_kib <= limitMib * 1024)}"


def workersMemoryVerdict(f: Figures, jobs: int) -> str:
    """One thread at the program's bound; any number of workers at 32 MiB."""
    return memoryVerdict(f) if jobs == 1 else memoryVerdict(f, 32)


def listedFiles(wads: int) -> list[str]:
    return ["LISTING.DIR"] + [f"W{w:04d}.WAD" for w in range(1, wads + 1)]


def runBench(args: argparse.Namespace, scratch: str) -> None:
    build = args.build
    tool = binaryOf(build, "bin/make_bench_wads")
    if tool is None:
        raise BenchError(f"{os.path.join(build, 'bin/make_bench_wads')} does not exist: build the project first")
    census = binaryOf(build, "bin/mapcensus")
    scout = binaryOf(build, "bin/mapscout")
    sift = binaryOf(build, "bin/lumpsift")
    cold = args.cold
    # The UDMF megawad is a warm run only, like the scaling runs.
    convert = None if cold else binaryOf(build, "bin/udmf_convert")

    maps = args.maps
    cores = len(os.sched_getaffinity(0))
    # The scaling runs and the long listing are warm runs only: cold, they would read gigabytes per run.
    scale = [maps] if cold else sorted({max(1, maps // 4), max(1, maps // 2), maps, max(maps, args.most_maps)})
    for m in scale:
        generate(tool, "megawad", os.path.join(scratch, f"MEGA{m}.WAD"), str(m))
    generate(tool, "megawad", os.path.join(scratch, STARTUP_WAD), "1")
    listing = os.path.join(scratch, "wads")
    generate(tool, "listing", listing, str(args.wads))
    listed = listedFiles(args.wads)
    writeArchive(listing, listed[1:])
    mega = f"MEGA{maps}.WAD"
    # The same megawad with every map in UDMF form.
    udmf = f"UDMF{maps}.WAD"
    if convert:
        done = subprocess.run([convert, os.path.join(scratch, mega), os.path.join(scratch, udmf)],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise BenchError(f"udmf_convert: exit status {done.returncode}: {done.stderr.strip()}")
    settled = settle([(scratch, [f"MEGA{m}.WAD" for m in scale] + [STARTUP_WAD] + ([udmf] if convert else [])),
                      (listing, listed + [ARCHIVE])])

    print(f"Machine: {machine()}; the dialogues count a WAD's maps on workers ahead of their walk, at most one "
          f"per processor, the command-line rows at -j 1 and at -j {cores}; load average "
          f"{' '.join(f'{x:.1f}' for x in os.getloadavg())} before the runs.")
    print(f"Inputs: a megawad of {maps} maps ({folderSize(scratch, [mega]) / MIB:.1f} MiB); "
          f"{args.wads} small WADs and their listing ({folderSize(listing, listed) / MIB:.1f} MiB), "
          f"the same WADs in one PK3 ({folderSize(listing, [ARCHIVE]) / MIB:.1f} MiB).")
    print(f"Figures: medians of {args.runs} timed run(s); each program run follows a timed cat of its files, and "
          "the ratios are medians of those pairs. Every program and every cat ran once untimed first (that run is "
          f"also checked in full). The generated files were read through twice and writeback waited out "
          f"({settled:.1f} s) before any timing.")
    if cold:
        print("Cold: before every timed run, the program's and cat's alike, the files it reads were evicted from the "
              "page cache (POSIX_FADV_DONTNEED, checked with mincore), so both read them from disk. "
              "The long listing and the scaling runs are left out.")
    else:
        print("Warm: the files stay in the page cache, so the ratios compare the work done, not disk reads.")
    if args.tiny:
        print("Tiny run: it only shows that the benchmark works; its figures and verdicts mean nothing.")
    print()

    report = Report()
    runs = args.runs
    workers = (1, cores) if cores > 1 else (1,)
    catMega = catJob("cat megawad", scratch, [mega])
    report.row("cat megawad", measure(catMega, runs, scratch, cold=cold))
    if census:
        f = measure(censusMegawadJob(census, scratch, mega, maps), runs, scratch, catMega, cold)
        limit = 0.6 if cold else 0.5
        # With workers ahead of its walk, the dialogue is held to the memory of a run at any -j.
        report.row("MAPCENSUS megawad", f,
                   f"wall <= {limit}x cat: {verdict(f.wallRatio <= limit)}; {memoryVerdict(f, 5 if cores == 1 else 32)}")
    else:
        report.skipped("MAPCENSUS megawad", "bin/mapcensus")
    if scout:
        f = measure(scoutMegawadJob(scout, scratch, mega, maps), runs, scratch, catMega, cold)
        target = "" if cold else f"wall <= 0.45x cat: {verdict(f.wallRatio <= 0.45)}; "
        report.row("MAPSCOUT megawad fast", f, target + memoryVerdict(f))
    else:
        report.skipped("MAPSCOUT megawad fast", "bin/mapscout")
    if census and convert:
        catUdmf = catJob("cat UDMF megawad", scratch, [udmf])
        report.row("cat UDMF megawad", measure(catUdmf, runs, scratch))
        f = measure(censusMegawadJob(census, scratch, udmf, maps), runs, scratch, catUdmf)
        report.row("MAPCENSUS UDMF megawad", f,
                   f"wall <= 12x cat: {verdict(f.wallRatio <= 12)}; ms/map {1000 * f.wall / maps:.1f}; "
                   f"{memoryVerdict(f, 16)}")
        # The same census on the command line, on one core.
        f = measure(commandLineCensusJob(census, scratch, udmf, maps, "MAPCENSUS UDMF one core"), runs, scratch,
                    catUdmf)
        report.row("MAPCENSUS UDMF one core", f, f"wall <= 12x cat: {verdict(f.wallRatio <= 12)}; {memoryVerdict(f, 16)}")
        if len(workers) > 1:
            label = f"MAPCENSUS UDMF {workersLabel(workers[-1])}"
            f = measure(commandLineCensusJob(census, scratch, udmf, maps, label, workers[-1]), runs, scratch, catUdmf)
            report.row(label, f, f"wall <= 1.0x cat: {verdict(f.wallRatio <= 1.0)}; {memoryVerdict(f, 48)}")
    elif not cold:
        report.skipped("MAPCENSUS UDMF megawad", "bin/udmf_convert" if census else "bin/mapcensus")

    if census:
        # The same census on the command line, the report's bytes those of the dialogue.
        for jobs in workers:
            f = measure(censusCommandJob(census, scratch, jobs, [mega], [mega], "MAPCENSUS -q megawad",
                                         lambda label, text: checkMegawadReport(label, text, maps)),
                        runs, scratch, catMega, cold)
            target = "" if jobs == 1 or cold else f"wall <= 0.25x cat: {verdict(f.wallRatio <= 0.25)}; "
            report.row(f"MAPCENSUS -q megawad {workersLabel(jobs)}", f, target + workersMemoryVerdict(f, jobs))
    if census and not cold:
        startupRows(report, census, scratch, runs)
        # A run at -j 1 takes some 20 s: timed at most three times.
        for picture in ("svg", "png"):
            one = None
            for jobs in workers:
                f = measure(picturesJob(census, scratch, mega, maps, picture, jobs), min(runs, 3), scratch)
                perMap = 1000 * f.wall / maps
                target = f"ms/map {perMap:.1f}"
                if jobs == 1:
                    one = f
                elif picture == "png":
                    target += (f"; <= 5 ms/map: {verdict(perMap <= 5)}; {one.wall / f.wall:.1f}x -j 1: "
                               f">= 10x: {verdict(one.wall / f.wall >= 10)}")
                else:
                    target += f"; {one.wall / f.wall:.1f}x -j 1"
                report.row(f"MAPCENSUS pictures {picture} {workersLabel(jobs)}", f, target)
    elif not cold:
        report.skipped("MAPCENSUS pictures", "bin/mapcensus")
    if census and not cold:
        f = measure(compareJob(census, scratch, mega), runs, scratch, catMega)
        report.row("MAPCENSUS compare megawad", f, f"peak RSS {f.rss_kib / 1024 if f.rss_kib else 0:.0f} MiB")

    catList = catJob("cat listing", listing, listed)
    report.row("cat listing", measure(catList, runs, scratch, cold=cold))
    if census:
        f = measure(censusListingJob(census, listing, args.wads, listed), runs, scratch, catList, cold)
        target = "" if cold else f"wall <= 1.0x cat: {verdict(f.wallRatio <= 1.0)}; "
        report.row("MAPCENSUS listing", f, target + memoryVerdict(f))
    else:
        report.skipped("MAPCENSUS listing", "bin/mapcensus")
    if sift:
        f = measure(siftListingJob(sift, listing, args.wads, listed), runs, scratch, catList, cold)
        target = "" if cold else f"wall <= 0.3x cat: {verdict(f.wallRatio <= 0.3)}; "
        report.row("LUMPSIFT listing", f, target + memoryVerdict(f))
    else:
        report.skipped("LUMPSIFT listing", "bin/lumpsift")
    for jobs in workers:
        if census:
            f = measure(censusCommandJob(census, listing, jobs, ["-l", "LISTING.DIR"], listed, "MAPCENSUS -q listing",
                                         lambda label, text: checkListingReport(label, text, args.wads)),
                        runs, scratch, catList, cold)
            limit = 0.5 if cold else 0.35
            target = "" if jobs == 1 else f"wall <= {limit}x cat: {verdict(f.wallRatio <= limit)}; "
            report.row(f"MAPCENSUS -q listing {workersLabel(jobs)}", f, target + workersMemoryVerdict(f, jobs))
        if sift:
            f = measure(siftCommandJob(sift, listing, jobs, args.wads, listed), runs, scratch, catList, cold)
            report.row(f"LUMPSIFT -o listing {workersLabel(jobs)}", f, workersMemoryVerdict(f, jobs))
    if not cold:
        archiveRows(report, census, sift, listing, args.wads, runs, scratch, workers)

    if cold or not census:
        if not census:
            print("\nLong listing and scaling: skipped, bin/mapcensus does not exist (not built yet)")
        return
    lowerCaseScaling(census, listing, args, scratch)
    print()
    # On one processor: the cost of a map itself, which workers would spread unevenly over the sizes.
    print("MAPCENSUS scaling (cooperative, FCM, skill 7), held to one processor; each smaller megawad's runs paired "
          "with runs of the largest:")
    print(f"{'maps':>6}{'wall s':>9}{'ms/map':>9}{'cpu ms/map':>12}{'peak RSS':>11}{'wall/cat':>10}")
    largest = scale[-1]

    def scalingJob(wad: str, maps: int) -> Job:
        return dataclasses.replace(censusMegawadJob(census, scratch, wad, maps), oneProcessor=True)

    biggest = scalingJob(f"MEGA{largest}.WAD", largest)
    big = measure(biggest, runs, scratch, catJob(f"cat MEGA{largest}.WAD", scratch, [f"MEGA{largest}.WAD"]))
    walls, cpus, memory = [], [], []
    for m in scale:
        wad = f"MEGA{m}.WAD"
        if m == largest:
            f, wall, cpu, ratio = big, big.wall, big.cpu, big.wallRatio
        else:
            # Paired with the largest, the time of each size is its ratio to it: load that drifts
            # between the sizes' runs leaves the slopes alone.
            # Three times the runs: a millisecond of noise in a small megawad's time moves a step by 10 %.
            f = measure(scalingJob(wad, m), 3 * runs, scratch, biggest)
            wall, cpu, ratio = f.wallRatio * big.wall, f.cpuRatio * big.cpu, None
        walls.append(wall)
        cpus.append(cpu)
        memory.append(f.rss_kib)
        shown = f"{ratio:>10.2f}" if ratio is not None else ""
        print(f"{m:>6}{wall:>9.3f}{1000 * wall / m:>9.3f}{1000 * cpu / m:>12.3f}{mib(f.rss_kib):>11}{shown}")
    print(f"peak RSS at most {mib(max(memory))}: <= 8 MiB: {verdict(max(memory) <= MEMORY_LIMIT_KIB)}")
    if len(scale) > 2:
        # The slope between sizes leaves out the fixed cost of starting the program and asking its questions.
        slopes = [(walls[i + 1] - walls[i]) / (scale[i + 1] - scale[i]) for i in range(len(scale) - 1)]
        fixed = walls[0] - scale[0] * slopes[0]
        steps = ", ".join(f"{scale[i]} to {scale[i + 1]}: {1000 * slopes[i]:.3f}" for i in range(len(slopes)))
        print(f"marginal cost per map (ms), {steps}; fixed cost about {1000 * fixed:.1f} ms")
        slopeSpread = max(slopes) / min(slopes) - 1 if min(slopes) > 0 else float("inf")
        print(f"marginal cost spread {100 * slopeSpread:.1f} %: flat within 15 %: {verdict(slopeSpread <= 0.15)}")
        # On a busy machine wall time also holds the waits for a core; CPU time does not.
        cpuSlopes = [(cpus[i + 1] - cpus[i]) / (scale[i + 1] - scale[i]) for i in range(len(scale) - 1)]
        cpuSteps = ", ".join(f"{1000 * c:.3f}" for c in cpuSlopes)
        cpuSpread = max(cpuSlopes) / min(cpuSlopes) - 1 if min(cpuSlopes) > 0 else float("inf")
        print(f"marginal CPU time per map (ms), the same steps: {cpuSteps}; spread {100 * cpuSpread:.1f} %: "
              f"flat within 15 %: {verdict(cpuSpread <= 0.15)}")


def lowerCaseScaling(census: str, listing: str, args: argparse.Namespace, scratch: str) -> None:
    """A listing whose WADs exist only in lower case, at the listing's size and ten times it: each
    folder is read once, so the time per WAD stays that of the listing of upper-case names. Each
    timed run follows a timed run of that listing, and the time per WAD is compared within those
    pairs, so both meet the same load."""
    print()
    print("MAPCENSUS listings of lower-case names (the same WADs, hard-linked under lower-case names), each run "
          f"paired with one of the {args.wads}-WAD listing of upper-case names:")
    print(f"{'WADs':>7}{'wall s':>9}{'ms/WAD':>9}{'cpu ms/WAD':>12}{'peak RSS':>11}{'per WAD against the pair':>27}")
    upper = censusListingJob(census, listing, args.wads, listedFiles(args.wads))
    growths, cpuGrowths, memory = [], [], []
    for names in (args.wads, 10 * args.wads):
        folder = os.path.join(scratch, f"lower{names}")
        lowerCaseListing(listing, folder, names, args.wads)
        settle([(folder, ["LISTING.DIR"])])
        f = measure(censusLowerListingJob(census, folder, names), args.runs, scratch, upper)
        scale = args.wads / names
        growths.append(f.wallRatio * scale - 1)
        cpuGrowths.append(f.cpuRatio * scale - 1)
        memory.append(f.rss_kib)
        print(f"{names:>7}{f.wall:>9.3f}{1000 * f.wall / names:>9.3f}{1000 * f.cpu / names:>12.3f}"
              f"{mib(f.rss_kib):>11}{f'wall {100 * growths[-1]:+.1f} %, CPU {100 * cpuGrowths[-1]:+.1f} %':>27}")
        shutil.rmtree(folder, ignore_errors=True)
    print(f"time per WAD, {10 * args.wads} lower-case names against the {args.wads}-WAD listing: wall "
          f"{100 * growths[1]:+.1f} %, CPU {100 * cpuGrowths[1]:+.1f} %: within 20 %: wall "
          f"{verdict(abs(growths[1]) <= 0.20)}, CPU {verdict(abs(cpuGrowths[1]) <= 0.20)}; peak RSS <= 8 MiB: "
          f"{verdict(max(memory) <= MEMORY_LIMIT_KIB)}")


def options() -> argparse.Namespace:
    parser = argparse.ArgumentParser(description="Benchmark of the three programs (see bench/README.md).")
    parser.add_argument("--build", default="build", help="the Release build folder (default: build)")
    parser.add_argument("--tiny", action="store_true", help="a few maps and WADs, one run: proves the benchmark works")
    parser.add_argument("--cold", action="store_true",
                        help="evict the files a run reads from the page cache before every timed run")
    parser.add_argument("--runs", type=int, help="timed runs of each program (default 5; tiny 1)")
    parser.add_argument("--maps", type=int, help="maps of the megawad (default 300; tiny 4)")
    parser.add_argument("--wads", type=int, help="small WADs in the listing (default 2000; tiny 5)")
    parser.add_argument("--most-maps", type=int, help="maps of the largest megawad of the scaling runs "
                        "(default 1000; tiny 8)")
    args = parser.parse_args()
    defaults = (1, 4, 5, 8) if args.tiny else (5, 300, 2000, 1000)
    for name, default in zip(("runs", "maps", "wads", "most_maps"), defaults):
        value = getattr(args, name)
        if value is None:
            setattr(args, name, default)
        elif value < 1:
            parser.error(f"--{name.replace('_', '-')} must be 1 or more")
    return args


def main() -> int:
    args = options()
    scratch = tempfile.mkdtemp(prefix="wadtools-bench-")
    try:
        runBench(args, scratch)
    except BenchError as e:
        sys.stdout.flush()
        print(f"bench: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
