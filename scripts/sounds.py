"""What scripts/make-sounds makes the sounds by and scripts/check-content checks them by.

Loudness is ITU-R BS.1770 integrated loudness (LUFS): each channel K-weighted (a high shelf of
+4 dB above 1.7 kHz and a high-pass at 38 Hz, made for the file's rate), mean square over 400 ms
blocks stepped by 100 ms, blocks under -70 LUFS dropped, then blocks more than 10 LU under the rest.
A sound shorter than a block is one block: the loudness of its whole length. Plain Python, so the
check runs wherever the tests do.
"""
import array
import math
import os
import struct
import sys
import wave

# Integrated loudness (LUFS) per kind of effect, and of the music, which sits under the steps.
KIND_LOUDNESS = {"ui": -20, "pickup": -19, "hit": -16, "voice": -17, "magic": -17, "step": -20,
                 "loop": -21, "fanfare": -18}
MUSIC_LOUDNESS = -24
LOUDNESS_TOLERANCE_DB = 2.0
DC_OFFSET_LIMIT = 10 ** (-60 / 20)   # the mean as a share of full scale
RUMBLE_HZ, RUMBLE_LIMIT_DB = 60, -12  # the power under it against the whole, in an effect
VARIANT_CORRELATION_LIMIT = 0.5      # variants of one sound share less than this at any lag below
VARIANT_LAG_SECONDS = 0.005
LOOP_MUSIC_SECONDS = 90.0


def read_wav(path):
    """(samples as floats -1..1 interleaved, channels, rate) of a 16-bit WAVE file."""
    try:
        with wave.open(path, "rb") as f:
            if f.getsampwidth() != 2:
                raise ValueError("not 16-bit")
            frames = array.array("h", f.readframes(f.getnframes()))
            channels, rate = f.getnchannels(), f.getframerate()
    except (OSError, EOFError, ValueError, wave.Error) as e:
        raise ValueError("%s: %s" % (path, e)) from None
    if sys.byteorder == "big":
        frames.byteswap()
    return [s / 32768.0 for s in frames], channels, rate


def read_recipe(path, kinds):
    """{"kind", "loop" (seconds or None), "layers" (lists of words)} of an art/sound recipe."""
    recipe = {"kind": None, "loop": None, "layers": []}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "kind" and rest in kinds:
                recipe["kind"] = rest
            elif word == "loop":
                recipe["loop"] = float(rest)
            elif word == "layer" and rest.startswith("synth "):
                recipe["layers"].append(rest.split())
            else:
                raise ValueError("%s: cannot read '%s'" % (path, line))
    if recipe["kind"] is None or not recipe["layers"]:
        raise ValueError("%s: needs a kind and at least one layer" % path)
    return recipe


def biquad(samples, coefficients):
    b0, b1, b2, a1, a2 = coefficients
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def high_shelf(rate, frequency, gain_db, q):
    a = 10 ** (gain_db / 40)
    w = 2 * math.pi * frequency / rate
    cos, alpha = math.cos(w), math.sin(w) / (2 * q)
    root = 2 * math.sqrt(a) * alpha
    a0 = (a + 1) - (a - 1) * cos + root
    return (a * ((a + 1) + (a - 1) * cos + root) / a0, -2 * a * ((a - 1) + (a + 1) * cos) / a0,
            a * ((a + 1) + (a - 1) * cos - root) / a0, 2 * ((a - 1) - (a + 1) * cos) / a0,
            ((a + 1) - (a - 1) * cos - root) / a0)


def high_pass(rate, frequency, q):
    w = 2 * math.pi * frequency / rate
    cos, alpha = math.cos(w), math.sin(w) / (2 * q)
    a0 = 1 + alpha
    return ((1 + cos) / 2 / a0, -(1 + cos) / a0, (1 + cos) / 2 / a0, -2 * cos / a0, (1 - alpha) / a0)


def low_pass(rate, frequency, q):
    w = 2 * math.pi * frequency / rate
    cos, alpha = math.cos(w), math.sin(w) / (2 * q)
    a0 = 1 + alpha
    return ((1 - cos) / 2 / a0, (1 - cos) / a0, (1 - cos) / 2 / a0, -2 * cos / a0, (1 - alpha) / a0)


def rumble(samples, rate):
    """The power under RUMBLE_HZ (two passes of a 12 dB/octave low-pass) against the whole, in dB."""
    coefficients = low_pass(rate, RUMBLE_HZ, math.sqrt(0.5))
    low = biquad(biquad(samples, coefficients), coefficients)
    whole = sum(s * s for s in samples)
    return 10 * math.log10(max(sum(s * s for s in low), 1e-30) / whole) if whole > 0 else -math.inf


def k_weighted(channel, rate):
    shelved = biquad(channel, high_shelf(rate, 1681.974450955533, 3.999843853973347, 0.7071752369554196))
    return biquad(shelved, high_pass(rate, 38.13547087613982, 0.5003270373253953))


