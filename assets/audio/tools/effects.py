"""Recipes of every sound effect, voice and ambience of the game.

Each recipe is a function of a seeded random generator returning mono float
samples at dsp.RATE; EFFECTS maps the clip key to (family, recipe). The family
decides the loudness the clip is mastered to (TARGETS, see docs/audio.md).
"""
import math

import numpy as np

import dsp
from dsp import RATE, bandpass, exp_decay, highpass, lowpass, modal, place, t_axis

TARGETS = {  # integrated loudness (LUFS) each family is mastered to
    "music": -18.0, "jingle": -17.0, "ambience": -30.0,
    "weapon": -16.0, "explosion": -15.0, "impact": -18.0, "foley": -23.0,
    "zombie": -19.0, "voice": -19.0, "world": -21.0, "bell": -18.0, "ui": -20.0,
}


def noise(rng, n):
    return rng.standard_normal(n)


# --- weapons ------------------------------------------------------------------

def gunshot(rng, crack_band, crack_ms, body_f, body_ms, tail_s, grit, echo=0.0, length=None):
    """Transient crack + chest-thump body + room tail, the three parts of a shot."""
    n = int((length or (tail_s + 0.3)) * RATE)
    out = np.zeros(n)
    nc = int(3 * crack_ms / 1000 * RATE)
    crack = bandpass(noise(rng, nc), *crack_band, order=2) * exp_decay(nc, crack_ms / 2500)
    nk = int(0.0012 * RATE)
    crack[:nk] += 1.5 * np.hanning(nk)  # the first click, smooth enough to encode cleanly
    place(out, 1.6 * crack, 0)
    nb = int(body_ms / 1000 * RATE)
    f = body_f * (0.45 + 0.55 * exp_decay(nb, body_ms / 4000))
    body = np.sin(dsp.phase_of(f)) * exp_decay(nb, body_ms / 3000)
    body += 0.6 * lowpass(noise(rng, nb), body_f * 6) * exp_decay(nb, body_ms / 5000)
    place(out, 1.1 * dsp.soft_saturate(body, 1.0 + grit), 0.001)
    nt = int(tail_s * RATE)
    tail = lowpass(noise(rng, nt), 2500) * exp_decay(nt, tail_s / 5) * 0.25
    # The bright slap of the room: what keeps a shot clear above music and wind.
    tail += bandpass(noise(rng, nt), 3000, 9000) * exp_decay(nt, tail_s / 9) * 0.35
    tail += 0.35 * lowpass(noise(rng, nt), 400) * exp_decay(nt, tail_s / 3.5)
    place(out, tail, 0.004)
    if echo:
        slap = lowpass(out[: int(0.25 * RATE)], 1800) * echo
        place(out, slap, 0.19)
        place(out, 0.5 * slap, 0.41)
    return dsp.soft_saturate(out, 1.2 + grit)


def shot_pistol(r): return gunshot(r, (1800, 7000), 6, 170, 70, 0.45, 0.5)
def shot_shotgun(r): return gunshot(r, (700, 5000), 14, 85, 160, 0.9, 2.0, echo=0.25)
def shot_ak(r): return gunshot(r, (1200, 5200), 8, 120, 95, 0.55, 1.6)
def shot_m4(r): return gunshot(r, (2200, 9000), 5, 140, 75, 0.5, 0.8)
def shot_uzi(r): return gunshot(r, (2600, 9500), 4, 210, 45, 0.22, 0.6, length=0.32)
def shot_rifle(r): return gunshot(r, (1500, 10000), 9, 95, 140, 1.4, 1.2, echo=0.4)


def clack(rng, f, bright=1.0, dur=0.09):
    """A small metal part snapping home: inharmonic modes plus a noise tick."""
    n = int(dur * RATE)
    ratios = [1.0, 2.32, 3.71, 5.1, 6.8]
    x = modal(n, [f * q * rng.uniform(0.97, 1.03) for q in ratios], [dur / 3, dur / 5, dur / 7, dur / 9, dur / 12],
              [0.5, 0.35 * bright, 0.25 * bright, 0.15 * bright, 0.1])
    tick = highpass(noise(rng, int(0.006 * RATE)), 2500) * exp_decay(int(0.006 * RATE), 0.0015)
    place(x, 0.8 * tick, 0)
    return x


