"""The game's music, written here as MIDI for General MIDI instruments.

Each track is a key, its sections (each a chord progression of one chord per bar, 4/4 at 120 beats
a minute, so a bar is 2 s) and parts that play them: held chords, broken chords, a bass, drums and
a melody drawn from the chords by a seeded generator (a two-bar motif, answered and varied, new in
each section). A part may play only some sections, so a section changes the sound as well as the
chords. Loops run at least 90 s in two sections, so a run does not hear one block over and over,
and end on a chord that leads back into their first bar; stingers end on a held chord.
"""
import random
import struct

TICKS_PER_BEAT = 480
BEATS_PER_BAR = 4
BAR = TICKS_PER_BEAT * BEATS_PER_BAR
TEMPO_US_PER_BEAT = 500000           # 120 beats a minute
SECONDS_PER_BAR = BEATS_PER_BAR * TEMPO_US_PER_BEAT / 1e6
DRUM_CHANNEL = 9

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}

# General MIDI programs (numbered from 0).
FLUTE, RECORDER, OBOE, CLARINET = 73, 74, 68, 71
NYLON_GUITAR, HARP, STRINGS, PIZZICATO, CELLO = 24, 46, 48, 45, 42
TRUMPET, BRASS, HORN, TUBA = 56, 61, 60, 58
CHOIR, ORGAN, ACOUSTIC_BASS, CONTRABASS = 52, 19, 32, 43
# General MIDI drum keys.
KICK, SNARE, CLOSED_HAT, TAMBOURINE, LOW_TOM, HIGH_TOM, CRASH = 36, 38, 42, 54, 45, 50, 49


