"""Signal helpers shared by the effect synthesiser and the music renderer.

Everything works on float64 numpy arrays in -1..1 at RATE (mono) or shape (n, 2)
(stereo). Loudness is ITU BS.1770 (K-weighted, gated), the same meter the C++
catalogue test uses (src/audio/loudness.cpp).
"""
import math
import subprocess
import wave

import numpy as np
from scipy import signal as sps
from scipy.ndimage import maximum_filter1d, uniform_filter1d

RATE = 44100


def t_axis(seconds, rate=RATE):
    return np.arange(int(seconds * rate)) / rate


def rng_for(name):
    h = 2166136261
    for c in name.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return np.random.default_rng(h)


def env_adsr(n, a, d, s, r, rate=RATE):
    """Attack/decay/sustain/release envelope of n samples (times in seconds)."""
    e = np.full(n, s, dtype=float)
    na, nd, nr = int(a * rate), int(d * rate), int(r * rate)
    na = min(na, n)
    e[:na] = np.linspace(0, 1, na, endpoint=False) if na else e[:na]
    nd = min(nd, n - na)
    e[na:na + nd] = np.linspace(1, s, nd, endpoint=False) if nd else e[na:na + nd]
    nr = min(nr, n)
    if nr:
        e[n - nr:] *= np.linspace(1, 0, nr)
    return e


def exp_decay(n, tau, rate=RATE):
    return np.exp(-np.arange(n) / (tau * rate))


def bandpass(x, lo, hi, order=2, rate=RATE):
    hi = min(hi, rate * 0.49)
    sos = sps.butter(order, [lo, hi], btype="band", fs=rate, output="sos")
    return sps.sosfilt(sos, x, axis=0)


def lowpass(x, f, order=2, rate=RATE):
    sos = sps.butter(order, min(f, rate * 0.49), btype="low", fs=rate, output="sos")
    return sps.sosfilt(sos, x, axis=0)


def highpass(x, f, order=2, rate=RATE):
    sos = sps.butter(order, f, btype="high", fs=rate, output="sos")
    return sps.sosfilt(sos, x, axis=0)


def sweep_filter(x, f_start, f_end, q=4.0, rate=RATE, block=256):
    """A resonant band-pass whose centre glides (time-varying, block-wise)."""
    out = np.zeros_like(x)
    zi = None
    nblocks = (len(x) + block - 1) // block
    for b in range(nblocks):
        frac = b / max(1, nblocks - 1)
        fc = f_start * (f_end / f_start) ** frac
        bw = fc / q
        lo, hi = max(20.0, fc - bw / 2), min(rate * 0.45, fc + bw / 2)
        sos = sps.butter(1, [lo, hi], btype="band", fs=rate, output="sos")
        if zi is None:
            zi = np.zeros((sos.shape[0], 2))
        seg = x[b * block:(b + 1) * block]
        out[b * block:b * block + len(seg)], zi = sps.sosfilt(sos, seg, zi=zi)
    return out


def chirp(n, f0, f1, rate=RATE, curve="exp"):
    t = np.arange(n) / rate
    dur = max(n / rate, 1e-6)
    if curve == "exp" and f0 > 0 and f1 > 0:
        k = math.log(f1 / f0) / dur
        phase = 2 * math.pi * f0 * (np.exp(k * t) - 1) / (k if abs(k) > 1e-9 else 1)
    else:
        phase = 2 * math.pi * (f0 * t + (f1 - f0) * t * t / (2 * dur))
    return np.sin(phase)


def phase_of(freq):
    """Phase from a per-sample frequency curve."""
    return 2 * math.pi * np.cumsum(freq) / RATE


def modal(n, freqs, decays, amps, rate=RATE):
    """Struck object: damped sine partials."""
    t = np.arange(n) / rate
    out = np.zeros(n)
    for f, d, a in zip(freqs, decays, amps):
        if f < rate * 0.45:
            out += a * np.sin(2 * math.pi * f * t) * np.exp(-t / d)
    return out


def pad_to(x, n):
    if len(x) >= n:
        return x[:n]
    shape = (n - len(x),) + x.shape[1:]
    return np.concatenate([x, np.zeros(shape)])


def place(canvas, x, at):
    i = int(at * RATE)
    end = min(len(canvas), i + len(x))
    canvas[i:end] += x[:end - i]
    return canvas