def slide(rng, dur, lo, hi):
    n = int(dur * RATE)
    return dsp.sweep_filter(noise(rng, n), lo, hi, q=3) * dsp.env_adsr(n, dur * 0.3, dur * 0.3, 0.6, dur * 0.3) * 0.8


def reload_pistol(r):
    out = np.zeros(int(1.1 * RATE))
    place(out, clack(r, 900), 0.0)             # magazine released
    place(out, slide(r, 0.12, 1500, 600), 0.05)
    place(out, clack(r, 1300, 1.3), 0.45)      # new magazine in
    place(out, slide(r, 0.1, 900, 3000), 0.72)  # slide back
    place(out, clack(r, 1700, 1.5), 0.83)      # slide forward
    return out


def reload_shotgun(r):
    out = np.zeros(int(1.4 * RATE))
    for i, at in enumerate((0.0, 0.3, 0.6)):   # three shells pushed in
        place(out, clack(r, 600 + 40 * i, 0.7, 0.07), at)
        place(out, 0.6 * slide(r, 0.06, 2000, 900), at + 0.01)
    place(out, 1.2 * slide(r, 0.14, 500, 1800), 0.95)  # pump back
    place(out, 1.4 * clack(r, 420, 1.2, 0.12), 1.08)
    place(out, 1.2 * slide(r, 0.1, 1800, 500), 1.14)   # and forward
    place(out, 1.4 * clack(r, 520, 1.3, 0.12), 1.24)
    return out


def reload_rifle(r):
    out = np.zeros(int(1.5 * RATE))
    place(out, clack(r, 700, 0.9), 0.0)
    place(out, slide(r, 0.2, 1200, 500), 0.04)
    place(out, 1.3 * clack(r, 1000, 1.2, 0.12), 0.62)
    place(out, 0.7 * clack(r, 1400, 1.0, 0.05), 0.66)
    place(out, slide(r, 0.12, 700, 2600), 1.02)
    place(out, 1.5 * clack(r, 1250, 1.6, 0.12), 1.16)
    return out


def swing(r):
    dur = r.uniform(0.22, 0.34)
    n = int(dur * RATE)
    f0, f1 = r.uniform(350, 600), r.uniform(1400, 2600)
    env = np.sin(np.linspace(0, math.pi, n)) ** 2
    return dsp.sweep_filter(noise(r, n), f0, f1, q=2.5) * env * 1.5


def punch_hit(r):
    n = int(0.25 * RATE)
    f = r.uniform(70, 95) * (0.6 + 0.4 * exp_decay(n, 0.03))
    thud = np.sin(dsp.phase_of(f)) * exp_decay(n, 0.045)
    slap = bandpass(noise(r, n), 500, r.uniform(2500, 4000)) * exp_decay(n, 0.012)
    return dsp.soft_saturate(thud + 0.9 * slap, 2.0)


def miss_hit(r):
    """A bullet striking stone or metal near the target: a ping that falls away."""
    n = int(0.5 * RATE)
    f = r.uniform(2400, 3600)
    ping = np.sin(dsp.phase_of(f * (0.55 + 0.45 * exp_decay(n, 0.2)))) * exp_decay(n, 0.09)
    grit = bandpass(noise(r, n), 1500, 7000) * exp_decay(n, 0.01)
    return 0.5 * ping + grit


def bomb_beep(r):
    n = int(0.16 * RATE)
    t = np.arange(n) / RATE
    x = np.sign(np.sin(2 * math.pi * 1950 * t)) * 0.4 + 0.5 * np.sin(2 * math.pi * 3900 * t)
    return lowpass(x, 6000) * dsp.env_adsr(n, 0.003, 0.02, 0.8, 0.03)


