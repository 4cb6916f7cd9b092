#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/audio/ (mono, 16-bit, 22050 Hz).

Run from anywhere: python3 tools/gen_sounds.py [output folder]
Everything is made from oscillators, noise and simple filters with a fixed seed, so the
files come out the same on every run.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def frames(seconds):
    return int(seconds * RATE)


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff in Hz, or a list of per-sample cutoffs."""
    out, y = [], 0.0
    for i, s in enumerate(x):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (s - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, centre, q):
    """RBJ band-pass biquad (constant peak gain)."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for s in x:
        y = (b0 * s + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, s, y1, y
        out.append(y)
    return out


def env_exp(n, attack, decay):
    """Linear attack over `attack` seconds, then exponential decay with time constant `decay`."""
    a = max(1, frames(attack))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


def fade_out(x, seconds):
    n = min(len(x), frames(seconds))
    for i in range(n):
        x[len(x) - n + i] *= 1.0 - i / n
    return x


def fade_in(x, seconds):
    n = min(len(x), frames(seconds))
    for i in range(n):
        x[i] *= i / n
    return x


def mix(*layers):
    n = max(len(l) for l in layers)
    return [sum(l[i] for l in layers if i < len(l)) for i in range(n)]


def scale(x, k):
    return [s * k for s in x]


def mul(x, e):
    return [s * g for s, g in zip(x, e)]


def tone(n, freq, shape="sine", phase=0.0):
    """freq may be a constant or a per-sample list; shapes: sine, square, saw, triangle."""
    out = []
    for i in range(n):
        f = freq[i] if isinstance(freq, list) else freq
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            out.append(math.sin(TAU * p))
        elif shape == "square":
            out.append(1.0 if p < 0.5 else -1.0)
        elif shape == "saw":
            out.append(2.0 * p - 1.0)
        else:
            out.append(4.0 * abs(p - 0.5) - 1.0)
    return out


def normalise(x, peak):
    m = max(abs(s) for s in x) or 1.0
    return [s * peak / m for s in x]


def pad(x, offset):
    return [0.0] * frames(offset) + x


# --- the sounds -------------------------------------------------------------------------

def gunshot(rng):
    n = frames(0.7)
    crack = mul(lowpass(noise(n, rng), [9000.0 * math.exp(-i / (0.05 * RATE)) + 600.0 for i in range(n)]),
                env_exp(n, 0.001, 0.09))
    thump = mul(tone(n, [55.0 + 90.0 * math.exp(-i / (0.03 * RATE)) for i in range(n)]), env_exp(n, 0.002, 0.12))
    tail = mul(lowpass(noise(n, rng), 400.0), env_exp(n, 0.02, 0.25))
    return fade_out(normalise(mix(scale(crack, 1.0), scale(thump, 0.9), scale(tail, 0.6)), 0.95), 0.05)


def quack(rng, length=0.28, base=330.0):
    n = frames(length)
    pitch = [base * (1.08 - 0.35 * i / n) + 6.0 * math.sin(TAU * 31.0 * i / RATE) for i in range(n)]
    buzz = tone(n, pitch, "saw")
    nasal = mix(scale(bandpass(buzz, 1100.0, 3.0), 1.0), scale(bandpass(buzz, 2400.0, 4.0), 0.6))
    breath = scale(bandpass(noise(n, rng), 1800.0, 2.0), 0.15)
    shape = [min(1.0, i / (0.02 * RATE)) * (1.0 - i / n) ** 0.6 for i in range(n)]
    return mul(mix(nasal, breath), shape)


def duck_quack(rng):
    return fade_out(normalise(mix(quack(rng), pad(quack(rng, 0.22, 300.0), 0.3)), 0.85), 0.02)


def duck_hit(rng):
    n = frames(0.45)
    smack = mul(lowpass(noise(n, rng), 2500.0), env_exp(n, 0.001, 0.03))
    feathers = mul(bandpass(noise(n, rng), 3500.0, 0.8), env_exp(n, 0.01, 0.12))
    squawk = pad(quack(rng, 0.18, 480.0), 0.04)
    return fade_out(normalise(mix(scale(smack, 1.0), scale(feathers, 0.5), scale(squawk, 0.8)), 0.9), 0.03)


def wing_flap(rng):
    out = []
    for k in range(4):
        n = frames(0.09)
        burst = mul(bandpass(noise(n, rng), 700.0 + 150.0 * k, 1.2),
                    [math.sin(math.pi * i / n) ** 2 for i in range(n)])
        out = mix(out, pad(burst, 0.11 * k)) if out else burst
    return fade_out(normalise(out, 0.7), 0.02)


def button_click(rng):
    n = frames(0.06)
    ping = mul(tone(n, 1800.0), env_exp(n, 0.0005, 0.008))
    tick = mul(highpass(noise(n, rng), 3000.0), env_exp(n, 0.0002, 0.003))
    return fade_out(normalise(mix(ping, scale(tick, 0.5)), 0.7), 0.01)


def coin(rng):
    del rng
    first = mul(tone(frames(0.08), 987.8, "square"), [0.9] * frames(0.08))
    n = frames(0.42)
    second = mul(tone(n, 1318.5, "square"), env_exp(n, 0.002, 0.12))
    return fade_out(normalise(lowpass(first + second, 6000.0), 0.6), 0.03)


def note(freq, length, shape="triangle", decay=0.25):
    n = frames(length)
    return mul(mix(tone(n, freq, shape), scale(tone(n, freq * 2.0, "sine"), 0.25)), env_exp(n, 0.005, decay))


def win_jingle(rng):
    del rng
    melody = [(523.25, 0.0), (659.25, 0.12), (783.99, 0.24), (1046.5, 0.36), (783.99, 0.52), (1046.5, 0.64)]
    out = []
    for freq, at in melody:
        out = mix(out, pad(note(freq, 0.5), at)) if out else pad(note(freq, 0.5), at)
    chord = mix(note(523.25, 0.7, decay=0.35), note(659.25, 0.7, decay=0.35), note(783.99, 0.7, decay=0.35))
    out = mix(out, pad(chord, 0.8))
    return fade_out(normalise(out, 0.8), 0.1)


def lose_sting(rng):
    del rng
    out = []
    steps = [392.0, 369.99, 349.23, 329.63]
    for k, freq in enumerate(steps):
        length = 0.25 if k < 3 else 0.7
        n = frames(length)
        vib = [freq * (1.0 + (0.012 * math.sin(TAU * 5.5 * i / RATE) if k == 3 else 0.0)) for i in range(n)]
        part = mul(lowpass(tone(n, vib, "saw"), 1400.0), env_exp(n, 0.01, 0.15 if k < 3 else 0.45))
        out = mix(out, pad(part, 0.22 * k)) if out else part
    return fade_out(normalise(out, 0.75), 0.1)


def marsh_ambient(rng):
    """A seamless two-second loop: soft wind over reeds, a frog and a far-off insect."""
    length = 2.0
    n = frames(length)
    xfade = frames(0.25)
    raw = noise(n + xfade, rng)
    wind = lowpass(lowpass(raw, 350.0), 500.0)
    sway = [0.7 + 0.3 * math.sin(TAU * 0.5 * i / RATE) for i in range(n + xfade)]
    wind = mul(wind, sway)
    # Crossfade the extra tail into the head so the loop point does not click.
    bed = wind[:n]
    for i in range(xfade):
        t = i / xfade
        bed[i] = bed[i] * t + wind[n + i] * (1.0 - t)
    bed = normalise(bed, 0.35)
    croak_n = frames(0.16)
    croak = mul(tone(croak_n, [140.0 - 30.0 * i / croak_n for i in range(croak_n)], "square"),
                [math.sin(math.pi * i / croak_n) * (0.5 + 0.5 * math.sin(TAU * 40.0 * i / RATE)) for i in range(croak_n)])
    croak = scale(lowpass(croak, 900.0), 0.3)
    chirp_n = frames(0.05)
    chirp = mul(tone(chirp_n, 4200.0), [math.sin(math.pi * i / chirp_n) for i in range(chirp_n)])
    out = mix(bed, pad(croak, 0.4), pad(croak, 0.62), pad(scale(chirp, 0.08), 1.3), pad(scale(chirp, 0.06), 1.42))
    return out[:n]


def footstep(rng):
    n = frames(0.22)
    thud = mul(lowpass(noise(n, rng), 250.0), env_exp(n, 0.003, 0.04))
    crunch = mul(bandpass(noise(n, rng), 2200.0, 0.7), [math.exp(-i / (0.05 * RATE)) * (0.6 + 0.4 * rng.random())
                                                      for i in range(n)])
    return fade_out(normalise(mix(scale(thud, 1.0), scale(crunch, 0.35)), 0.7), 0.03)


SOUNDS = {
    "gunshot": gunshot,
    "duck_quack": duck_quack,
    "duck_hit": duck_hit,
    "wing_flap": wing_flap,
    "button_click": button_click,
    "coin": coin,
    "win_jingle": win_jingle,
    "lose_sting": lose_sting,
    "marsh_ambient": marsh_ambient,
    "footstep": footstep,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "audio")
    os.makedirs(folder, exist_ok=True)
    for index, (name, make) in enumerate(SOUNDS.items()):
        samples = make(random.Random(1000 + index))
        if name != "marsh_ambient":  # the loop must keep its seam; a one-shot must not click
            samples = fade_in(samples, 0.002)
        path = os.path.join(folder, name + ".wav")
        write_wav(path, samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s  {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
