#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (tests/fuzz/corpus/) from the shipped content, the docs'
examples, the scenario tests and a few inputs known to be hostile. Run it from anywhere; it
rewrites the seeds it makes and leaves the other files (findings kept as regressions) alone.
A finding whose fix is not in yet goes to tests/fuzz/pending/, which CTest does not replay."""
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"
MARKER = "\n//// "


def tiny_wav(channels=1, bits=16, rate=8000, frames=8, fmt_size=16, tag=1):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    fmt = fmt + b"\0" * (fmt_size - len(fmt))
    data = bytes((i * 37) & 0xFF for i in range(frames * block))
    body = b"WAVE" + b"fmt " + struct.pack("<I", fmt_size) + fmt + b"data" + struct.pack(
        "<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write(folder, name, payload):
    folder.mkdir(parents=True, exist_ok=True)
    data = payload.encode() if isinstance(payload, str) else payload
    (folder / name).write_bytes(data)


def archive(files):
    """build.json first, then each file after its marker line."""
    out = files["build.json"].encode()
    for name, data in files.items():
        if name == "build.json":
            continue
        out += MARKER.encode() + name.encode() + b"\n" + data
    return out


def content_archive(folder):
    files = {"build.json": (folder / "build.json").read_text()}
    for path in sorted(folder.rglob("*")):
        relative = path.relative_to(folder).as_posix()
        if path.suffix == ".json" and relative != "build.json":
            files[relative] = path.read_bytes()
        elif path.suffix == ".wav":
            files[relative] = tiny_wav()  # the loader reads the header; samples only cost space
    return archive(files)


def content_seeds():
    out = CORPUS / "content"
    write(out, "shipped", content_archive(ROOT / "content"))
    write(out, "docs-pads", content_archive(ROOT / "docs" / "examples" / "pads" / "content"))
    for folder in sorted((ROOT / "tests" / "scenarios").glob("*/content")):
        write(out, "scenario-" + folder.parent.name, content_archive(folder))
    scene = '{"objects":[{"name":"A","components":[{"class":"Label","text":"x"}]}]}'
    hostile = {
        "duplicate-keys": archive({"build.json": '{"scenes":["s.json"],"scenes":["s.json"]}',
                                   "s.json": scene.encode()}),
        "huge-screen": archive({"build.json": '{"scenes":["s.json"],"screen":[16384,16384]}',
                                "s.json": scene.encode()}),
        "not-an-object": archive({"build.json": "[1,2,3]"}),
        "scene-outside": archive({"build.json": '{"scenes":["../../../etc/hostname"]}'}),
        "empty": b"",
    }
    for name, data in hostile.items():
        write(out, name, data)
    # Faults found before, fixed: numbers beyond a double, nesting deeper than the limit.
    write(out, "number-too-large", archive({"build.json":
                                            '{"scenes":["a.json"],"screen":[1e400,1]}'}))
    write(out, "z-too-large", archive({
        "build.json": '{"scenes":["s.json"]}',
        "s.json": b'{"objects":[{"name":"A","z":-1e400}]}'}))
    # A label longer than the window rasterises whole (the fault took 280,000 characters; the
    # path past the limit is the same at 50,000).
    write(out, "long-label", archive({
        "build.json": '{"scenes":["s.json"]}',
        "s.json": ('{"objects":[{"name":"L","rect":[0,0,400,80],"components":[{"type":"Label",'
                   '"text":"' + "w" * 50000 + '"}]}]}').encode()}))
    deep = '{"name":"N","children":[' * 7000 + '{"name":"L"}' + "]}" * 7000
    write(out, "deep-nesting", archive({"build.json": '{"scenes":["s.json"]}',
                                        "s.json": ('{"objects":[' + deep + "]}").encode()}))


def script_seeds():
    out = CORPUS / "script"
    scripts = sorted(ROOT.glob("docs/examples/**/*.script")) + sorted(
        ROOT.glob("tests/scenarios/*/*.script"))
    for path in scripts:
        write(out, path.parent.name + "-" + path.stem, path.read_bytes())
    # The fenced examples of the scenario docs.
    text = (ROOT / "docs" / "scenarios.md").read_text()
    for i, block in enumerate(re.findall(r"```\n(.*?)```", text, re.S)):
        if not block.startswith("beatvolt "):
            write(out, "docs-block-%d" % i, block)
    hostile = {
        "byte-order-mark": "\ufefframes 1\n",
        "window-line": "window-snapshot out.png\n",
        "tiny-delta": "dt 1e-50\nseconds 1\n",
        "denormal-delta": "dt 1e-40\nseconds 1\n",
        "long-seconds": "seconds 1e300\n",
        "many-frames": "frames 9223372036854775807\n",
        "quotes": 'expect log "unterminated\n',
        "every-service": "ads fill off\nads network off\nads latency 0\nframes 5\nads reward\n"
                         "ads close\nads leave\nshare close\nshare prompt\nprint ads.showing\n"
                         "print share.sheets\n",
    }
    for name, data in hostile.items():
        write(out, name, data)
    # Faults found before, fixed: a path index beyond any integer, deltas a frame cannot end.
    write(out, "huge-path-index", "print Pads[99999999999999999999999].active\n")
    write(out, "delta-too-large", "dt 1e7\nframes 1\n")
    write(out, "delta-never-ends", "dt 1e15\nframes 1\n")
    # Found in the third round of hardening, fixed.
    write(out, "scroll-past-a-float", "scroll SongList/Header/Logo 1e39\n")
    write(out, "tap-past-a-float", "tap 1e39 5\n")
    write(out, "reference-climbs-out", "frames 1\nexpect screenshot ../../x.png\n")
    write(out, "reference-absolute", "frames 1\nexpect screenshot /tmp/x.png\n")
    write(out, "not-utf8-expect", b"frames 1\nexpect SongList/Header/Logo.text \"\xff\xfe\xc3(\"\n")
    # Longer than the lines a checked script keeps parsed: the rest is read again as it runs.
    write(out, "past-the-parsed-lines", "dt 1\n" * 4096 + "\nframes 1\nexpect frame 1\nprint frame\n")


def settings_seeds():
    out = CORPUS / "settings"
    text = (ROOT / "docs" / "content-format.md").read_text()
    for i, block in enumerate(re.findall(r"```toml\n(.*?)```", text, re.S)):
        write(out, "docs-%d" % i, block)
    hostile = {
        "unknown-platform": 'platform = "toaster"\n',
        "empty-platform": 'platform = ""\n',
        "forged-line": '[ads.network]\nreward_type = "coins\\nError: fake line"\n',
        "outbox-file": '[share]\noutbox = "/etc/hostname"\n',
        "bad-locale": 'locale = "xx-!!"\n',
        "wrong-types": 'platform = 3\n[ads]\napp_id = true\n[ads.network]\nlatency = "soon"\n',
        "unknown-table": "[nope]\nx = 1\n",
    }
    for name, data in hostile.items():
        write(out, name, data)
    # Found before, fixed: a character the TOML library could not handle where it wants space.
    write(out, "non-ascii-after-value", 'platform = "a"\u00e9\n')


def wav_seeds():
    out = CORPUS / "wav"
    for path in sorted(ROOT.glob("docs/examples/**/*.wav")):
        write(out, "docs-" + path.stem, path.read_bytes()[:2048])
    seeds = {
        "mono16": tiny_wav(),
        "stereo8": tiny_wav(channels=2, bits=8),
        "extensible": tiny_wav(tag=0xFFFE, fmt_size=40),
        "bits24": tiny_wav(bits=24),
        "no-channels": tiny_wav(channels=0),
        "rate-zero": tiny_wav(rate=0),
        "truncated-header": tiny_wav()[:30],
        "odd-data": tiny_wav()[:-1],
        "huge-chunk": tiny_wav()[:16] + struct.pack("<I", 0xFFFFFFF0) + tiny_wav()[20:],
        "not-riff": b"OggS" + b"\0" * 40,
    }
    for name, data in seeds.items():
        write(out, name, data)


def png(width, height, pixels=None, cut=None):
    """A PNG of that header, its pixels (RGBA rows with filter None) deflated, checksums right."""
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    if pixels is None:
        pixels = b"\0" * 5
    out = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(pixels)) + chunk(b"IEND", b""))
    return out[:cut] if cut else out


def png_seeds():
    out = CORPUS / "png"
    rows = b"".join(b"\0" + bytes((x * 40 + y * 7) & 0xFF for x in range(4 * 4)) for y in range(3))
    seeds = {
        "four-by-three": png(4, 3, rows),
        "claims-100000-square": png(100000, 100000),  # 68 bytes
        "claims-30000-square": png(30000, 30000),
        "one-past-the-largest": png(4097, 1),
        "no-pixels": png(0, 3),
        "cut-in-the-pixels": png(4, 3, rows, cut=50),
        "not-a-png": b"GIF89a" + b"\0" * 20,
    }
    for name, data in seeds.items():
        write(out, name, data)


def window_seeds():
    out = CORPUS / "window"
    seeds = {
        "snapshot-wide": "frames 1\nwindow-snapshot s.png 100000\n",
        "snapshot-largest-int": "window-snapshot s.png 2147483647\n",
        "snapshot-small": "frames 1\nwindow-snapshot s.png 64\n",
        "label-size-nan": "inspector open\ninspector select SongList/Header/Logo\ninspector set Label.size nan\n",
        "step-past-an-int": "inspector open\ninspector step 10000000000\n",
        "closed-while-paused": "inspector open\ninspector pause\ninspector close\nframes 2\n",
        "long-label-text": "inspector open\ninspector select SongList/Header/Logo\ninspector set Label.text " +
                           "w" * 20000 + "\nframes 2\n",
        "tap-past-a-float": "window-tap 1e39 0\n",
        "stats": "window-stats reset\nframes 2\nwindow-stats print\nprint window.frames\n",
    }
    for name, data in seeds.items():
        write(out, name, data)


def suite_seeds():
    out = CORPUS / "suite"
    seeds = {
        "two-folders": archive({"build.json": "\n", "a.script": b"frames 1\n",
                                "sub/b.script": b"frames 2\n", "sub/c.txt": b"x"}),
        "filter-and-shard": archive({"build.json": "*b* 2/3\n", "a.script": b"", "b.script": b"",
                                     "c/b.script": b""}),
        "bad-shard": archive({"build.json": "x 0/0\n", "a.script": b""}),
        "climbs-out": archive({"build.json": "\n", "../../x.script": b""}),
        "deep": archive({"build.json": "\n", "/".join(["d"] * 40) + "/x.script": b""}),
    }
    for name, data in seeds.items():
        write(out, name, data)


if __name__ == "__main__":
    png_seeds()
    window_seeds()
    suite_seeds()
    content_seeds()
    script_seeds()
    settings_seeds()
    wav_seeds()