def explosion(r):
    n = int(2.8 * RATE)
    out = np.zeros(n)
    f = 55 * (0.5 + 0.5 * exp_decay(n, 0.25))
    boom = np.sin(dsp.phase_of(f)) * exp_decay(n, 0.35)
    rumble = lowpass(noise(r, n), 180, order=4) * exp_decay(n, 0.7) * 2.5
    blast = bandpass(noise(r, n), 200, 5000) * exp_decay(n, 0.08)
    out += dsp.soft_saturate(1.2 * boom + rumble, 2.5) + 0.8 * blast
    for _ in range(30):  # debris falling back
        at = r.uniform(0.15, 1.8)
        place(out, 0.12 * clack(r, r.uniform(300, 2500), 0.6, 0.04) * math.exp(-at), at)
    return dsp.reverb(out, 1.5, 0.3, "blast", 2500)[:n]


# --- voices ---------------------------------------------------------------------

VOWELS = {  # formant centre frequencies and bandwidth (Hz) of an adult male tract
    "a": (730, 1090, 2440), "o": (570, 840, 2410), "u": (300, 870, 2240),
    "e": (530, 1840, 2480), "er": (490, 1350, 1690),
}


def voice(rng, dur, f0, contour, vowel, tract=1.0, rough=0.3, breath=0.1, growl=0.0, gurgle=0.0):
    """A glottal buzz with jitter and shimmer through three formant filters.

    contour: pitch multipliers at evenly spaced points over the clip.
    growl: sub-harmonic roughness (f0/2 amplitude wobble), gurgle: wet bubbling.
    """
    n = int(dur * RATE)
    pts = np.interp(np.linspace(0, 1, n), np.linspace(0, 1, len(contour)), contour)
    jitter = 1 + rough * 0.08 * lowpass(rng.standard_normal(n), 30)
    f = f0 * pts * jitter
    ph = dsp.phase_of(f)
    # A pulse-like source rich in harmonics (like the folds snapping shut).
    src = (np.mod(ph / (2 * math.pi), 1.0) - 0.5) * 2.0
    src = src - 0.6 * np.sin(ph)
    if growl:
        src *= 1 + growl * np.sin(ph / 2)
        src = dsp.soft_saturate(src, 1 + 2 * growl)
    shimmer = 1 + rough * 0.5 * lowpass(rng.standard_normal(n), 20)
    src = src * shimmer + breath * 3 * bandpass(rng.standard_normal(n), 800, 5000)
    out = np.zeros(n)
    forms = VOWELS[vowel]
    for i, (fc, gain) in enumerate(zip(forms, (1.0, 0.6, 0.25))):
        fc *= tract
        out += gain * bandpass(src, fc * 0.8, fc * 1.25, order=1)
    if gurgle:
        bub = lowpass(rng.standard_normal(n), 25) > 0.6
        out *= 1 - gurgle * 0.6 * lowpass(bub.astype(float), 40)
        out += gurgle * 0.3 * bandpass(rng.standard_normal(n), 150, 600) * lowpass(bub.astype(float), 60)
    env = dsp.env_adsr(n, min(0.05, dur * 0.15), dur * 0.2, 0.85, dur * 0.35)
    return out * env


ZOMBIE_KINDS = {  # base pitch, tract length scale, growl, gurgle, breath
    "male": (95, 1.0, 0.5, 0.1, 0.15),
    "female": (185, 1.17, 0.35, 0.05, 0.2),
    "boomer": (68, 0.82, 0.6, 0.7, 0.1),
    "tank": (48, 0.72, 0.9, 0.2, 0.25),
}


