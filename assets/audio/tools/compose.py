"""The game's music as scores: a small MIDI writer, harmony and arrangement helpers,
and one function per piece. render.py plays the scores through FluidSynth with the
General MIDI sound font and masters them.

A piece is built from sections; each section has a chord progression (one chord per
bar, as scale degrees), an intensity and the layers that play: pad, bass, arpeggio,
melody, counter-melody and drums. The melody comes from two short motifs per piece
that are restated, varied and fitted to the chords, so a piece has themes rather
than a loop of notes.
"""
import struct

import numpy as np

TPB = 480  # MIDI ticks per beat

SCALES = {
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
    "major": [0, 2, 4, 5, 7, 9, 11],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
}

# General MIDI programs (0-based) and drum keys used below.
P = dict(piano=0, celesta=8, glock=9, tubular=14, organ=19, nylon=24, overdrive=29, distortion=30,
         bass_finger=33, bass_pick=34, synth_bass=38, synth_bass2=39, violin=40, cello=42, contrabass=43,
         tremolo=44, pizz=45, harp=46, timpani=47, strings=48, slow_strings=49, choir=52, voice_oohs=53,
         trumpet=56, trombone=57, tuba=58, horn=60, brass=61, synth_brass=62, oboe=68, flute=73,
         lead_square=80, pad_warm=89, pad_choir=91, pad_sweep=95, fx_atmos=99, taiko=116)
KICK, SNARE, CLAP, HH, OHH, CRASH, RIDE, FTOM, LTOM, MTOM, HTOM, TAMB = 36, 38, 39, 42, 46, 49, 51, 41, 45, 47, 50, 54


class Track:
    def __init__(self, name, channel, program, volume, pan, reverb, chorus):
        self.name, self.channel = name, channel
        self.events = []  # (tick, order, bytes)
        if channel != 9:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        for cc, v in ((7, volume), (10, pan), (91, reverb), (93, chorus)):
            self.events.append((0, 0, bytes([0xB0 | channel, cc, v])))

    def note(self, beat, dur, pitch, vel):
        if not 0 <= pitch < 128:
            return
        on = int(round(beat * TPB))
        off = max(on + 1, int(round((beat + dur) * TPB)) - 2)
        vel = max(1, min(127, int(vel)))
        self.events.append((on, 2, bytes([0x90 | self.channel, pitch, vel])))
        self.events.append((off, 1, bytes([0x80 | self.channel, pitch, 0])))

    def cc(self, beat, number, value):
        self.events.append((int(beat * TPB), 0, bytes([0xB0 | self.channel, number, max(0, min(127, int(value)))])))


class Song:
    def __init__(self, bpm, beats_per_bar=4):
        self.bpm, self.bpb = bpm, beats_per_bar
        self.tracks = []

    def track(self, name, program, volume=100, pan=64, reverb=50, chorus=0, drums=False):
        channel = 9 if drums else [c for c in range(16) if c != 9][len([t for t in self.tracks if t.channel != 9])]
        t = Track(name, channel, program, volume, pan, reverb, chorus)
        self.tracks.append(t)
        return t

    def bar_seconds(self):
        return self.bpb * 60.0 / self.bpm

    def to_midi(self):
        def vlq(n):
            out = [n & 0x7F]
            n >>= 7
            while n:
                out.append(0x80 | (n & 0x7F))
                n >>= 7
            return bytes(reversed(out))

        chunks = []
        tempo = int(60_000_000 / self.bpm)
        head = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                (0, 0, bytes([0xFF, 0x58, 0x04, self.bpb, 2, 24, 8]))]
        for events in [head] + [t.events for t in self.tracks]:
            data, now = b"", 0
            for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
                data += vlq(tick - now) + msg
                now = tick
            data += b"\x00\xff\x2f\x00"
            chunks.append(b"MTrk" + struct.pack(">I", len(data)) + data)
        return b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TPB) + b"".join(chunks)


