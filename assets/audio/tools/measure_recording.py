#!/usr/bin/python3
"""Measures a recording of tests/audio/recording/one_minute_game.jsonl (docs/audio.md).

  measure_recording.py GAME.wav

Prints the integrated loudness (BS.1770), sample peak and left-right balance of the
whole recording and of each part of the script, and the level of the 3 kHz-and-up
band (median and 90th percentile of 100 ms windows), where gunfire must stand clear
of the music and ambience.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
import dsp  # noqa: E402

# Seconds into the recording of each part of one_minute_game.jsonl.
PARTS = {"title": (0.5, 7.0), "lobby": (7.5, 14.0), "day 1 before firing": (14.5, 21.5),
         "firefight": (22.0, 33.0), "day over and result": (36.0, 48.0)}


def main():
    with tempfile.TemporaryDirectory() as tmp:
        pcm16 = Path(tmp) / "game.wav"  # OpenAL writes WAVE_FORMAT_EXTENSIBLE; make it plain
        subprocess.run(["sox", sys.argv[1], "-b", "16", "-e", "signed", str(pcm16)], check=True,
                       stderr=subprocess.DEVNULL)
        x, rate = dsp.read_wav(pcm16)
    band = dsp.highpass(x.mean(axis=1), 3000, order=4, rate=rate)

    def balance(seg):
        return 10 * np.log10(np.mean(seg[:, 0] ** 2) / np.mean(seg[:, 1] ** 2))

    def band_levels(a, b):
        seg = band[int(a * rate):int(b * rate)]
        w = rate // 10
        n = len(seg) // w
        return 10 * np.log10(np.mean(seg[: n * w].reshape(n, w) ** 2, axis=1) + 1e-12)

    print(f"whole: {len(x) / rate:.1f} s, {dsp.loudness(x, rate):.1f} LUFS, peak "
          f"{20 * np.log10(np.abs(x).max()):.1f} dBFS, left-right {balance(x):+.2f} dB")
    for name, (a, b) in PARTS.items():
        seg = x[int(a * rate):int(b * rate)]
        e = band_levels(a, b)
        print(f"{name:22s} {dsp.loudness(seg, rate):6.1f} LUFS  left-right {balance(seg):+.2f} dB  "
              f">3 kHz median {np.median(e):6.1f} dB, p90 {np.percentile(e, 90):6.1f} dB")
    fire, calm = np.median(band_levels(*PARTS["firefight"])), np.median(band_levels(*PARTS["day 1 before firing"]))
    print(f"gunfire over the music and ambience of the same scene, >3 kHz: {fire - calm:+.1f} dB")


if __name__ == "__main__":
    main()