def zombie(kind, act):
    def recipe(r):
        f0, tract, growl, gurgle, breath = ZOMBIE_KINDS[kind]
        f0 *= r.uniform(0.85, 1.18)
        tract *= r.uniform(0.92, 1.08)
        vowel = r.choice(["a", "o", "u", "er"] if act != "attack" else ["a", "e", "a"])
        if act == "howl":
            dur = r.uniform(1.1, 2.0)
            contour = [0.8, 1.05 + r.uniform(0, 0.2), 1.0, 0.9 + r.uniform(-0.1, 0.1), 0.7]
        elif act == "attack":
            dur = r.uniform(0.45, 0.8)
            contour = [1.1, 1.5 + r.uniform(0, 0.3), 1.35, 1.0]
            growl = min(1.0, growl + 0.3)
        elif act == "hit":
            dur = r.uniform(0.18, 0.32)
            contour = [1.25, 1.0, 0.8]
            gurgle *= 0.3  # a grunt is too short to bubble
        else:  # death
            dur = r.uniform(1.0, 1.6)
            contour = [1.3, 1.1, 0.8, 0.55, 0.4]
            gurgle = min(1.0, gurgle + 0.4)
        x = voice(r, dur, f0, contour, vowel, tract, 0.6, breath, growl, gurgle)
        if kind == "tank":
            x = x + 0.6 * lowpass(dsp.soft_saturate(x * 3, 3), 600)
        return dsp.reverb(x, 0.4, 0.12, "flesh", 3000)
    return recipe


def zombie_eating(r):
    out = np.zeros(int(3.0 * RATE))
    for _ in range(14):
        at = r.uniform(0, 2.8)
        n = int(r.uniform(0.05, 0.14) * RATE)
        squelch = dsp.sweep_filter(r.standard_normal(n), r.uniform(300, 600), r.uniform(900, 2000), q=5)
        place(out, squelch * np.hanning(n) * 2, at)
    for at in (0.3, 1.5, 2.4):
        place(out, 0.5 * voice(r, 0.4, 80 * r.uniform(0.9, 1.1), [1, 0.9], "u", 1.0, 0.6, 0.1, 0.5, 0.6), at)
    return out


PLAYER_KINDS = {"man": (120, 1.0), "girl": (235, 1.2), "boy1": (205, 1.13), "boy2": (180, 1.09)}


def player_voice(kind, act):
    def recipe(r):
        f0, tract = PLAYER_KINDS[kind]
        f0 *= r.uniform(0.93, 1.08)
        if act == "hit":
            return voice(r, r.uniform(0.2, 0.32), f0, [1.25, 1.1, 0.9], r.choice(["u", "er", "a"]), tract, 0.2, 0.12)
        return dsp.reverb(voice(r, r.uniform(0.9, 1.3), f0, [1.4, 1.3, 1.0, 0.7, 0.5], "a", tract, 0.35, 0.2),
                          0.5, 0.15, "death")
    return recipe


def heartbeat(r):
    out = np.zeros(int(1.0 * RATE))
    for at, amp in ((0.0, 1.0), (0.28, 0.7)):
        n = int(0.16 * RATE)
        f = 55 * (0.7 + 0.3 * exp_decay(n, 0.03))
        place(out, amp * np.sin(dsp.phase_of(f)) * exp_decay(n, 0.04) * np.minimum(1, np.arange(n) / 200), at)
    return dsp.soft_saturate(out, 1.5)


# --- world and interface --------------------------------------------------------

def item_drop(r):
    out = np.zeros(int(0.5 * RATE))
    place(out, 0.6 * punch_hit(r)[: int(0.15 * RATE)], 0)
    for at in (0.09, 0.17, 0.22):
        place(out, 0.3 * clack(r, r.uniform(500, 900), 0.5, 0.05), at)
    return lowpass(out, 5000)


def item_drop_weapon(r):
    out = np.zeros(int(0.8 * RATE))
    place(out, clack(r, 380, 1.4, 0.4), 0)
    place(out, 0.5 * clack(r, 520, 1.2, 0.25), 0.14)
    place(out, 0.3 * clack(r, 450, 1.0, 0.15), 0.25)
    return out


def chime(notes, step, dur, bright=1.0):
    def recipe(r):
        out = np.zeros(int((step * len(notes) + dur) * RATE))
        for i, midi in enumerate(notes):
            f = 440 * 2 ** ((midi - 69) / 12)
            n = int(dur * RATE)
            tone = modal(n, [f, 2 * f, 3.01 * f, 4.2 * f], [dur / 3, dur / 5, dur / 8, dur / 12],
                         [0.6, 0.3 * bright, 0.15 * bright, 0.08])
            place(out, tone, i * step)
        return dsp.reverb(out, 0.6, 0.2, "chime", 6000)
    return recipe