class Harmony:
    def __init__(self, root, scale):
        self.root, self.scale = root, SCALES[scale]

    def degree_pitch(self, degree, octave=0):
        """Pitch of a scale degree (0-based, may exceed 6 or be negative)."""
        o, d = divmod(degree, 7)
        return self.root + 12 * (o + octave) + self.scale[d]

    def chord(self, degree, seventh=False):
        tones = [degree, degree + 2, degree + 4] + ([degree + 6] if seventh else [])
        return [self.degree_pitch(t) for t in tones]

    def scale_pitches(self, lo, hi):
        return [p for p in range(lo, hi + 1) if (p - self.root) % 12 in self.scale]


def near(pitch, candidates):
    return min(candidates, key=lambda c: (abs(c - pitch), c))


def voicing(chord, centre):
    """Close voicing of a chord's pitch classes around a centre pitch."""
    out = []
    for p in chord:
        c = p + 12 * round((centre - p) / 12)
        out.append(c)
    return sorted(out)


# --- layers ---------------------------------------------------------------------

def pad(track, h, prog, start, bpb, centre, vel, rhythm=None):
    for i, deg in enumerate(prog):
        chord = voicing(h.chord(deg, seventh=(i % 4 == 3)), centre)
        if rhythm is None:
            for p in chord:
                track.note(start + i * bpb, bpb, p, vel)
        else:
            for on, dur in rhythm:
                for p in chord:
                    track.note(start + i * bpb + on, dur, p, vel + (8 if on == 0 else 0))


def bass(track, h, prog, start, bpb, style, vel, octave=-2):
    for i, deg in enumerate(prog):
        root = h.degree_pitch(deg % 7, octave)
        fifth = h.degree_pitch(deg % 7 + 4, octave)
        b = start + i * bpb
        nxt = h.degree_pitch(prog[(i + 1) % len(prog)] % 7, octave)
        if style == "whole":
            track.note(b, bpb, root, vel)
        elif style == "half":
            track.note(b, bpb / 2, root, vel)
            track.note(b + bpb / 2, bpb / 2, fifth if i % 2 else root, vel - 10)
        elif style == "eighths":
            for k in range(bpb * 2):
                track.note(b + k / 2, 0.45, root + (12 if k % 4 == 3 else 0), vel - (0 if k % 2 == 0 else 15))
        elif style == "drive":  # rock eighths with a walk into the next chord
            for k in range(bpb * 2):
                p = root if k < bpb * 2 - 1 else (root + nxt) // 2 if abs(nxt - root) > 2 else fifth
                track.note(b + k / 2, 0.4, p, vel - (0 if k % 2 == 0 else 12))
        elif style == "pulse":  # sixteenths, the tension pieces
            for k in range(bpb * 4):
                track.note(b + k / 4, 0.2, root + (12 if k % 8 == 6 else 0), vel - (0 if k % 4 == 0 else 18))
        elif style == "gallop":
            for beat in range(bpb):
                for off, d in ((0, 0.5), (0.5, 0.25), (0.75, 0.25)):
                    track.note(b + beat + off, d * 0.9, root, vel - (0 if off == 0 else 14))


def arpeggio(track, h, prog, start, bpb, centre, vel, step=0.5, shape=(0, 1, 2, 1, 3, 2, 1, 2)):
    for i, deg in enumerate(prog):
        chord = voicing(h.chord(deg), centre)
        tones = chord + [chord[0] + 12]
        for k in range(int(bpb / step)):
            p = tones[shape[k % len(shape)] % len(tones)]
            track.note(start + i * bpb + k * step, step * 0.95, p, vel - (0 if k % 4 == 0 else 12))


def ostinato(track, h, prog, start, bpb, centre, vel, pattern):
    """A repeated figure of chord-tone indices on sixteenths (None = rest)."""
    for i, deg in enumerate(prog):
        chord = voicing(h.chord(deg), centre)
        tones = [chord[0] - 12] + chord + [chord[0] + 12]
        for k, idx in enumerate(pattern):
            if idx is not None and k / 4 < bpb:
                track.note(start + i * bpb + k / 4, 0.22, tones[idx], vel - (0 if k % 4 == 0 else 16))


