#!/usr/bin/env python3
"""Each screenshot the software-centre description names is a picture in
docs/, the ones README shows, of the size the description gives.
Usage: screenshots_in_docs.py METAINFO DOCS_DIR"""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image

metainfo, docs = sys.argv[1], pathlib.Path(sys.argv[2])
images = ElementTree.parse(metainfo).findall("./screenshots/screenshot/image")
if not images:
    sys.exit(f"{metainfo} names no screenshot")
for image in images:
    picture = docs / image.text.rsplit("/", 1)[-1]
    if not picture.is_file():
        sys.exit(f"{image.text} is not a picture in {docs}")
    given = (int(image.get("width")), int(image.get("height")))
    with Image.open(picture) as opened:
        if opened.size != given:
            sys.exit(f"{picture} is {opened.size}, the description says {given}")
print(f"{len(images)} screenshots, each in {docs}")