def item_destroy(r):
    n = int(0.7 * RATE)
    crunch = bandpass(noise(r, n), 300, 6000) * exp_decay(n, 0.06)
    crunch *= (lowpass(noise(r, n), 60) > -0.2).astype(float) * 0.5 + 0.5
    down = np.sin(dsp.phase_of(np.linspace(600, 120, n))) * exp_decay(n, 0.15) * 0.5
    return crunch + down


def car_alarm(r):
    """A whooping siren and horn pulses, the long alarm of a car."""
    n = int(6.0 * RATE)
    t = np.arange(n) / RATE
    f = 900 + 500 * np.sin(2 * math.pi * 1.6 * t)
    tone = np.sign(np.sin(dsp.phase_of(f))) * 0.35 + 0.4 * np.sin(dsp.phase_of(2 * f))
    gate = (np.mod(t, 0.5) < 0.38).astype(float)
    gate = dsp.lowpass(gate, 80)
    return bandpass(tone * gate, 300, 5000)


def car_chirp(r):
    out = np.zeros(int(0.7 * RATE))
    for at in (0.0, 0.22):
        n = int(0.12 * RATE)
        tone = np.sign(np.sin(dsp.phase_of(np.linspace(1800, 2600, n)))) * dsp.env_adsr(n, 0.005, 0.02, 0.8, 0.03)
        place(out, bandpass(tone, 400, 6000), at)
    return out


def bell(r):
    """A large church bell struck three times (hum, prime, tierce, quint, nominal)."""
    base = 196.0
    ratios = [0.5, 1.0, 1.183, 1.506, 2.0, 2.514, 2.662, 3.011, 4.166]
    decays = [5.0, 3.5, 2.8, 2.0, 1.8, 1.2, 1.0, 0.8, 0.5]
    amps = [0.45, 0.5, 0.45, 0.25, 0.4, 0.2, 0.15, 0.12, 0.08]
    out = np.zeros(int(8.0 * RATE))
    for i, at in enumerate((0.0, 1.8, 3.6)):
        n = len(out) - int(at * RATE)
        strike = modal(n, [base * q for q in ratios], decays, amps)
        tick = bandpass(noise(r, int(0.01 * RATE)), 1000, 6000) * 0.3
        place(out, strike, at)
        place(out, tick, at)
    return dsp.reverb(out, 2.5, 0.3, "church", 3000)[: len(out)]


def logo_change(r):
    t = t_axis(2.2)
    n = len(t)
    out = np.zeros(n)
    for midi in (62, 66, 69, 74):
        f = 440 * 2 ** ((midi - 69) / 12)
        out += np.sin(2 * math.pi * f * t) * 0.2 + 0.05 * np.sin(2 * math.pi * 2 * f * t)
    out *= dsp.env_adsr(n, 0.4, 0.3, 0.7, 1.2)
    sparkle = chime([86, 90, 93, 98], 0.08, 0.8, 0.6)(r)
    place(out, 0.5 * sparkle[: n - int(0.3 * RATE)], 0.3)
    return dsp.reverb(out, 1.2, 0.3, "logo", 7000)[:n]