class Melody:
    """Two motifs per piece, fitted to the chords bar by bar."""

    def __init__(self, seed, bpb, density):
        rng = np.random.default_rng(seed)
        self.bpb = bpb
        self.motifs = [self._motif(rng, density), self._motif(rng, density * 0.8)]
        self.rng = rng

    def _motif(self, rng, density):
        # Two bars: a rhythm of onsets and a contour of scale steps.
        cells = [[(0, 1), (1, 1)], [(0, 1.5), (1.5, 0.5)], [(0, 0.5), (0.5, 0.5), (1, 1)],
                 [(0, 2)], [(0, 0.5), (0.5, 1.5)], [(0, 0.75), (0.75, 0.25), (1, 1)]]
        rhythm, beat = [], 0.0
        while beat < 2 * self.bpb - 0.01:
            cell = cells[rng.integers(len(cells))] if rng.random() < density else [(0, 2)]
            for on, d in cell:
                if beat + on < 2 * self.bpb:
                    rhythm.append((beat + on, min(d, 2 * self.bpb - beat - on)))
            beat += 2
        steps = [int(s) for s in rng.choice([-2, -1, -1, 1, 1, 2, 3, -3, 0], size=len(rhythm))]
        return rhythm, steps

    def play(self, track, h, prog, start, vel, register, form="AABA", vary=0):
        pitches = h.scale_pitches(register - 12, register + 14)
        cur = near(register, pitches)
        for pair in range(0, len(prog), 2):
            which = form[(pair // 2) % len(form)]
            rhythm, steps = self.motifs[0 if which == "A" else 1]
            if vary and pair // 2 % 2 == 1:
                steps = [s if k % 3 else -s for k, s in enumerate(steps)]
            for k, ((on, dur), step) in enumerate(zip(rhythm, steps)):
                bar = pair + int(on // self.bpb)
                if bar >= len(prog):
                    break
                chord_pcs = {p % 12 for p in h.chord(prog[bar], seventh=True)}
                idx = pitches.index(cur) if cur in pitches else 0
                idx = max(0, min(len(pitches) - 1, idx + step))
                p = pitches[idx]
                strong = (on % 1 == 0) and (on % self.bpb) % 2 == 0
                if strong and p % 12 not in chord_pcs:
                    p = near(p, [q for q in pitches if q % 12 in chord_pcs])
                # Keep the line in its register.
                if abs(p - register) > 10:
                    p = near(register, [q for q in pitches if q % 12 == p % 12] or [p])
                cur = p
                last = (k == len(rhythm) - 1) and (pair + 2 >= len(prog))
                accent = 10 if strong else 0
                track.note(start + pair * self.bpb + on, dur * (0.98 if dur >= 1 else 0.85), p, vel + accent)
                if last:
                    break


def counter(track, h, prog, start, bpb, centre, vel):
    """Long notes moving by step between chord thirds and sevenths."""
    prev = centre
    for i, deg in enumerate(prog):
        options = voicing(h.chord(deg, seventh=True), centre)
        p = near(prev, options[1:] or options)
        track.note(start + i * bpb, bpb * 0.5, p, vel)
        q = near(p, [x for x in options if x != p])
        track.note(start + i * bpb + bpb * 0.5, bpb * 0.5, q, vel - 8)
        prev = q


DRUMS = {  # sixteenth-step patterns of a 4/4 bar: instrument -> string ("x" hit, "o" soft)
    "rock": {KICK: "x.....x.x.......", SNARE: "....x.......x...", HH: "x.x.x.x.x.x.x.x."},
    "rock2": {KICK: "x.....x...x.x...", SNARE: "....x.......x..o", HH: "xoxoxoxoxoxoxoxo"},
    "halftime": {KICK: "x.........x.....", SNARE: "........x.......", HH: "x...x...x...x..."},
    "tribal": {FTOM: "x..x..x...x..x..", LTOM: "......x.......x.", KICK: "x.......x.......", TAMB: "..x...x...x...x."},
    "sparse": {KICK: "x.......o.......", RIDE: "x...x...x...x..."},
    "heart": {KICK: "x..o............", HH: "........x......."},
    "march": {SNARE: "x.ox.ox.x.oxx.o.", KICK: "x.......x.......", CRASH: "................"},
    "chase": {KICK: "x.x...x.x.x...x.", SNARE: "....x.......x.x.", HH: "xxxxxxxxxxxxxxxx", MTOM: "..............x."},
}


def drums(track, style, start, bars, bpb, vel, fill_last=True):
    pat = DRUMS[style]
    for b in range(bars):
        for inst, steps in pat.items():
            for k, c in enumerate(steps):
                if c != "." and k / 4 < bpb:
                    track.note(start + b * bpb + k / 4, 0.2, inst, vel if c == "x" else vel - 30)
        if fill_last and b == bars - 1 and bars >= 4:  # a tom fill into the next section
            for k, inst in enumerate((HTOM, HTOM, MTOM, MTOM, LTOM, LTOM, FTOM, FTOM)):
                track.note(start + b * bpb + bpb - 2 + k / 4, 0.2, inst, vel - 10 + k * 2)
    track.note(start, 1.5, CRASH, vel)


# --- arranging ------------------------------------------------------------------

def build(bpm, root, scale, instruments, sections, seed, bpb=4, loop=True, density=0.6, tail_bars=0):
    """sections: list of dicts with prog, layers (set of names), vel, drums style, melody form."""
    song = Song(bpm, bpb)
    h = Harmony(root, scale)
    tracks = {}
    for name, (program, volume, pan, reverb) in instruments.items():
        tracks[name] = song.track(name, program, volume, pan, reverb, drums=(name == "drums"))
    mel = Melody(seed, bpb, density)
    total_bars = sum(len(s["prog"]) for s in sections)
    passes = 2 if loop else 1
    for p in range(passes):
        beat = p * total_bars * bpb
        for s in sections:
            prog, layers, v = s["prog"], s["layers"], s.get("vel", 80)
            n = len(prog)
            if "pad" in layers:
                pad(tracks["pad"], h, prog, beat, bpb, s.get("pad_centre", root + 12), v - 15, s.get("pad_rhythm"))
            if "pad2" in layers:
                pad(tracks["pad2"], h, prog, beat, bpb, root + 19, v - 25)
            if "bass" in layers:
                bass(tracks["bass"], h, prog, beat, bpb, s.get("bass", "whole"), v)
            if "arp" in layers:
                arpeggio(tracks["arp"], h, prog, beat, bpb, root + 24, v - 20, s.get("arp_step", 0.5))
            if "ost" in layers:
                ostinato(tracks["ost"], h, prog, beat, bpb, root + 12, v - 10, s["ost"])
            if "melody" in layers:
                mel.play(tracks["melody"], h, prog, beat, v + 5, s.get("register", root + 24), s.get("form", "AABA"),
                         s.get("vary", 0))
            if "lead2" in layers:
                mel.play(tracks["lead2"], h, prog, beat, v, s.get("register", root + 24) - 12, s.get("form", "AABA"),
                         1)
            if "counter" in layers:
                counter(tracks["counter"], h, prog, beat, bpb, root + 19, v - 15)
            if "drums" in layers:
                drums(tracks["drums"], s.get("drums", "rock"), beat, n, bpb, v + 10)
            if "timp" in layers:
                for i in range(0, n, 2):
                    tracks["timp"].note(beat + i * bpb, 1, h.degree_pitch(prog[i] % 7, -2), v + 10)
                    tracks["timp"].note(beat + i * bpb + bpb - 1, 0.5, h.degree_pitch(prog[i] % 7, -2), v - 10)
            if "stabs" in layers:
                for i, deg in enumerate(prog):
                    for on in s.get("stab_beats", (0, 2.5)):
                        for q in voicing(h.chord(deg), root + 12):
                            tracks["stabs"].note(beat + i * bpb + on, 0.35, q, v)
            beat += n * bpb
    end = passes * total_bars * bpb + tail_bars * bpb
    # A near-silent note after the end keeps the synthesiser running through the tails.
    list(tracks.values())[0].note(end + 2 * bpb, 0.1, 20, 1)
    return song, (total_bars * song.bar_seconds() if loop else 0.0)


INTRO, VERSE, CHORUS = "intro", "verse", "chorus"


def bgm_title():
    # D minor, slow and wide: a music-box line over strings and a distant choir.
    ins = dict(pad=(P["slow_strings"], 95, 64, 90), pad2=(P["choir"], 70, 50, 110), bass=(P["contrabass"], 95, 64, 60),
               arp=(P["celesta"], 70, 80, 90), melody=(P["piano"], 100, 60, 80), counter=(P["horn"], 80, 44, 90),
               timp=(P["timpani"], 90, 64, 70), drums=(0, 70, 64, 60))
    A = [0, 5, 2, 6, 0, 5, 3, 4]
    B = [3, 0, 5, 4, 3, 0, 1, 4]
    secs = [
        dict(prog=[0, 5, 0, 5], layers={"pad", "bass", "arp"}, vel=65),
        dict(prog=A, layers={"pad", "bass", "arp", "melody"}, vel=75, register=74),
        dict(prog=B, layers={"pad", "pad2", "bass", "counter", "melody", "timp", "drums"}, vel=82, register=72,
             form="BBAB", drums="sparse"),
        dict(prog=A[:4] + [3, 1, 4, 4], layers={"pad", "pad2", "bass", "arp", "melody", "counter"}, vel=78,
             register=74, vary=1),
    ]
    return build(80, 50, "harmonic", ins, secs, seed=11, density=0.5)


def bgm_day_01():
    # E minor rock: guitars, driving bass, brass theme, strings answering.
    ins = dict(ost=(P["distortion"], 80, 40, 30), bass=(P["bass_pick"], 100, 64, 20), pad=(P["strings"], 80, 80, 70),
               melody=(P["brass"], 105, 70, 60), counter=(P["strings"], 75, 90, 70), lead2=(P["horn"], 80, 50, 60),
               drums=(0, 110, 64, 30), stabs=(P["synth_brass"], 70, 64, 40))
    power = [1, None, 1, None, 4, None, 1, 4, 1, None, 1, None, 3, None, 4, None]
    A = [0, 0, 5, 6, 0, 0, 3, 4]
    B = [5, 6, 0, 0, 5, 6, 3, 4]
    secs = [
        dict(prog=[0, 0, 5, 6], layers={"ost", "bass", "drums"}, ost=power, bass="drive", drums="halftime", vel=85),
        dict(prog=A, layers={"ost", "bass", "drums", "melody", "pad"}, ost=power, bass="drive", drums="rock", vel=88),
        dict(prog=B, layers={"ost", "bass", "drums", "melody", "counter", "stabs"}, ost=power, bass="drive",
             drums="rock2", vel=92, form="BBAB", stab_beats=(0, 1.5, 3)),
        dict(prog=[3, 3, 0, 0], layers={"pad", "bass", "drums", "lead2"}, bass="half", drums="halftime", vel=80),
        dict(prog=A, layers={"ost", "bass", "drums", "melody", "counter", "pad"}, ost=power, bass="drive",
             drums="rock2", vel=95, vary=1),
        dict(prog=[5, 6, 4, 4], layers={"ost", "bass", "drums", "stabs"}, ost=power, bass="drive", drums="rock",
             vel=92),
    ]
    return build(132, 52, "minor", ins, secs, seed=21, density=0.75)


def bgm_day_02():
    # A minor, a stalking march: pizzicato and piano ostinato, toms, horn theme.
    ins = dict(ost=(P["pizz"], 95, 44, 60), arp=(P["piano"], 80, 84, 60), bass=(P["cello"], 95, 64, 50),
               pad=(P["strings"], 80, 64, 80), melody=(P["horn"], 105, 60, 70), counter=(P["oboe"], 80, 90, 70),
               drums=(0, 100, 64, 50), timp=(P["timpani"], 90, 64, 70))
    fig = [0, None, 2, 1, 3, None, 2, None, 0, None, 2, 1, 4, None, 3, None]
    A = [0, 3, 6, 2, 5, 6, 0, 0]
    B = [3, 3, 0, 0, 5, 1, 4, 4]
    secs = [
        dict(prog=[0, 3, 0, 4], layers={"ost", "bass", "drums"}, ost=fig, bass="half", drums="tribal", vel=80),
        dict(prog=A, layers={"ost", "bass", "drums", "melody"}, ost=fig, bass="eighths", drums="tribal", vel=85),
        dict(prog=B, layers={"arp", "bass", "drums", "melody", "counter", "pad"}, bass="eighths", drums="march",
             vel=88, form="ABBA", arp_step=0.25),
        dict(prog=[5, 6, 0, 0], layers={"pad", "timp", "ost"}, ost=fig, vel=75),
        dict(prog=A, layers={"ost", "arp", "bass", "drums", "melody", "counter", "timp"}, ost=fig, bass="eighths",
             drums="tribal", vel=92, vary=1),
    ]
    return build(120, 57, "harmonic", ins, secs, seed=33, density=0.65)


def bgm_night_01():
    # C sharp minor, slow pulse: synth bass, tremolo strings, bells in the dark.
    ins = dict(bass=(P["synth_bass2"], 90, 64, 40), pad=(P["pad_warm"], 85, 64, 90), ost=(P["tremolo"], 70, 40, 90),
               melody=(P["tubular"], 85, 70, 110), counter=(P["slow_strings"], 75, 90, 90),
               lead2=(P["flute"], 80, 50, 90), drums=(0, 95, 64, 60))
    trem = [2, None, None, None, 2, None, None, None, 3, None, None, None, 2, None, None, None]
    A = [0, 5, 3, 4, 0, 5, 1, 4]
    secs = [
        dict(prog=[0, 0, 5, 4], layers={"pad", "bass", "drums"}, bass="eighths", drums="heart", vel=75),
        dict(prog=A, layers={"pad", "bass", "drums", "melody"}, bass="eighths", drums="heart", vel=78, register=73,
             form="ABAB"),
        dict(prog=[3, 3, 0, 0, 5, 5, 4, 4], layers={"pad", "ost", "bass", "counter", "lead2", "drums"}, ost=trem,
             bass="eighths", drums="sparse", vel=82, register=80),
        dict(prog=A, layers={"pad", "ost", "bass", "melody", "counter", "drums"}, ost=trem, bass="eighths",
             drums="halftime", vel=85, register=73, vary=1),
    ]
    return build(96, 49, "harmonic", ins, secs, seed=41, density=0.4)


def bgm_night_02():
    # F minor, heavy: low strings galloping, brass stabs, choir and timpani.
    ins = dict(bass=(P["strings"], 100, 64, 60), pad=(P["choir"], 80, 64, 100), stabs=(P["trombone"], 95, 50, 60),
               melody=(P["trumpet"], 95, 74, 70), counter=(P["horn"], 85, 40, 70), timp=(P["timpani"], 100, 64, 70),
               drums=(0, 100, 64, 50), ost=(P["cello"], 85, 80, 60))
    A = [0, 0, 5, 4, 0, 3, 5, 4]
    B = [5, 3, 0, 4, 5, 3, 1, 4]
    sixteen = [0, 0, 3, 0, 0, 3, 0, 3, 0, 0, 3, 0, 4, 3, 2, 1]
    secs = [
        dict(prog=[0, 0, 5, 4], layers={"bass", "timp", "pad"}, bass="gallop", vel=80),
        dict(prog=A, layers={"bass", "timp", "stabs", "melody", "drums"}, bass="gallop", drums="march", vel=88,
             stab_beats=(0, 0.75, 2.5), register=65),
        dict(prog=B, layers={"bass", "pad", "counter", "ost", "drums"}, bass="gallop", ost=sixteen, drums="halftime",
             vel=85),
        dict(prog=A, layers={"bass", "timp", "stabs", "melody", "counter", "pad", "drums"}, bass="gallop",
             drums="march", vel=95, stab_beats=(0, 0.75, 2.5), register=65, vary=1),
        dict(prog=[3, 4], layers={"bass", "timp", "stabs"}, bass="gallop", vel=90),
    ]
    return build(108, 53, "harmonic", ins, secs, seed=52, density=0.6)


def mob_rules():
    # The day is over and they are coming: G minor, racing strings, toms, brass.
    ins = dict(ost=(P["strings"], 95, 50, 60), bass=(P["contrabass"], 100, 64, 40), stabs=(P["brass"], 95, 70, 60),
               melody=(P["horn"], 100, 60, 70), drums=(0, 105, 64, 40), timp=(P["timpani"], 100, 64, 60),
               pad=(P["choir"], 75, 64, 100))
    run = [1, 2, 3, 2, 1, 2, 3, 4, 1, 2, 3, 2, 4, 3, 2, 1]
    secs = [
        dict(prog=[0, 0, 0, 0], layers={"ost", "drums", "timp"}, ost=run, drums="chase", vel=85),
        dict(prog=[0, 0, 5, 5, 3, 3, 4, 4], layers={"ost", "bass", "drums", "stabs"}, ost=run, bass="pulse",
             drums="chase", vel=90, stab_beats=(0, 1.5, 3)),
        dict(prog=[0, 5, 3, 4, 0, 5, 1, 4], layers={"ost", "bass", "drums", "melody", "pad"}, ost=run, bass="pulse",
             drums="chase", vel=95, register=67),
        dict(prog=[5, 5, 6, 6, 4, 4, 4, 4], layers={"ost", "bass", "drums", "stabs", "timp", "pad"}, ost=run,
             bass="pulse", drums="rock2", vel=98),
        dict(prog=[0, 5, 3, 4, 0, 5, 1, 4], layers={"ost", "bass", "drums", "melody", "stabs", "timp"}, ost=run,
             bass="pulse", drums="chase", vel=100, register=67, vary=1, stab_beats=(0, 2)),
    ]
    return build(144, 55, "harmonic", ins, secs, seed=63, density=0.7)


def bgm_ending():
    # Escape: D minor remembrance, a build, then the lift-off into D major and the theme in full.
    ins = dict(pad=(P["slow_strings"], 90, 64, 90), bass=(P["contrabass"], 95, 64, 60), arp=(P["harp"], 80, 84, 80),
               melody=(P["horn"], 100, 60, 80), counter=(P["violin"], 85, 84, 80), timp=(P["timpani"], 95, 64, 70),
               drums=(0, 90, 64, 60), stabs=(P["brass"], 85, 50, 70), pad2=(P["choir"], 80, 64, 100))
    song = Song(84)
    minor, major = Harmony(50, "minor"), Harmony(50, "major")
    t = {n: song.track(n, p, v, pan, r, drums=(n == "drums")) for n, (p, v, pan, r) in ins.items()}
    mel = Melody(74, 4, 0.5)
    beat = 0
    for prog, h, layers, v, reg in (
        ([0, 5, 2, 6, 0, 5, 3, 4], minor, {"pad", "arp", "melody"}, 70, 62),
        ([3, 0, 5, 4, 3, 0, 1, 4], minor, {"pad", "arp", "bass", "melody", "counter"}, 78, 62),
        ([5, 6, 5, 6, 5, 6, 4, 4], minor, {"pad", "bass", "arp", "timp", "pad2"}, 84, 62),
    ):
        pad(t["pad"], h, prog, beat, 4, 62, v - 10)
        if "arp" in layers:
            arpeggio(t["arp"], h, prog, beat, 4, 74, v - 15)
        if "bass" in layers:
            bass(t["bass"], h, prog, beat, 4, "half", v)
        if "melody" in layers:
            mel.play(t["melody"], h, prog, beat, v, reg)
        if "counter" in layers:
            counter(t["counter"], h, prog, beat, 4, 69, v - 10)
        if "timp" in layers:
            for i in range(8):
                for k in range(8 if i >= 6 else 2):  # the roll that lifts off
                    t["timp"].note(beat + i * 4 + k * (0.5 if i < 6 else 0.5), 0.4, 38, v - 20 + i * 4 + k)
        if "pad2" in layers:
            pad(t["pad2"], h, prog, beat, 4, 69, v - 20)
        beat += 32
    # Lift-off: a rising scale run over a cymbal swell.
    for k, p in enumerate(major.scale_pitches(62, 86)):
        t["counter"].note(beat - 4 + k * (4 / 15), 0.3, p, 70 + k * 3)
    for k in range(16):
        t["drums"].note(beat - 4 + k / 4, 0.25, RIDE, 40 + k * 5)
    t["drums"].note(beat, 2, CRASH, 120)
    A = [0, 4, 5, 3, 0, 4, 3, 4]
    B = [3, 4, 2, 5, 3, 4, 0, 0]
    for prog, v, form in ((A, 95, "AABA"), (B, 100, "ABAB"), (A, 105, "AABA")):
        pad(t["pad"], major, prog, beat, 4, 62, v - 10)
        pad(t["pad2"], major, prog, beat, 4, 69, v - 20)
        bass(t["bass"], major, prog, beat, 4, "half", v)
        arpeggio(t["arp"], major, prog, beat, 4, 74, v - 20, 0.25)
        mel.play(t["melody"], major, prog, beat, v, 69, form)
        counter(t["counter"], major, prog, beat, 4, 76, v - 15)
        for i, deg in enumerate(prog):
            for q in voicing(major.chord(deg), 62):
                t["stabs"].note(beat + i * 4, 1.5, q, v - 15)
        drums(t["drums"], "halftime", beat, len(prog), 4, v - 10)
        beat += 32
    for q in [38, 50, 57, 62, 66, 69, 74, 78]:  # the last chord, held
        t["pad"].note(beat, 8, q, 100)
        t["stabs"].note(beat, 6, q, 90)
    t["timp"].note(beat, 2, 38, 120)
    t["drums"].note(beat, 4, CRASH, 110)
    t["pad"].note(beat + 14, 0.1, 20, 1)
    return song, 0.0


def result_success():
    # Survived: a bright brass fanfare in C major.
    song = Song(112)
    h = Harmony(60, "major")
    brass, horn = song.track("brass", P["trumpet"], 110, 50, 70), song.track("horn", P["brass"], 100, 78, 70)
    timp, drums_t = song.track("timp", P["timpani"], 100, 64, 60), song.track("drums", 0, 100, 64, 60, drums=True)
    line = [(0, 0.5, 67), (0.5, 0.5, 67), (1, 0.5, 67), (1.5, 1.5, 72), (3, 0.5, 71), (3.5, 0.5, 72),
            (4, 1, 74), (5, 1, 76), (6, 3, 79)]
    for on, d, p in line:
        brass.note(on, d * 0.9, p, 110)
    for on, deg in ((0, 0), (1.5, 0), (3, 4), (4, 3), (5, 4), (6, 0)):
        for q in voicing(h.chord(deg), 60):
            horn.note(on, 1.4 if on < 6 else 3, q, 95)
        timp.note(on, 0.5, h.degree_pitch(deg, -2), 110)
    drums_t.note(6, 2, CRASH, 120)
    drums_t.note(0, 0.3, SNARE, 100)
    drums_t.note(0.25, 0.3, SNARE, 90)
    brass.note(11, 0.1, 20, 1)
    return song, 0.0


def result_fail():
    # Fallen: a slow descent in C minor, low brass and strings, a last timpani stroke.
    song = Song(66)
    h = Harmony(48, "harmonic")
    strings, low = song.track("strings", P["slow_strings"], 110, 64, 90), song.track("low", P["trombone"], 95, 50, 80)
    timp, choir = song.track("timp", P["timpani"], 110, 64, 70), song.track("choir", P["choir"], 85, 70, 100)
    for k, (deg, dur) in enumerate(((0, 1), (5, 1), (3, 1), (4, 2))):
        on = k
        for q in voicing(h.chord(deg, seventh=(deg == 4)), 60):
            strings.note(on, dur, q, 95)
            choir.note(on, dur, q, 75)
        low.note(on, dur, h.degree_pitch(deg, -1), 95)
    for q in (48, 55, 60, 63):
        strings.note(5, 3, q, 85)
        low.note(5, 3, 36, 90)
    for k in range(8):
        timp.note(4 + k * 0.125, 0.12, 36, 60 + k * 6)
    timp.note(5, 1, 36, 120)
    strings.note(10, 0.1, 20, 1)
    return song, 0.0


PIECES = {
    "Music/bgm_title": bgm_title,
    "Music/bgm_day_01": bgm_day_01,
    "Music/bgm_day_02": bgm_day_02,
    "Music/bgm_night_01": bgm_night_01,
    "Music/bgm_night_02": bgm_night_02,
    "Sound/ingame/MobRules": mob_rules,
    "Music/bgm_ending": bgm_ending,
    "Sound/ui/result_success": result_success,
    "Sound/ui/result_fail": result_fail,
}
FAMILY = {"Sound/ui/result_success": "jingle", "Sound/ui/result_fail": "jingle"}
