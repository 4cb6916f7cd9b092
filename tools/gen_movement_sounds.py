#!/usr/bin/env python3
"""Synthesises the player's movement sounds into content/audio/ (mono, 16-bit, 22050 Hz):
for every surface two footsteps, a jump and a landing, and two ladder steps.

Run from anywhere: python3 tools/gen_movement_sounds.py [output folder]
Made from the same noise and filter helpers as gen_sounds.py, with fixed seeds.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sounds import (RATE, bandpass, env_exp, fade_in, fade_out, frames, highpass, lowpass, mix, mul,  # noqa: E402
                        noise, normalise, pad, scale, tone, write_wav)

# surface: (thud cutoff Hz, crunch centre Hz, crunch q, crunch amount, crunch decay s, ring Hz or 0, wet)
SURFACES = {
    "generic": (260.0, 2000.0, 0.7, 0.35, 0.05, 0.0, 0.0),
    "grass": (220.0, 3200.0, 0.5, 0.45, 0.06, 0.0, 0.0),
    "mud": (140.0, 700.0, 1.2, 0.30, 0.09, 0.0, 0.5),
    "water": (180.0, 1200.0, 0.8, 0.20, 0.12, 0.0, 1.0),
    "wood": (320.0, 900.0, 2.5, 0.50, 0.04, 420.0, 0.0),
    "reeds": (200.0, 4200.0, 0.6, 0.60, 0.08, 0.0, 0.0),
    "metal": (400.0, 2600.0, 6.0, 0.40, 0.05, 1850.0, 0.0),
    "concrete": (300.0, 2400.0, 1.0, 0.30, 0.03, 0.0, 0.0),
    "flesh": (160.0, 600.0, 1.5, 0.25, 0.05, 0.0, 0.3),
    "feathers": (240.0, 5200.0, 0.5, 0.25, 0.07, 0.0, 0.0),
    "sand": (200.0, 3800.0, 0.6, 0.50, 0.05, 0.0, 0.0),
}


def splash(n, rng, amount):
    """Bubbly wet noise: band-passed bursts with a wobbling centre."""
    if amount <= 0.0:
        return [0.0] * n
    wob = [900.0 + 500.0 * math.sin(i / RATE * 2.0 * math.pi * 23.0) for i in range(n)]
    wet = mul(lowpass(noise(n, rng), wob), env_exp(n, 0.01, 0.08))
    return scale(highpass(wet, 300.0), amount)


def step(rng, surface, weight=1.0, length=0.22):
    thud_c, crunch_c, q, crunch, decay, ring, wet = SURFACES[surface]
    n = frames(length)
    jitter = 0.9 + 0.2 * rng.random()
    thud = mul(lowpass(noise(n, rng), thud_c * jitter), env_exp(n, 0.003, 0.04 * weight))
    grit = mul(bandpass(noise(n, rng), crunch_c * jitter, q),
               [math.exp(-i / (decay * RATE)) * (0.6 + 0.4 * rng.random()) for i in range(n)])
    layers = [scale(thud, 1.0), scale(grit, crunch), splash(n, rng, wet)]
    if ring > 0.0:
        layers.append(mul(tone(n, ring * jitter), env_exp(n, 0.001, 0.06)))
    return fade_out(normalise(mix(*layers), 0.55 + 0.15 * weight), 0.03)


def jump(rng, surface):
    # A push-off: a light scuff and a short breath of cloth.
    push = step(rng, surface, 0.6, 0.18)
    cloth = mul(bandpass(noise(frames(0.18), rng), 1500.0, 0.8), env_exp(frames(0.18), 0.03, 0.05))
    return fade_out(normalise(mix(scale(push, 0.8), scale(cloth, 0.3)), 0.55), 0.03)


def land(rng, surface):
    # Both feet, a heavier thud and a second, softer contact just after.
    first = step(rng, surface, 1.6, 0.3)
    second = pad(scale(step(rng, surface, 1.0, 0.2), 0.5), 0.06)
    return fade_out(normalise(mix(first, second)[: frames(0.3)], 0.8), 0.04)


def ladder_step(rng):
    n = frames(0.2)
    knock = mul(bandpass(noise(n, rng), 650.0, 3.0), env_exp(n, 0.001, 0.035))
    ring = mul(tone(n, 980.0 * (0.95 + 0.1 * rng.random())), env_exp(n, 0.001, 0.05))
    return fade_out(normalise(mix(knock, scale(ring, 0.25)), 0.6), 0.03)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "audio")
    os.makedirs(folder, exist_ok=True)
    sounds = {}
    for surface in SURFACES:
        sounds[f"step_{surface}_1"] = lambda rng, s=surface: step(rng, s)
        sounds[f"step_{surface}_2"] = lambda rng, s=surface: step(rng, s)
        sounds[f"jump_{surface}"] = lambda rng, s=surface: jump(rng, s)
        sounds[f"land_{surface}"] = lambda rng, s=surface: land(rng, s)
    sounds["ladder_step_1"] = ladder_step
    sounds["ladder_step_2"] = ladder_step
    for index, (name, make) in enumerate(sounds.items()):
        samples = fade_in(make(random.Random(5000 + index)), 0.002)
        path = os.path.join(folder, name + ".wav")
        write_wav(path, samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s  {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