def plane_engine(r):
    """Propeller drone loop: blade rate buzz plus exhaust rumble, whole cycles."""
    n = int(4.0 * RATE)
    t = np.arange(n) / RATE
    f = 36.0  # 144 cycles in 4 s: loops without a seam
    buzz = sum(np.sin(2 * math.pi * f * k * t) / k for k in range(1, 12))
    rumble = lowpass(noise(r, n), 300)
    rumble = np.concatenate([rumble[: n // 2], rumble[n // 2:]])
    x = 0.5 * buzz * (1 + 0.3 * np.sin(2 * math.pi * f / 2 * t)) + 0.8 * rumble
    cross = int(0.1 * RATE)  # cross-fade the noise ends so the loop is seamless
    x[:cross] = x[:cross] * np.linspace(0, 1, cross) + x[-cross:] * np.linspace(1, 0, cross)
    return lowpass(x, 2000)


def plane_fly(r):
    """The plane passing overhead: swelling, with the pitch falling as it passes."""
    n = int(7.0 * RATE)
    t = np.arange(n) / RATE
    pos = (t - 3.0) / 1.2
    dopp = 1 + 0.12 * (-pos / np.sqrt(1 + pos ** 2))
    f = 40 * dopp
    buzz = sum(np.sin(dsp.phase_of(f * k)) / k for k in range(1, 14))
    roar = lowpass(noise(r, n), 900)
    amp = 1 / (1 + pos ** 2)
    return lowpass(0.5 * buzz + roar, 3000) * amp


def wind(r, n, bright=500, gust=0.15):
    x = lowpass(noise(r, n), bright, order=2)
    mod = 0.6 + 0.4 * np.sin(2 * math.pi * gust * np.arange(n) / RATE + r.uniform(0, 6))
    return dsp.sweep_filter(x, bright * 0.6, bright * 1.3, q=1.2) * mod + 0.3 * x


def loopable(x, cross=1.0):
    """Fold the end over the start so a loop has no seam."""
    c = int(cross * RATE)
    head = x[:c] * np.linspace(0, 1, c) + x[-c:] * np.linspace(1, 0, c)
    return np.concatenate([head, x[c:-c]])


AMBIENCE = {  # per map: (wind brightness, crickets, drips, distant howls, hum, rain, fire)
    0: (450, 0, 0, 2, 0, 0, 0), 1: (700, 0, 0, 1, 1, 0, 0), 2: (350, 1, 0, 1, 0, 0, 0),
    3: (500, 0, 1, 2, 0, 0, 0), 4: (600, 0, 0, 1, 0, 1, 0), 5: (400, 0, 0, 2, 0, 0, 1),
    6: (550, 1, 0, 3, 1, 0, 0),
}


def ambience(spec, seconds=24.0):
    def recipe(r):
        bright, crickets, drips, howls, hum, rain, fire = spec
        n = int((seconds + 1.0) * RATE)
        t = np.arange(n) / RATE
        out = wind(r, n, bright)
        if crickets:
            chirp = np.sin(2 * math.pi * 4300 * t) * (np.sin(2 * math.pi * 28 * t) > 0.3)
            out += 0.08 * chirp * (np.mod(t, 1.1) < 0.45)
        if drips:
            for _ in range(int(seconds * 1.5)):
                place(out, 0.15 * modal(int(0.1 * RATE), [r.uniform(900, 1800)], [0.02], [1]), r.uniform(0, seconds))
        if hum:
            out += 0.12 * lowpass(np.sin(2 * math.pi * 50 * t) + 0.5 * np.sin(2 * math.pi * 100 * t), 200)
        if rain:
            out += 0.35 * bandpass(noise(r, n), 800, 3500) * (0.8 + 0.2 * np.sin(2 * math.pi * 0.1 * t))
        if fire:
            crack = (r.random(n) > 0.9993).astype(float)
            out += 0.6 * bandpass(crack, 600, 4000) + 0.2 * lowpass(noise(r, n), 250)
        for _ in range(howls):
            at = r.uniform(1, seconds - 3)
            h = zombie(r.choice(["male", "female"]), "howl")(r)
            h = lowpass(h, 900) * 0.25  # far off
            place(out, dsp.reverb(h, 1.5, 0.6, "street", 1500)[: int(3.5 * RATE)], at)
        return loopable(out)
    return recipe


def mythic_howl(r):
    """The title's atmosphere: a low wind and one long, distant howl."""
    n = int(16.0 * RATE)
    out = wind(r, n, 380, 0.08)
    for at, kind in ((3.0, "male"), (9.5, "female")):
        h = voice(r, 2.6, ZOMBIE_KINDS[kind][0] * 1.3, [0.8, 1.2, 1.3, 1.1, 0.7], "o", 1.0, 0.4, 0.1, 0.3)
        place(out, 0.35 * dsp.reverb(lowpass(h, 1200), 2.0, 0.7, "valley", 1200)[: int(5 * RATE)], at)
    return loopable(out)


# --- interface and small sounds ready for the screens that want them ------------

def button(r):
    n = int(0.12 * RATE)
    tick = modal(n, [1250, 2900, 4100], [0.03, 0.02, 0.012], [0.6, 0.3, 0.15])
    return tick + 0.3 * lowpass(noise(r, n), 3000) * exp_decay(n, 0.004)


def popup(r):
    n = int(0.25 * RATE)
    whoosh = dsp.sweep_filter(noise(r, n), 500, 3000, q=3) * np.sin(np.linspace(0, math.pi, n)) * 0.6
    out = np.zeros(int(0.8 * RATE))
    place(out, whoosh, 0)
    place(out, chime([79, 84], 0.07, 0.45)(r), 0.12)
    return out


def coin(r):
    out = np.zeros(int(0.5 * RATE))
    for at, f in ((0.0, 2637.0), (0.07, 3520.0)):
        place(out, modal(int(0.4 * RATE), [f, f * 2.76, f * 5.4], [0.12, 0.06, 0.03], [0.6, 0.25, 0.1]), at)
    return out


def cash(r):
    n = int(0.35 * RATE)
    rustle = bandpass(noise(r, n), 2000, 8000) * (lowpass(noise(r, n), 40) > 0).astype(float) * exp_decay(n, 0.1)
    out = np.zeros(int(0.9 * RATE))
    place(out, 0.7 * rustle, 0)
    place(out, chime([88, 93], 0.05, 0.5, 1.4)(r), 0.25)
    return out


def footstep(r):
    n = int(0.22 * RATE)
    f = r.uniform(60, 85) * (0.7 + 0.3 * exp_decay(n, 0.02))
    thud = np.sin(dsp.phase_of(f)) * exp_decay(n, 0.03)
    grit = bandpass(noise(r, n), 600, r.uniform(3000, 5000)) * exp_decay(n, r.uniform(0.02, 0.04))
    return thud + 0.7 * grit


def empty_click(r):
    out = np.zeros(int(0.2 * RATE))
    place(out, clack(r, 2100, 0.6, 0.12), 0)
    place(out, 0.6 * clack(r, 1600, 0.5, 0.1), 0.045)
    return out


def weapon_change(r):
    out = np.zeros(int(0.7 * RATE))
    place(out, 0.8 * slide(r, 0.2, 400, 1500), 0)
    place(out, clack(r, 800, 1.0, 0.1), 0.22)
    place(out, 0.8 * clack(r, 1100, 1.2, 0.08), 0.42)
    return out


# --- the catalogue --------------------------------------------------------------

def _catalogue():
    e = {}
    for key, fn in (("pistol", shot_pistol), ("shotgun", shot_shotgun), ("AK", shot_ak), ("M4", shot_m4),
                    ("uzi", shot_uzi), ("rifle", shot_rifle)):
        e["Sound/weapon/shot_" + key] = ("weapon", fn)
    e["Sound/weapon/reload_pistol"] = ("foley", reload_pistol)
    e["Sound/weapon/reload_shotgun"] = ("foley", reload_shotgun)
    e["Sound/weapon/reload_Rifle"] = ("foley", reload_rifle)
    for i in range(1, 5):
        e[f"Sound/weapon/punch_swing_{i}"] = ("foley", swing)
        e[f"Sound/weapon/punch_hit_{i}"] = ("impact", punch_hit)
    for i in range(1, 4):
        e[f"Sound/miss_hit{i}"] = ("impact", miss_hit)
    e["Sound/weapon/bomb_beep"] = ("ui", bomb_beep)
    e["Sound/weapon/bomb_explode"] = ("explosion", explosion)

    for i in range(7):
        e[f"Sound/zombie/howl/zombie_howl_{i:02d}"] = ("zombie", zombie("male", "howl"))
        e[f"Sound/zombie/howl/female/zombie_howl_f{i}"] = ("zombie", zombie("female", "howl"))
        e[f"Sound/zombie/howl/boomer/boomer_howl_{i:02d}"] = ("zombie", zombie("boomer", "howl"))
        e[f"Sound/zombie/howl/tank/tank_howl_{i:02d}"] = ("zombie", zombie("tank", "howl"))
    for i in range(9):
        e[f"Sound/zombie/attack/zombie_attack_{i:02d}"] = ("zombie", zombie("male", "attack"))
        e[f"Sound/zombie/attack/female/zombie_attack_f{i}"] = ("zombie", zombie("female", "attack"))
        e[f"Sound/zombie/death/zombie_death{i:02d}"] = ("zombie", zombie(("male", "female")[i % 2], "death"))
    for i in range(4):
        e[f"Sound/zombie/attack/boomer/boomer_attack_{i:02d}"] = ("zombie", zombie("boomer", "attack"))
        e[f"Sound/zombie/hit/boomer/boomer_hit{i:02d}"] = ("zombie", zombie("boomer", "hit"))
        e[f"Sound/zombie/hit/tank/tank_hit{i:02d}"] = ("zombie", zombie("tank", "hit"))
    for i in range(5):
        e[f"Sound/zombie/attack/tank/tank_attack_{i:02d}"] = ("zombie", zombie("tank", "attack"))
    for i in range(3):
        e[f"Sound/zombie/death/boomer/boomer_death{i:02d}"] = ("zombie", zombie("boomer", "death"))
        e[f"Sound/zombie/death/tank/tank_death{i:02d}"] = ("zombie", zombie("tank", "death"))
    for i in range(8):
        e[f"Sound/zombie/hit/zombie_hit{i:02d}"] = ("zombie", zombie(("male", "female")[i % 2], "hit"))
    e["Sound/zombie/zombie_eating"] = ("zombie", zombie_eating)

    for kind in PLAYER_KINDS:
        for i in range(4):
            e[f"Sound/player/{kind}/{kind}_hit_{i:02d}"] = ("voice", player_voice(kind, "hit"))
            e[f"Sound/player/{kind}/{kind}_death_{i:02d}"] = ("voice", player_voice(kind, "death"))
    e["Sound/player/heartbeat"] = ("impact", heartbeat)

    e["Sound/ingame/itemdrop"] = ("world", item_drop)
    e["Sound/ingame/itemdrop_weapon"] = ("world", item_drop_weapon)
    e["Sound/ingame/itempickup"] = ("ui", chime([76, 83, 88], 0.06, 0.5))
    e["Sound/ingame/itemdestory"] = ("world", item_destroy)
    e["Sound/ingame/car_alarm"] = ("world", car_alarm)
    e["Sound/ingame/car_alarm_chirp"] = ("world", car_chirp)
    e["Sound/ingame/churchbell_begin"] = ("bell", bell)
    e["Sound/company/logochange"] = ("ui", logo_change)
    e["Sound/plane_engine"] = ("world", plane_engine)
    e["Sound/plane_fly_new"] = ("world", plane_fly)

    e["Sound/ui/button"] = ("ui", button)
    e["Sound/ui/popup"] = ("ui", popup)
    e["Sound/ui/levelup"] = ("ui", chime([72, 76, 79, 84, 88], 0.09, 0.9))
    e["Sound/ui/star"] = ("ui", chime([96, 103], 0.05, 0.6, 1.3))
    e["Sound/ui/reward"] = ("ui", chime([72, 79, 76, 84, 88, 91, 96], 0.07, 1.2, 1.2))
    e["Sound/ingame/coin"] = ("ui", coin)
    e["Sound/ingame/cash"] = ("ui", cash)
    for i in range(4):
        e[f"Sound/player/footstep_{i:02d}"] = ("foley", footstep)
    e["Sound/weapon/empty_click"] = ("foley", empty_click)
    e["Sound/weapon/change"] = ("foley", weapon_change)

    for i, spec in AMBIENCE.items():
        e[f"Ambiance/Ambiance_0{i}"] = ("ambience", ambience(spec))
    e["Ambiance/Ambiance_airport"] = ("ambience", ambience((800, 0, 0, 1, 1, 0, 0)))
    e["Ambiance/MythicHowl"] = ("ambience", mythic_howl)
    return e


EFFECTS = _catalogue()
