#!/usr/bin/python3
"""Renders every clip of the game into assets/audio/<key>.ogg and writes catalogue.tsv.

  assets/audio/tools/render.py            everything
  assets/audio/tools/render.py effects    effects, voices and ambience only
  assets/audio/tools/render.py music      the scores only (needs fluidsynth)

Needs Debian's python3-numpy, python3-scipy, vorbis-tools, and for the music
fluidsynth with fluid-soundfont-gm. The game and its tests only read the files.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
import dsp  # noqa: E402
import effects  # noqa: E402

AUDIO = Path(__file__).resolve().parent.parent
CATALOGUE = AUDIO / "catalogue.tsv"
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def read_catalogue():
    rows = {}
    if CATALOGUE.exists():
        for line in CATALOGUE.read_text().splitlines():
            if line and not line.startswith("#"):
                f = line.split("\t")
                rows[f[0]] = f
    return rows


def write_catalogue(rows):
    lines = ["# key\tfamily\tsample rate\tchannels\tframes (written by tools/render.py)"]
    lines += ["\t".join(rows[k]) for k in sorted(rows)]
    CATALOGUE.write_text("\n".join(lines) + "\n")


def save(key, family, x, quality, rows, tmp):
    x = dsp.master(x, effects.TARGETS[family])
    out = AUDIO / (key + ".ogg")
    out.parent.mkdir(parents=True, exist_ok=True)
    wav = Path(tmp) / "clip.wav"
    dsp.write_wav(wav, x)
    dsp.encode_ogg(wav, out, quality)
    channels = 1 if x.ndim == 1 else x.shape[1]
    rows[key] = [key, family, str(dsp.RATE), str(channels), str(len(x))]
    print(f"{key:55s} {family:9s} {len(x) / dsp.RATE:6.2f} s  {dsp.loudness(x):6.1f} LUFS  "
          f"peak {20 * np.log10(np.max(np.abs(x)) + 1e-9):5.1f} dBFS", flush=True)


def render_effects(rows, tmp):
    for key, (family, recipe) in effects.EFFECTS.items():
        x = recipe(dsp.rng_for(key))
        save(key, family, x, 2 if family == "ambience" else 4, rows, tmp)


def render_music(rows, tmp):
    import compose
    for key, piece in compose.PIECES.items():
        mid = Path(tmp) / "piece.mid"
        raw = Path(tmp) / "piece.wav"
        song, loop_seconds = piece()
        mid.write_bytes(song.to_midi())
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-g", "0.5", "-r", str(dsp.RATE), "-F", str(raw),
                        SOUNDFONT, str(mid)], check=True, stdout=subprocess.DEVNULL)
        x, _ = dsp.read_wav(raw)
        if loop_seconds:
            # The score plays the loop twice; the second pass carries the reverb
            # tail of the first, so the cut loops without a seam.
            n = int(loop_seconds * dsp.RATE)
            x = dsp.pad_to(x, 2 * n)[n:2 * n]
        else:
            x = trim_tail(x)
        save(key, compose.FAMILY.get(key, "music"), x, 3, rows, tmp)


def trim_tail(x, floor_db=-60):
    level = np.max(np.abs(x), axis=1) if x.ndim > 1 else np.abs(x)
    loud = np.nonzero(level > 10 ** (floor_db / 20))[0]
    return x[: (loud[-1] + 1 if len(loud) else len(x))]


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "all"
    rows = read_catalogue()
    with tempfile.TemporaryDirectory() as tmp:
        if what in ("all", "effects"):
            render_effects(rows, tmp)
        if what in ("all", "music"):
            render_music(rows, tmp)
    known = set(effects.EFFECTS)
    if what in ("all", "music"):
        import compose
        known |= set(compose.PIECES)
    else:
        known |= {k for k, f in rows.items() if f[1] in ("music", "jingle")}
    for stale in set(rows) - known:
        del rows[stale]
    write_catalogue(rows)
    total = sum(p.stat().st_size for p in AUDIO.rglob("*.ogg"))
    print(f"{len(rows)} clips, {total / 1e6:.1f} MB of Ogg Vorbis", file=sys.stderr)


if __name__ == "__main__":
    os.umask(0o022)
    main()
