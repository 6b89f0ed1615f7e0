#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the samples and a few damaged forms of them, each in the input
layout its target reads. Run from the repository root:

    python3 fuzz/make_corpus.py [--udmf-convert build/bin/udmf_convert]

Without --udmf-convert the TEXTMAP seeds are left as they are.
"""

import argparse
import io
import pathlib
import shutil
import struct
import subprocess
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
SAMPLES = ROOT / "samples"


def read_wad(data):
    """The header mark and the directory entries (offset, size, name) of a WAD."""
    mark, count, offset = struct.unpack_from("<4sII", data)
    entries = []
    for i in range(count):
        lump_offset, size, name = struct.unpack_from("<II8s", data, offset + 16 * i)
        entries.append((lump_offset, size, name))
    return mark, entries, offset


def build_wad(lumps, mark=b"PWAD"):
    """Lumps (name, bytes) laid out as header, data, directory."""
    body = b""
    directory = b""
    for name, data in lumps:
        directory += struct.pack("<II8s", 12 + len(body), len(data), name)
        body += data
    return struct.pack("<4sII", mark, len(lumps), 12 + len(body)) + body + directory


def lumps_of(data):
    _, entries, _ = read_wad(data)
    return [(name, data[offset:offset + size]) for offset, size, name in entries]


def with_entry(data, index, offset=None, size=None):
    """The WAD with one directory entry pointing elsewhere."""
    _, entries, directory = read_wad(data)
    old_offset, old_size, name = entries[index]
    entry = struct.pack("<II8s", old_offset if offset is None else offset, old_size if size is None else size, name)
    at = directory + 16 * index
    return data[:at] + entry + data[at + 16:]


def damaged_forms(wad):
    """Damaged forms every WAD reader meets: cut, past the end, huge, unmarked."""
    count = struct.unpack_from("<I", wad, 4)[0]
    names = [name.rstrip(b"\0") for _, _, name in read_wad(wad)[1]]
    things = names.index(b"THINGS")
    # A Doom-format map: the same map without BEHAVIOR, things of 10 bytes.
    doom = [(n, d) for n, d in lumps_of(wad) if n.rstrip(b"\0") != b"BEHAVIOR"]
    doom = [(n, d[:len(d) // 20 * 10]) if n.rstrip(b"\0") == b"THINGS" else (n, d) for n, d in doom]
    return {
        "cut-header": wad[:8],
        "header-only": wad[:12],
        "directory-past-end": wad[:4] + struct.pack("<I", count) + struct.pack("<I", len(wad) - 8) + wad[12:],
        "huge-lump-count": wad[:4] + struct.pack("<I", 0x7FFFFFFF) + wad[8:],
        "lump-count-past-2-31": wad[:4] + struct.pack("<I", 0xFFFFFFFF) + wad[8:],
        "lump-past-end": with_entry(wad, things, size=0xFFFFFF00),
        "lump-offset-past-end": with_entry(wad, things, offset=0x7FFFFFF0),
        "cut-directory": wad[:-20],
        "no-wad-mark": b"ZWAD" + wad[4:],
        "iwad": b"IWAD" + wad[4:],
        "doom-format-map": build_wad(doom),
        "odd-marker": build_wad([(b"64DM3\0\0\0" if n.startswith(b"MAP01") else n, d) for n, d in lumps_of(wad)]),
        "map-lumps-first": build_wad([(n, d) for n, d in lumps_of(wad) if not n.startswith((b"MAP", b"MAPINFO"))]),
    }


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def fresh(target):
    shutil.rmtree(CORPUS / target, ignore_errors=True)


def walk_seeds(small, sample):
    # Byte 0: program (census, viewer, exporter) and pace; 1: mode and own
    # class; 2: class choice; 3: skill choice. Then the WAD.
    fresh("wad_walk_fuzz")
    census_all = bytes([0, 1, 6, 6])
    write("wad_walk_fuzz", "hexsampl-census-coop-all", census_all + sample)
    write("wad_walk_fuzz", "hexsampl-viewer-fast-deathmatch", bytes([7, 2, 6, 3]) + sample)
    write("wad_walk_fuzz", "hexsmall-census-single", bytes([0, 0, 1, 0]) + small)
    write("wad_walk_fuzz", "hexsmall-viewer-slow", bytes([1, 1, 3, 4]) + small)
    write("wad_walk_fuzz", "hexsmall-viewer-medium", bytes([4, 0, 2, 2]) + small)
    write("wad_walk_fuzz", "hexsmall-exporter", bytes([2, 0, 0, 0]) + small)
    for name, data in damaged_forms(small).items():
        write("wad_walk_fuzz", "hexsmall-" + name, census_all + data)


def listing_seeds():
    fresh("listing_fuzz")
    dos = (SAMPLES / "SAMPLES.DIR").read_bytes()
    write("listing_fuzz", "samples-dir", dos)
    write("listing_fuzz", "lf-only", dos.replace(b"\r\n", b"\n"))
    write("listing_fuzz", "blank-in-path",
          b" Directory of /home/me/My Wads\n\nhexsampl.wad    HEXSMALL.WAD    notes.txt\n")
    write("listing_fuzz", "several-directories",
          b" Directory of C:\\GAMES\\MY HEXEN\r\n\r\nA.WAD  B.TXT\r\n Directory of D:\\\r\nC.WAD\tD.WAD")
    write("listing_fuzz", "cut", dos[:len(dos) // 2])
    write("listing_fuzz", "long-word", b"A" * 5000 + b".WAD B.WAD\r\n")
    write("listing_fuzz", "nul-in-name", b"HEX\0SMALL.WAD  X.WAD\r\n")


def listing_writer_seeds():
    # NUL between the pieces: the folder's path below a temporary folder,
    # then the names of the files made in it.
    fresh("listing_writer_fuzz")
    def seed(name, folder, files):
        write("listing_writer_fuzz", name, b"\0".join([folder] + files))
    seed("samples", b"HEXEN/SAMPLES", [b"HEXSAMPL.WAD", b"HEXSMALL.WAD", b"README.TXT"])
    seed("blank-in-path-lower-case", b"me/My Wads", [b"hexsampl.wad", b"Map01.Wad", b"notes.txt"])
    seed("refused-names", b"games", [b"a b.wad", b"x.wad.wad", b"DIRECTORY.WAD", b"A.WAD", b"a.wad", b"c\\d.wad"])
    seed("refused-folder", b"old.WAD/x", [b"A.WAD"])
    seed("long-names", b"w", [b"N" * 200 + b".WAD", b"SHORT.WAD"] + [b"M%02d.WAD" % i for i in range(12)])


def answer_seeds():
    # Byte 0 picks the question: 0 ask, 1 askNumber, 2 text file, 3 WAD,
    # 4 yes/no with QUIT, 5 yes/no without. Then the lines typed, LF between.
    fresh("answer_fuzz")
    seeds = {
        "ask": (0, [b"a,b", b'  "x, y"  ', b"REPORT.TXT"]),
        "ask-unclosed-quote": (0, [b'"no closing quote, kept  ']),
        "number": (1, [b"1 2", b"99999", b" 2.5 ", b"-3.5E1"]),
        "number-exponent": (1, [b"1e400", b"+.5", b"7"]),
        "text-file": (2, [b"", b"HEXSMALL.WAD", b"report.txt"]),
        "text-file-same": (2, [b"SAME", b"QUIT"]),
        "text-file-trailing-separator": (2, [b"hexsmall.wad/", b"HEXSMALL.WAD\\", b"MAPS", b"NOTES.TXT"]),
        "text-file-nul": (2, [b"HEXSMALL.WAD\0.TXT", b"REPORT.TXT"]),
        "wad": (3, [b"MAP.TXT", b"SAME", b"C:\\WADS\\hexen.wad"]),
        "yes-no-quit": (4, [b"maybe", b"QUIT"]),
        "yes-no": (5, [b"QUIT", b"yes"]),
        "long-line": (0, [b"A" * 4097, b"A" * 4096]),
        "text-file-fifo": (2, [b"pipe.txt", b"notes.txt"]),
    }
    for name, (question, lines) in seeds.items():
        write("answer_fuzz", name, bytes([question]) + b"\n".join(lines))


def dos_path_seeds():
    fresh("dos_path_fuzz")
    for i, name in enumerate([b"C:\\MY WADS\\SUB\\e1m1.wad", b"alpha.wad", b"\\games\\hexen\\hexen.wad",
                              b"LOWER/REPORT.TXT", b"A\\B.WAD", b"lower\\new.txt", b"pipe.wad\\x", b"loop.wad",
                              b"HEXSMALL.WAD\0.TXT", b"./My Wads//map01.WAD", b"c:missing\\NEW.TXT"]):
        write("dos_path_fuzz", "name-%02d" % i, name)


def screen_seeds():
    fresh("screen_filter_fuzz")
    write("screen_filter_fuzz", "ascii", b"HEXSAMPL.WAD contains 12780 bytes.")
    write("screen_filter_fuzz", "utf8", "Spiel über Mauern — 東方".encode())
    write("screen_filter_fuzz", "controls", b"A\x1b[2JB\x07C\x7fD\x00E\r\n")
    write("screen_filter_fuzz", "c1-controls", "x\u0085y\u009bz".encode())
    write("screen_filter_fuzz", "malformed", b"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82 \xff")
    write("screen_filter_fuzz", "lump-name", b"MAP01\0\0\0")


def textmap_seeds(udmf_convert):
    # Byte 0: how many of the next bytes are piece sizes; then the TEXTMAP.
    if udmf_convert is None:
        return
    fresh("textmap_fuzz")
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "UDMF.WAD"
        subprocess.run([udmf_convert, str(SAMPLES / "HEXSMALL.WAD"), str(out)], check=True)
        textmaps = [d for n, d in lumps_of(out.read_bytes()) if n.rstrip(b"\0") == b"TEXTMAP"]
    text = textmaps[0]
    write("textmap_fuzz", "hexsmall", b"\0" + text)
    write("textmap_fuzz", "hexsmall-in-pieces", bytes([3, 7, 1, 200]) + text)
    write("textmap_fuzz", "cut", b"\0" + text[:len(text) // 3])
    write("textmap_fuzz", "comments-and-strings",
          b'\0namespace = "hexen"; // a comment\n/* block */ thing { type = 3001; x = 1.5e1; comment = "a \\" b"; }\n')


def zip_seeds(small):
    fresh("zip_archive_fuzz")
    def archive(entries, method=zipfile.ZIP_DEFLATED):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as z:
            for name, data in entries:
                # A fixed date, so the seeds come out the same every time.
                z.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), data, compress_type=method)
        return buffer.getvalue()
    deflated = archive([("maps/HEXSMALL.WAD", small), ("MAPINFO.txt", b"map 1 \"ONE\"\n")])
    write("zip_archive_fuzz", "deflated", deflated)
    write("zip_archive_fuzz", "stored", archive([("HEXSMALL.WAD", small)], zipfile.ZIP_STORED))
    write("zip_archive_fuzz", "cut-central-directory", deflated[:-30])
    write("zip_archive_fuzz", "damaged-inner-wad", archive([("BAD.WAD", damaged_forms(small)["lump-past-end"])]))


def picture_seeds(small, sample, udmf_convert):
    # The WAD, then (read from the end) mode, class, own class, skill and the
    # byte whose low bit chooses a whole WAD, and else whose bit 2 a TEXTMAP.
    if udmf_convert is not None:
        fresh("picture_fuzz")
    write("picture_fuzz", "hexsampl", sample + bytes([1, 6, 0, 6, 1]))
    write("picture_fuzz", "hexsmall", small + bytes([1, 0, 1, 1, 0]))
    write("picture_fuzz", "hexsmall-lump-past-end", damaged_forms(small)["lump-past-end"] + bytes([1, 6, 2, 3, 2]))
    if udmf_convert is None:
        return
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "UDMF.WAD"
        subprocess.run([udmf_convert, str(SAMPLES / "HEXSAMPL.WAD"), str(out)], check=True)
        udmf = out.read_bytes()
    textmaps = [d for n, d in lumps_of(udmf) if n.rstrip(b"\0") == b"TEXTMAP"]
    write("picture_fuzz", "hexsampl-textmap", textmaps[0] + bytes([1, 6, 0, 6, 4]))
    write("picture_fuzz", "hexsampl-udmf", udmf + bytes([2, 3, 1, 7, 1]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--udmf-convert", help="the udmf_convert program, for the TEXTMAP seeds")
    args = parser.parse_args()
    small = (SAMPLES / "HEXSMALL.WAD").read_bytes()
    sample = (SAMPLES / "HEXSAMPL.WAD").read_bytes()
    walk_seeds(small, sample)
    listing_seeds()
    listing_writer_seeds()
    answer_seeds()
    dos_path_seeds()
    screen_seeds()
    textmap_seeds(args.udmf_convert)
    zip_seeds(small)
    picture_seeds(small, sample, args.udmf_convert)


if __name__ == "__main__":
    main()