def loudness(samples, channels, rate):
    """Integrated loudness (LUFS) of interleaved samples; -inf for silence."""
    frames = len(samples) // channels
    squares = [0.0] * frames
    for c in range(channels):
        for i, y in enumerate(k_weighted(samples[c::channels], rate)):
            squares[i] += y * y
    block, step = int(0.4 * rate), int(0.1 * rate)
    if frames <= block:
        powers = [sum(squares) / max(frames, 1)]
    else:
        # Running sums, so each block costs one subtraction.
        sums = [0.0]
        for s in squares:
            sums.append(sums[-1] + s)
        powers = [(sums[start + block] - sums[start]) / block for start in range(0, frames - block + 1, step)]

    def lufs(power):
        return -0.691 + 10 * math.log10(power) if power > 0 else -math.inf

    kept = [p for p in powers if lufs(p) > -70]
    if not kept:
        return -math.inf
    relative = lufs(sum(kept) / len(kept)) - 10
    kept = [p for p in kept if lufs(p) > relative]
    return lufs(sum(kept) / len(kept))


def dc_offset(samples):
    return abs(sum(samples) / max(len(samples), 1))


def correlation(a, b, rate):
    """The largest |normalised correlation| of two sounds over lags up to VARIANT_LAG_SECONDS."""
    energy = math.sqrt(sum(x * x for x in a) * sum(x * x for x in b))
    if energy == 0:
        return 0.0
    largest = 0.0
    lags = int(VARIANT_LAG_SECONDS * rate)
    for lag in range(-lags, lags + 1):
        first, second = (a[lag:], b) if lag >= 0 else (a, b[-lag:])
        largest = max(largest, abs(sum(x * y for x, y in zip(first, second))) / energy)
    return largest


def ogg_seconds(path):
    """The length of an Ogg Vorbis file: the last page's sample position over the stream's rate."""
    with open(path, "rb") as f:
        data = f.read()
    head = data.find(b"\x01vorbis")
    last = data.rfind(b"OggS")
    if not data.startswith(b"OggS") or head < 0 or last < 0 or len(data) < max(head + 16, last + 14):
        raise ValueError("%s: not an Ogg Vorbis file" % path)
    rate = struct.unpack_from("<I", data, head + 12)[0]
    granule = struct.unpack_from("<q", data, last + 6)[0]
    if rate == 0 or granule < 0:
        raise ValueError("%s: no length in its last page" % path)
    return granule / rate


def variant_groups(names):
    """Sound names grouped by the numbered variants of one sound ("x_01", "x_02" -> "x")."""
    groups = {}
    for name in names:
        stem, _, number = name.rpartition("_")
        if stem and number.isdigit():
            groups.setdefault(stem, []).append(name)
    return {stem: sorted(members) for stem, members in groups.items() if len(members) > 1}


def check(root):
    """Faults of the shipped effects against their recipes, and of the looping music."""
    faults = []
    folder = os.path.join(root, "art", "sound")
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".sox")) if os.path.isdir(folder) else []
    made = {}
    for name in names:
        path = "res/sound_new/%s.wav" % name
        try:
            kind = read_recipe(os.path.join(folder, name + ".sox"), KIND_LOUDNESS)["kind"]
            samples, channels, rate = read_wav(os.path.join(root, path))
        except (OSError, ValueError) as e:
            faults.append("%s: %s" % (path, e))
            continue
        made[name] = (samples, rate)
        measured = loudness(samples, channels, rate)
        if not abs(measured - KIND_LOUDNESS[kind]) <= LOUDNESS_TOLERANCE_DB:
            faults.append("%s: %.1f LUFS, not the %s loudness %d" % (path, measured, kind, KIND_LOUDNESS[kind]))
        if dc_offset(samples) > DC_OFFSET_LIMIT:
            faults.append("%s: a DC offset of %.4f" % (path, dc_offset(samples)))
        if rumble(samples, rate) > RUMBLE_LIMIT_DB:
            faults.append("%s: a rumble under %d Hz at %.1f dB" % (path, RUMBLE_HZ, rumble(samples, rate)))
    for stem, members in sorted(variant_groups(made).items()):
        for i, first in enumerate(members):
            for second in members[i + 1:]:
                shared = correlation(made[first][0], made[second][0], made[first][1])
                if shared >= VARIANT_CORRELATION_LIMIT:
                    faults.append("res/sound_new/%s.wav: %.2f correlated with %s" % (first, shared, second))
    faults += check_music(root)
    return faults


def check_music(root):
    music = os.path.join(root, "art", "music", "tracks.py")
    if not os.path.isfile(music):
        return []
    sys.path.insert(0, os.path.dirname(music))
    try:
        import tracks
    finally:
        sys.path.pop(0)
    faults = []
    for track in tracks.TRACKS:
        if not track.loop:
            continue
        path = "res/music/%s.ogg" % track.name
        try:
            seconds = ogg_seconds(os.path.join(root, path))
        except (OSError, ValueError) as e:
            faults.append("%s: %s" % (path, e))
            continue
        if seconds < LOOP_MUSIC_SECONDS:
            faults.append("%s: a loop of %.1f s, under %.0f s" % (path, seconds, LOOP_MUSIC_SECONDS))
        if len(track.sections) < 2:
            faults.append("%s: a loop of one section" % path)
    return faults
