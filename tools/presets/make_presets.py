#!/usr/bin/env python3
"""Writes the factory presets into resources/presets/.

Each preset is the state element the plug-in saves, as a plain XML document, with the preset
marker in a comment right after the declaration (the loader looks for it in the first 4096
bytes). Values are normalised 0..1 like in a saved session; "Noise" and "Filter Type" are the
choice texts. Only what differs from the built-in defaults is listed per preset: the rest is
filled in, so every preset sets every parameter.

Run from the repository root:  python3 tools/presets/make_presets.py
"""
import os

MARKER = "<!--Murlo:"                  # processor/FactoryNames.h: presetMarker
FACTORY_BANK = "Soft Static Field"     # processor/FactoryNames.h: factoryBankName
OUT_DIR = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "presets")

FILTER_TYPES = ["LowPass 2-pole", "LowPass 4-pole", "HighPass 2-pole", "HighPass 4-pole",
                "BandPass 2-pole", "BandPass 4-pole", "Notch 2-pole", "Notch 4-pole"]
TRIP_SYNC_TEXTS = ["64 BARS", "32 BARS", "16 BARS", "8 BARS", "4 BARS", "3 BARS", "2 BARS", "1 BAR",
                   "1/2D", "1/1T", "1/2", "1/4D", "1/2T", "1/4", "1/8D", "1/4T", "1/8", "1/16D",
                   "1/8T", "1/16", "1/32D", "1/16T", "1/32"]

# Built-in defaults, in host registration order (attribute names are parameter names without spaces).
DEFAULTS = [("Noise", FACTORY_BANK)]
for n in range(1, 9):
    DEFAULTS += [(f"Noise{n}Enable", 1.0), (f"Noise{n}Level", 1.0), (f"Noise{n}Pitch", 0.5)]
DEFAULTS += [
    ("Level", 0.5), ("Selector", 0.5), ("Pitch", 0.5), ("OutGain", 0.5),
    ("CrusherBits", 0.0), ("CrusherDownsample", 0.0), ("CrusherMix", 0.5), ("CrusherEnable", 1.0),
    ("FilterEnable", 1.0), ("FilterType", FILTER_TYPES[0]), ("FilterCutoff", 1.0), ("FilterResonance", 0.0),
    ("Routing", 0.0), ("SoftClip", 0.0),
    ("TripSpeed", 0.5), ("TripFuzzy", 0.0), ("TripPhase", 0.0), ("TripCutoff", 0.5), ("TripResonance", 0.5),
    ("TripMode", 0.0), ("TripSync", 1.0), ("TripEnable", 0.0), ("Trigger", 1.0),
    ("Attack", 0.01), ("Release", 0.25), ("Sync", 0.0), ("Bypass", 1.0),
]

# Helpers that turn musical values into normalised ones (the parameters' own laws).
def semitones(st):      return 0.5 + st / 72.0                 # pitch rule, +-36 st
def seconds(s):         return s / 4.0                         # time rule, 0..4 s
def cutoff_hz(hz):      import math; return math.log(hz / 20.0) / math.log(1000.0)   # 20 Hz..20 kHz
def gain_db(db):        return (db + 24.0) / 48.0              # -24..+24 dB, logarithmic
def bits(b):            return (24 - b) / 22.0
def downsample(x):      return (x - 1) / 49.0
def trip_amount(pct):   return (100.0 + pct) * 0.005           # signed -100..100
def synced(text):       return TRIP_SYNC_TEXTS.index(text) / 22.0
def layers(enabled):    return {f"Noise{n}Enable": 1.0 if n in enabled else 0.0 for n in range(1, 9)}

