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


if __name__ == "__main__":
    content_seeds()
    script_seeds()
    settings_seeds()
    wav_seeds()
