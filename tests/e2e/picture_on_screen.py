#!/usr/bin/python3
"""Finds a stored picture, unscaled, in a screenshot, and measures how its
words read there.

Usage: picture_on_screen.py SHOT.png PICTURE_FILE
Prints "found X Y contrast C": where the picture's fully opaque pixels all
appear unchanged, and the contrast ratio (as accessibility guidelines define
it) between the median of the word's ink and the median of what the screen
shows around it, the word being what the picture draws right of the first
quarter of its width. Prints "not found" and exits 1 when the picture is not
there unscaled.
"""

import statistics
import sys

from PIL import Image


def luminance(rgb):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4

    r, g, b = rgb[:3]
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def find(shot, picture):
    opaque = [(x, y, picture.getpixel((x, y))[:3]) for y in range(picture.height)
              for x in range(picture.width) if picture.getpixel((x, y))[3] == 255]
    for top in range(shot.height - picture.height + 1):
        for left in range(shot.width - picture.width + 1):
            if all(shot.getpixel((left + x, top + y)) == rgb for x, y, rgb in opaque):
                return left, top
    return None


def word_contrast(shot, at, picture):
    word = [(x, y) for y in range(picture.height) for x in range(picture.width // 4, picture.width)
            if picture.getpixel((x, y))[3] > 0]
    xs, ys = [x for x, _ in word], [y for _, y in word]
    ink, around = [], []
    for y in range(min(ys), max(ys) + 1):
        for x in range(min(xs), max(xs) + 1):
            alpha = picture.getpixel((x, y))[3]
            shown = luminance(shot.getpixel((at[0] + x, at[1] + y)))
            if alpha == 255:
                ink.append(shown)
            elif alpha == 0:
                around.append(shown)
    a, b = statistics.median(ink), statistics.median(around)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def main(shot_file, picture_file):
    shot = Image.open(shot_file).convert("RGB")
    picture = Image.open(picture_file).convert("RGBA")
    at = find(shot, picture)
    if at is None:
        print("not found")
        return 1
    print(f"found {at[0]} {at[1]} contrast {word_contrast(shot, at, picture):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