PRESETS = {
    "Init": {},
    "Pads/Slow Tide": {
        **layers({1, 2, 3, 4}),
        "FilterType": "LowPass 4-pole", "FilterCutoff": cutoff_hz(900), "FilterResonance": 0.2,
        "TripEnable": 1.0, "TripSpeed": synced("4 BARS"), "TripCutoff": trip_amount(40),
        "Attack": seconds(2.0), "Release": seconds(3.0), "Selector": 0.3,
    },
    "Pads/Frost Choir": {
        **layers({2, 5, 6}),
        "Pitch": semitones(12), "Noise5Pitch": semitones(7), "Noise6Level": 0.7,
        "FilterType": "HighPass 2-pole", "FilterCutoff": cutoff_hz(400), "FilterResonance": 0.35,
        "TripEnable": 1.0, "TripMode": 1.0, "TripSync": 0.0, "TripSpeed": 0.45, "TripFuzzy": 0.3,
        "TripResonance": trip_amount(25), "Attack": seconds(1.2), "Release": seconds(2.4),
    },
    "Textures/Rusty Radio": {
        **layers({3, 7}),
        "CrusherBits": bits(9), "CrusherDownsample": downsample(6), "CrusherMix": 0.75,
        "FilterType": "BandPass 2-pole", "FilterCutoff": cutoff_hz(1800), "FilterResonance": 0.45,
        "Routing": 1.0, "SoftClip": 1.0, "OutGain": gain_db(-3),
    },
    "Textures/Deep Rumble": {
        **layers({1, 4, 8}),
        "Pitch": semitones(-12), "Noise8Pitch": semitones(-5),
        "FilterType": "LowPass 4-pole", "FilterCutoff": cutoff_hz(160), "FilterResonance": 0.25,
        "OutGain": gain_db(6), "SoftClip": 1.0, "Release": seconds(2.0),
    },
    "Rhythmic/Pulse Gate": {
        "FilterType": "LowPass 2-pole", "FilterCutoff": cutoff_hz(700), "FilterResonance": 0.5,
        "TripEnable": 1.0, "TripSpeed": synced("1/8"), "TripCutoff": trip_amount(85),
        "Sync": 1.0, "Attack": 0.0, "Release": seconds(0.2),
    },
    "Rhythmic/Stutter Dust": {
        **layers({2, 3, 6, 7}),
        "TripEnable": 1.0, "TripMode": 1.0, "TripSpeed": synced("1/16"), "TripFuzzy": 0.4,
        "TripCutoff": trip_amount(-50), "CrusherBits": bits(12), "CrusherMix": 0.6,
        "FilterType": "Notch 2-pole", "FilterCutoff": cutoff_hz(2500), "FilterResonance": 0.3,
    },
    "Ambient/Drifting Layers": {
        **{f"Noise{n}Level": lvl for n, lvl in zip(range(1, 9), [0.9, 0.8, 0.7, 0.85, 0.6, 0.75, 0.65, 0.8])},
        **{f"Noise{n}Pitch": semitones(st) for n, st in zip(range(1, 9), [0, 5, 7, 12, -12, -5, 3, 0])},
        "TripEnable": 1.0, "TripSpeed": synced("16 BARS"), "TripPhase": 0.25,
        "FilterType": "LowPass 2-pole", "FilterCutoff": cutoff_hz(5000),
        "Attack": seconds(3.0), "Release": seconds(4.0), "Level": 0.6,
    },
}


def number(value):
    text = repr(float(value))
    return text


def preset_text(changes):
    values = dict(DEFAULTS)
    for key, value in changes.items():
        assert key in values, key
        values[key] = value
    attributes = []
    for key, _ in DEFAULTS:
        value = values[key]
        if isinstance(value, str):
            assert key in ("Noise", "FilterType")
            attributes.append(f'{key}="{value}"')
        else:
            assert 0.0 <= value <= 1.0, (key, value)
            attributes.append(f'{key}="{number(value)}"')
    attributes += ['CrossFadeMs="5000"', 'Version="1.2.2"']
    return ('<?xml version="1.0" encoding="UTF-8"?>\r\n'
            f'{MARKER} Korvex factory preset -->\r\n'
            '<Murlo_SETTINGS ' + "\r\n                ".join(attributes) + '/>\r\n')


def main():
    for name, changes in PRESETS.items():
        path = os.path.join(OUT_DIR, name + ".kxp")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(preset_text(changes))


if __name__ == "__main__":
    main()