def chord_notes(key, scale, degree, octave):
    """The triad on a scale degree (1-based) at an octave (4 holds middle C)."""
    steps = SCALES[scale]
    notes = []
    for third in range(3):
        index = degree - 1 + 2 * third
        notes.append(12 * (octave + 1) + key + steps[index % 7] + 12 * (index // 7))
    return notes


class Part:
    def __init__(self, kind, program, octave, velocity, pattern=None, sections=None):
        self.kind = kind
        self.program = program
        self.octave = octave
        self.velocity = velocity
        self.pattern = pattern
        self.sections = sections          # the numbers of the sections it plays; None for all


class Track:
    def __init__(self, name, loop, key, scale, sections, parts, tail=0.0):
        self.name = name
        self.loop = loop
        self.key = key
        self.scale = scale
        self.sections = sections
        self.progression = [degree for section in sections for degree in section]
        self.parts = parts
        self.tail = tail                  # seconds of reverb kept after a stinger's last bar

    def bars(self, part):
        """(bar, chord degree, section, bar within the section) of every bar the part plays."""
        bar = 0
        for number, section in enumerate(self.sections):
            for within, degree in enumerate(section):
                if part.sections is None or number in part.sections:
                    yield bar, degree, number, within
                bar += 1

    def seconds(self):
        return len(self.progression) * SECONDS_PER_BAR

    def notes(self):
        """(start tick, length, channel, key, velocity) of one pass."""
        out = []
        channel = 0
        for part in self.parts:
            if part.kind == "drums":
                out += drum_notes(self, part)
                continue
            out += PART_WRITERS[part.kind](self, part, channel)
            channel += 1
            if channel == DRUM_CHANNEL:
                channel += 1
        return out

    def programs(self):
        channels, channel = [], 0
        for part in self.parts:
            if part.kind != "drums":
                channels.append((channel, part.program))
                channel += 1
                if channel == DRUM_CHANNEL:
                    channel += 1
        return channels

    def midi(self, passes=1):
        """A format-0 MIDI file of the track played the number of times given."""
        events = [(0, 0, b"\xff\x51\x03" + TEMPO_US_PER_BEAT.to_bytes(3, "big"))]
        events += [(0, 1, bytes([0xC0 | channel, program])) for channel, program in self.programs()]
        length = len(self.progression) * BAR
        for repeat in range(passes):
            for start, duration, channel, key, velocity in self.notes():
                at = start + repeat * length
                events.append((at, 3, bytes([0x90 | channel, key, velocity])))
                events.append((at + duration, 2, bytes([0x80 | channel, key, 0])))
        events.sort(key=lambda e: (e[0], e[1], e[2]))
        body, now = b"", 0
        for tick, _, data in events:
            body += variable_length(tick - now) + data
            now = tick
        body += variable_length(BAR) + b"\xff\x2f\x00"
        header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
        return header + b"MTrk" + struct.pack(">I", len(body)) + body


def variable_length(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(data))


def held_chords(track, part, channel):
    out = []
    for bar, degree, _, _ in track.bars(part):
        for key in chord_notes(track.key, track.scale, degree, part.octave):
            out.append((bar * BAR, BAR - 30, channel, key, part.velocity))
    return out


def broken_chords(track, part, channel):
    """Eighths up and down the chord (the pattern gives the chord-tone order)."""
    order = part.pattern or [0, 1, 2, 3, 2, 1, 0, 1]
    eighth = TICKS_PER_BEAT // 2
    out = []
    for bar, degree, _, _ in track.bars(part):
        tones = chord_notes(track.key, track.scale, degree, part.octave)
        tones.append(tones[0] + 12)
        for step, tone in enumerate(order):
            accent = 12 if step % 4 == 0 else 0
            out.append((bar * BAR + step * eighth, eighth * 2, channel, tones[tone], part.velocity + accent))
    return out


def bass(track, part, channel):
    """Root on beats given by the pattern (beat, length in beats, 0 root or 1 fifth)."""
    pattern = part.pattern or [(0, 1.5, 0), (2, 1.5, 1)]
    out = []
    for bar, degree, _, _ in track.bars(part):
        root, _, fifth = chord_notes(track.key, track.scale, degree, part.octave)
        for beat, beats, which in pattern:
            out.append((bar * BAR + int(beat * TICKS_PER_BEAT), int(beats * TICKS_PER_BEAT) - 20, channel,
                        fifth if which else root, part.velocity))
    return out


def drum_notes(track, part):
    """The pattern's (drum key, beats, velocity) every bar; a crash on the first bar of a stinger's end."""
    out = []
    for bar, _, _, _ in track.bars(part):
        last = bar == len(track.progression) - 1 and not track.loop
        for key, beats, velocity in part.pattern:
            for beat in beats:
                if last and beat > 0:
                    continue
                out.append((bar * BAR + int(beat * TICKS_PER_BEAT), TICKS_PER_BEAT // 2, DRUM_CHANNEL, key,
                            velocity))
        if last:
            out.append((bar * BAR, TICKS_PER_BEAT, DRUM_CHANNEL, CRASH, part.velocity))
    return out


RHYTHMS = [
    [1, 1, 1, 1], [1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [2, 1, 1], [0.5, 0.5, 0.5, 0.5, 2],
    [1, 1, 2], [3, 1],
]


def melody(track, part, channel):
    """A motif over two bars, answered, repeated and varied; chord tones on the beats, steps between.
    Each section draws its own motif and answer."""
    rng = random.Random("%s %d" % (track.name, channel))
    scale = [12 * (part.octave + 1) + track.key + s + 12 * o for o in (-1, 0, 1) for s in SCALES[track.scale]]
    rhythms = part.pattern or RHYTHMS
    out = []
    previous = scale[7 + 2]
    bars = len(track.progression)
    for bar, degree, _, within in track.bars(part):
        if within == 0:
            motif = [rng.choice(rhythms), rng.choice(rhythms)]
            answer = [rng.choice(rhythms), rng.choice(rhythms)]
        chord = chord_notes(track.key, track.scale, degree, part.octave)
        phrase = within // 2 % 4
        rhythm = (answer if phrase in (1, 3) else motif)[bar % 2]
        final = bar == bars - 1
        if final and not track.loop:
            rhythm = [4]
        at = 0.0
        for index, beats in enumerate(rhythm):
            on_beat = at == int(at)
            if on_beat or final:
                # The chord tone, in any octave, nearest the note before.
                candidates = [n for n in scale if (n - chord[0]) % 12 in [(c - chord[0]) % 12 for c in chord]]
            else:
                candidates = [n for n in scale if abs(n - previous) <= 2 and n != previous]
            candidates.sort(key=lambda n: (abs(n - previous), n))
            note = candidates[min(len(candidates) - 1, rng.choice([0, 0, 1, 1, 2]))]
            if abs(note - scale[9]) > 9:
                note = candidates[0]
            length = int(beats * TICKS_PER_BEAT) - 40
            accent = 10 if index == 0 else 0
            out.append((bar * BAR + int(at * TICKS_PER_BEAT), length, channel, note, part.velocity + accent))
            previous = note
            at += beats
    return out


PART_WRITERS = {"held": held_chords, "broken": broken_chords, "bass": bass, "melody": melody}

# Keys as semitones above C.
C, D, E, F, G, A = 0, 2, 4, 5, 7, 9

TRACKS = [
    Track("abandoned village-short", False, A, "minor", [[1, 4, 5, 1]], [
        Part("held", STRINGS, 3, 50),
        Part("melody", OBOE, 4, 70, [[2, 1, 1], [1, 1, 2], [3, 1]]),
        Part("bass", CONTRABASS, 2, 60, [(0, 4, 0)]),
    ], tail=2.0),
    Track("bard in the valley", True, G, "major", [
        [1, 6, 4, 5] * 5 + [1, 4, 2, 5],
        [4, 5, 1, 6] * 2 + [2, 5, 1, 1] + [4, 5, 3, 6] * 2 + [2, 4, 5, 5],
    ], [
        Part("broken", HARP, 3, 52),
        Part("held", STRINGS, 3, 34),
        Part("melody", FLUTE, 5, 64, [[2, 1, 1], [1, 1, 2], [3, 1], [1.5, 0.5, 2], [4]], sections=[0]),
        Part("melody", CLARINET, 4, 66, [[1, 1, 2], [2, 2], [1.5, 0.5, 1, 1], [4]], sections=[1]),
        Part("bass", CELLO, 2, 56, [(0, 2, 0), (2, 2, 1)]),
        Part("drums", 0, 0, 90, [(TAMBOURINE, [1, 3], 40)], sections=[1]),
    ]),
    Track("fantasy victory", False, C, "major", [[1, 5, 1]], [
        Part("held", BRASS, 3, 70),
        Part("melody", TRUMPET, 4, 90, [[0.5, 0.5, 1, 2], [1, 1, 2], [0.5, 0.5, 0.5, 0.5, 2]]),
        Part("bass", TUBA, 2, 80, [(0, 1, 0), (1, 1, 1), (2, 2, 0)]),
        Part("drums", 0, 0, 100, [(LOW_TOM, [0, 2], 90), (SNARE, [1, 1.5, 3, 3.5], 60)]),
    ], tail=2.5),
    Track("hunt, fight and flee", True, E, "harmonic", [
        [1, 6, 4, 5] * 3 + [1, 7, 6, 5] * 3,
        [6, 7, 1, 1, 4, 5, 1, 1] * 2 + [6, 4, 2, 5] * 2,
    ], [
        Part("broken", PIZZICATO, 3, 70, [0, 0, 1, 0, 2, 0, 1, 0], sections=[0]),
        Part("broken", STRINGS, 4, 50, [0, 1, 2, 1, 0, 1, 2, 3], sections=[1]),
        Part("held", STRINGS, 3, 48),
        Part("melody", BRASS, 4, 80, [[1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [1, 1, 1, 1]],
             sections=[0]),
        Part("melody", HORN, 4, 84, [[2, 1, 1], [1.5, 0.5, 2], [1, 1, 1, 1], [3, 1]], sections=[1]),
        Part("bass", CONTRABASS, 2, 80, [(0, 0.5, 0), (0.5, 0.5, 0), (1, 0.5, 0), (1.5, 0.5, 0), (2, 0.5, 1),
                                         (2.5, 0.5, 1), (3, 0.5, 0), (3.5, 0.5, 0)]),
        Part("drums", 0, 0, 100, [(KICK, [0, 1.5, 2], 90), (SNARE, [1, 3], 75),
                                  (CLOSED_HAT, [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 45)]),
    ]),
    Track("in the halls of the dead-short", False, D, "minor", [[1, 6, 5, 1]], [
        Part("held", CHOIR, 4, 60),
        Part("held", ORGAN, 3, 40),
        Part("melody", CELLO, 3, 70, [[2, 2], [3, 1], [4]]),
        Part("drums", 0, 0, 90, [(LOW_TOM, [0], 80)]),
    ], tail=2.5),
    Track("kings market at noon", True, D, "major", [
        [1, 4, 5, 1, 6, 4, 5, 5] * 3,
        [4, 1, 4, 5, 6, 2, 5, 5] * 3,
    ], [
        Part("broken", NYLON_GUITAR, 3, 60, [0, 2, 1, 2, 0, 2, 1, 2]),
        Part("melody", RECORDER, 5, 72, sections=[0]),
        Part("melody", OBOE, 4, 70, sections=[1]),
        Part("bass", ACOUSTIC_BASS, 2, 70),
        Part("drums", 0, 0, 90, [(TAMBOURINE, [1, 3], 55), (LOW_TOM, [0, 2.5], 60), (HIGH_TOM, [1.5], 40)]),
    ]),
    Track("victory and peace-short", False, F, "major", [[1, 4, 1]], [
        Part("broken", HARP, 3, 55),
        Part("held", STRINGS, 3, 50),
        Part("melody", FLUTE, 5, 70, [[2, 1, 1], [1, 1, 2], [3, 1]]),
    ], tail=2.5),
]
