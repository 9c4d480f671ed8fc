#!/usr/bin/python3
"""Writes the face the game brings with it where the system has no font service (Windows, the
browser): Sawarabi Gothic Medium from Debian's fonts-sawarabi-gothic, cut down to the characters
the game can show (every text of its sources and of the platform's, and every catalogue), plus
printable ASCII. Written the same, byte for byte, from the same inputs.

Usage: make-font.py SOURCE_DIR OUTPUT_DIR
  writes OUTPUT_DIR/data/fonts/volukira-gothic.ttf and OUTPUT_DIR/data/fonts/LICENSE-sawarabi-gothic.txt
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

FACE = "/usr/share/fonts/truetype/sawarabi-gothic/sawarabi-gothic-medium.ttf"
FACE_COPYRIGHT = "/usr/share/doc/fonts-sawarabi-gothic/copyright"

STRING = re.compile(r'^(?:msgid|msgstr(?:\[\d+\])?)?\s*"((?:[^"\\]|\\.)*)"\s*$')


def texts_of(po_path):
    """Every msgid and msgstr of a catalogue or template, escapes undone."""
    texts = []
    with open(po_path, encoding="utf-8") as po:
        for line in po:
            match = STRING.match(line.strip())
            if match:
                texts.append(match.group(1).encode("latin-1", "backslashreplace")
                             .decode("unicode_escape") if "\\" in match.group(1) else match.group(1))
    return texts


def characters(source_dir, scratch):
    extract = os.path.join(source_dir, "data", "po", "extract-texts.sh")
    pots = []
    for mode in ("--all", "--overlay"):
        pot = os.path.join(scratch, mode.strip("-") + ".pot")
        subprocess.run(["bash", extract, mode, source_dir, pot], check=True)
        pots.append(pot)
    po_dir = os.path.join(source_dir, "data", "po")
    pots += sorted(os.path.join(po_dir, name) for name in os.listdir(po_dir) if name.endswith((".po", ".pot")))
    wanted = {chr(code) for code in range(0x20, 0x7F)}
    for pot in pots:
        for text in texts_of(pot):
            wanted.update(text)
    wanted.discard("\n")
    return sorted(wanted)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_dir, output_dir = (os.path.abspath(arg) for arg in sys.argv[1:])
    fonts = os.path.join(output_dir, "data", "fonts")
    os.makedirs(fonts, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        wanted = characters(source_dir, scratch)
    face = TTFont(FACE, recalcTimestamp=False)  # the face keeps its own date: the same bytes every time
    missing = [c for c in wanted if ord(c) not in face.getBestCmap()]
    if missing:
        sys.exit("make-font: the face has no glyph for " + " ".join("U+%04X" % ord(c) for c in missing))
    options = subset.Options()
    options.name_IDs = ["*"]        # the copyright and licence records stay with the face
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["FFTM", "feat", "morx"]  # Apple and FontForge tables the cut has no use for
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in wanted])
    subsetter.subset(face)
    face.save(os.path.join(fonts, "volukira-gothic.ttf"))
    shutil.copyfile(FACE_COPYRIGHT, os.path.join(fonts, "LICENSE-sawarabi-gothic.txt"))
    print("make-font: %d characters in data/fonts/volukira-gothic.ttf" % len(wanted))


if __name__ == "__main__":
    main()