def reverb(x, seconds=0.8, wet=0.25, seed="room", bright=4000.0):
    """Small convolution room: decaying filtered noise impulse."""
    rng = rng_for(seed)
    n = int(seconds * RATE)
    ir = rng.standard_normal(n) * exp_decay(n, seconds / 6.9)
    ir = lowpass(ir, bright)
    ir /= np.sqrt(np.sum(ir ** 2)) + 1e-12
    wet_sig = sps.fftconvolve(x, ir)[:len(x) + n]
    dry = pad_to(x, len(wet_sig))
    return dry + wet * wet_sig


def soft_saturate(x, drive):
    return np.tanh(x * drive) / np.tanh(drive)


# --- loudness (BS.1770) -------------------------------------------------------

def k_weight(x, rate=RATE):
    # Pre-filter (high shelf) and RLB high-pass, designed for any rate by the
    # bilinear transform of the standard's analogue prototypes.
    f0, g, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (g / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    b1 = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    a1 = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    b2 = [1, -2, 1]
    a2 = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    y = sps.lfilter(b1, a1, x, axis=0)
    return sps.lfilter(b2, a2, y, axis=0)


def loudness(x, rate=RATE):
    """Integrated loudness in LUFS; clips shorter than a block count as one block."""
    if x.ndim == 1:
        x = x[:, None]
    y = k_weight(x, rate)
    block, hop = int(0.4 * rate), int(0.1 * rate)
    if len(y) < block:
        ms = [np.mean(y ** 2, axis=0).sum()]
    else:
        ms = [np.mean(y[i:i + block] ** 2, axis=0).sum() for i in range(0, len(y) - block + 1, hop)]
    ms = np.array(ms)
    lk = -0.691 + 10 * np.log10(ms + 1e-20)
    ms = ms[lk > -70]
    if len(ms) == 0:
        return -100.0
    rel = -0.691 + 10 * math.log10(np.mean(ms)) - 10
    keep = ms[(-0.691 + 10 * np.log10(ms)) > rel]
    return -0.691 + 10 * math.log10(np.mean(keep))


def limit(x, ceiling=0.89, release=0.08):
    """Peak limiter with a 5 ms look-ahead, so nothing clips."""
    mono = np.abs(x) if x.ndim == 1 else np.max(np.abs(x), axis=1)
    look = int(0.005 * RATE)
    peak = maximum_filter1d(mono, size=2 * look + 1)
    gain = np.minimum(1.0, ceiling / np.maximum(peak, 1e-9))
    # Smooth the steps (release), then make sure no sample is left above the ceiling.
    gain = -maximum_filter1d(-gain, size=max(1, int(release * RATE)))
    gain = uniform_filter1d(gain, size=look * 2 + 1)
    gain = np.minimum(gain, ceiling / np.maximum(mono, 1e-9))
    return x * (gain if x.ndim == 1 else gain[:, None])


def master(x, target_lufs, ceiling_db=-2.0, fade_ms=4.0):
    """Gain to the target loudness, limit peaks under the ceiling, tiny edge fades.

    The ceiling leaves room for the Ogg encoder, whose ringing lifts sharp
    transients by up to a decibel.
    """
    x = np.array(x, dtype=float)
    # Edge fades first (so the loudness is measured on what ships): the end only
    # fades, the start just enough to remove a step.
    nf = int(fade_ms / 1000 * RATE)
    if nf and len(x) > 4 * nf:
        ramp = np.linspace(0, 1, nf)
        rin = np.linspace(0, 1, max(2, nf // 8))
        if x.ndim == 1:
            x[:len(rin)] *= rin
            x[-nf:] *= ramp[::-1]
        else:
            x[:len(rin)] *= rin[:, None]
            x[-nf:] *= ramp[::-1][:, None]
    ceil = 10 ** (ceiling_db / 20)
    # Gain, then a soft clip of whatever crosses the ceiling; peaky sounds (shots,
    # grunts) lose loudness in the clip, so a few rounds settle on the target.
    for _ in range(12):
        short = target_lufs - loudness(x)
        if abs(short) < 0.15 and np.max(np.abs(x)) <= ceil:
            break
        x = x * 10 ** (short / 20)
        if np.max(np.abs(x)) > ceil:
            x = np.tanh(x / ceil) * ceil
    return x


def write_wav(path, x, rate=RATE):
    x = np.clip(x, -1, 1)
    pcm = (x * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1 if x.ndim == 1 else x.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        n, ch, rate = w.getnframes(), w.getnchannels(), w.getframerate()
        pcm = np.frombuffer(w.readframes(n), dtype="<i2").astype(float) / 32768
    return (pcm.reshape(-1, ch) if ch > 1 else pcm), rate


def encode_ogg(wav_path, ogg_path, quality):
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", str(ogg_path), str(wav_path)], check=True)
