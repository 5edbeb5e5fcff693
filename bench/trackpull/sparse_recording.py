#!/usr/bin/env python3
"""A long camera recording split into chapters, for measuring trackpull on sizes no
corpus file has, without the disk space: each chapter's media data is a hole in a sparse
file, with one GPS payload a second written into it, and the sample tables at the end.

usage: sparse_recording.py FOLDER [CHAPTERS] [GIGABYTES_PER_CHAPTER]

Writes GH01xxxx.MP4, GH02xxxx.MP4, ... (defaults: 3 chapters of 2 GB) and prints the
first chapter's path. Delete the folder afterwards."""
import os
import struct
import sys

FILE_NUMBER = 4242
# A camera writes one payload a second; about 4 MB of video go with each.
BYTES_PER_SECOND = 4 * 1024 * 1024


def box(kind, body):
    return struct.pack(">I", len(body) + 8) + kind + body


def full_box(kind, version_flags, body):
    return box(kind, struct.pack(">I", version_flags) + body)


def klv(key, kind, struct_size, repeat, data):
    out = key + bytes([ord(kind), struct_size]) + struct.pack(">H", repeat) + data
    return out + b"\0" * (-len(out) % 4)


def nest(key, children):
    data = b"".join(children)
    return key + bytes([0, 1]) + struct.pack(">H", len(data)) + data


def gps_payload(second, samples=18):
    """A second of a GPS5 stream moving north-east, with fix, time and precision."""
    records = []
    for i in range(samples):
        step = second * samples + i
        records.append(struct.pack(">5i", int((47.0 + step * 1e-6) * 1e7), int((8.0 + step * 1e-6) * 1e7),
                                   400000 + step, 0, 0))
    minute, sec = divmod(second, 60)
    hour, minute = divmod(minute, 60)
    utc = f"240601{hour % 24:02d}{minute:02d}{sec:02d}.000".encode()
    stream = b"".join([
        klv(b"GPSF", "L", 4, 1, struct.pack(">I", 3)),
        klv(b"GPSU", "U", 16, 1, utc),
        klv(b"GPSP", "S", 2, 1, struct.pack(">H", 154)),
        klv(b"SCAL", "l", 4, 5, struct.pack(">5i", 10000000, 10000000, 1000, 1000, 100)),
        klv(b"GPS5", "l", 20, samples, b"".join(records)),
    ])
    return nest(b"DEVC", [klv(b"DVNM", "c", 1, 6, b"Camera"), nest(b"STRM", [stream])])


def chunk_offsets(offsets):
    """32-bit offsets as cameras write them, 64-bit ones where a file needs them."""
    if offsets[-1] < 1 << 32:
        return full_box(b"stco", 0, struct.pack(">I", len(offsets)) + b"".join(struct.pack(">I", o) for o in offsets))
    return full_box(b"co64", 0, struct.pack(">I", len(offsets)) + b"".join(struct.pack(">Q", o) for o in offsets))


def moov(offsets, sizes):
    seconds = len(offsets)
    identity = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)
    mvhd = struct.pack(">IIII", 0, 0, 1000, seconds * 1001) + struct.pack(">IH", 0x10000, 0x100) + bytes(10)
    mvhd += identity + bytes(24) + struct.pack(">I", 2)
    tkhd = struct.pack(">IIIII", 0, 0, 1, 0, seconds * 1001) + bytes(8) + bytes(8) + identity + bytes(8)
    mdhd = struct.pack(">IIII", 0, 0, 1000, seconds * 1001) + struct.pack(">HH", 0x55C4, 0)
    hdlr = struct.pack(">I", 0) + b"meta" + bytes(12) + b"GoPro MET\0"
    entry = box(b"gpmd", bytes(6) + struct.pack(">HI", 1, 0))
    stbl = box(b"stbl", b"".join([
        full_box(b"stsd", 0, struct.pack(">I", 1) + entry),
        full_box(b"stts", 0, struct.pack(">III", 1, seconds, 1001)),
        full_box(b"stsc", 0, struct.pack(">IIII", 1, 1, 1, 1)),
        full_box(b"stsz", 0, struct.pack(">II", 0, seconds) + b"".join(struct.pack(">I", s) for s in sizes)),
        chunk_offsets(offsets),
    ]))
    dref = full_box(b"dref", 0, struct.pack(">I", 1) + full_box(b"url ", 1, b""))
    minf = box(b"minf", full_box(b"nmhd", 0, b"") + box(b"dinf", dref) + stbl)
    mdia = box(b"mdia", full_box(b"mdhd", 0, mdhd) + full_box(b"hdlr", 0, hdlr) + minf)
    return box(b"moov", full_box(b"mvhd", 0, mvhd) + box(b"trak", full_box(b"tkhd", 3, tkhd) + mdia))


def write_chapter(path, size, first_second):
    ftyp = box(b"ftyp", b"mp41" + bytes(4) + b"mp41isom")
    seconds = max(1, size // BYTES_PER_SECOND)
    # A 64-bit box size only when the data do not fit a 32-bit one (not in camera chapters).
    large = 8 + seconds * BYTES_PER_SECOND >= 1 << 32
    header_size = 16 if large else 8
    data_start = len(ftyp) + header_size
    mdat_size = header_size + seconds * BYTES_PER_SECOND
    offsets, sizes = [], []
    with open(path, "wb") as f:
        f.write(ftyp)
        if large:
            f.write(struct.pack(">I", 1) + b"mdat" + struct.pack(">Q", mdat_size))
        else:
            f.write(struct.pack(">I", mdat_size) + b"mdat")
        for second in range(seconds):
            # The payload closes its second of video; the rest of the second stays a hole.
            payload = gps_payload(first_second + second)
            offset = data_start + (second + 1) * BYTES_PER_SECOND - len(payload)
            f.seek(offset)
            f.write(payload)
            offsets.append(offset)
            sizes.append(len(payload))
        f.seek(data_start - header_size + mdat_size)
        f.write(moov(offsets, sizes))
    return seconds


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    chapters = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    size = int(float(sys.argv[3]) * 1024 ** 3) if len(sys.argv) > 3 else 2 * 1024 ** 3
    os.makedirs(folder, exist_ok=True)
    second = 0
    paths = []
    for chapter in range(1, chapters + 1):
        path = os.path.join(folder, f"GH{chapter:02d}{FILE_NUMBER:04d}.MP4")
        second += write_chapter(path, size, second)
        paths.append(path)
    print(paths[0])


if __name__ == "__main__":
    main()
