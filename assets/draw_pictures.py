#!/usr/bin/python3
"""Draws Lullbrook's pictures and application icon and writes them into assets/.

Run with Debian's python3 and python3-pil (an optional argument names another
output folder); the typefaces come from
fonts-liberation. Every run writes the same bytes, and every icon file is
checked against the size its format dictates before the script ends.

Outputs:
  playing.ico, stop.ico, play.ico  82 x 23, 32-bit with alpha, one image each
  about.ico                        210 x 226, 256-colour palette, all opaque
  lullbrook.ico                    the application icon at 16, 32 and 48 px
  <name>@2x.ico, about@2x.png      each of the above drawn at twice its size,
                                   for screens of high pixel density
  icons/hicolor/<N>x<N>/apps/org.lullbrook.Lullbrook.png (16 to 256 px) and
  icons/hicolor/scalable/apps/org.lullbrook.Lullbrook.svg for the desktop
"""

import math
import pathlib
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

ASSETS = pathlib.Path(__file__).resolve().parent
FONTS = pathlib.Path("/usr/share/fonts/truetype/liberation")

# Shapes are drawn at this many times the final size and averaged down, which
# gives smooth edges without the blur of a resampling filter.
SUPERSAMPLE = 4

TRANSPARENT = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def font(name, size):
    return ImageFont.truetype(str(FONTS / f"{name}.ttf"), size)


class ScaledDraw:
    """ImageDraw on a supersampled mask, addressed in the pixels of the
    picture's ordinary size, whatever size the picture is drawn at."""

    def __init__(self, mask, factor):
        self._draw = ImageDraw.Draw(mask)
        self._factor = factor

    def _scale(self, points):
        return [round(value * self._factor) for value in points]

    def ellipse(self, box):
        self._draw.ellipse(self._scale(box), fill=255)

    def rounded_rectangle(self, box, radius):
        self._draw.rounded_rectangle(self._scale(box), radius * self._factor, fill=255)

    def rectangle(self, box):
        self._draw.rectangle(self._scale(box), fill=255)

    def polygon(self, points):
        flat = [value for point in points for value in point]
        self._draw.polygon(self._scale(flat), fill=255)

    def arc(self, box, start, end, width):
        self._draw.arc(self._scale(box), start, end, fill=255, width=round(width * self._factor))

    def text(self, position, words, face, size):
        scaled_font = font(face, size * self._factor)
        self._draw.text(self._scale(position), words, font=scaled_font, fill=255)


class Canvas:
    """An RGBA picture painted in layers, each a colour seen through a shape.
    A scale of 2 draws the same picture at twice its size, for screens of high
    pixel density; shapes are still given in the ordinary size's pixels."""

    def __init__(self, width, height, background=TRANSPARENT, scale=1):
        self.scale = scale
        self.image = Image.new("RGBA", (width * scale, height * scale), background)

    def shape(self, draw_shape):
        big = Image.new("L", (self.image.width * SUPERSAMPLE, self.image.height * SUPERSAMPLE), 0)
        draw_shape(ScaledDraw(big, SUPERSAMPLE * self.scale))
        return big.reduce(SUPERSAMPLE)

    def paint(self, colour, draw_shape):
        self.paint_mask(colour, self.shape(draw_shape))

    def paint_mask(self, colour, mask):
        layer = Image.new("RGBA", self.image.size, colour)
        opacity = colour[3] if len(colour) == 4 else 255
        layer.putalpha(mask.point(lambda coverage: coverage * opacity // 255))
        self.image.alpha_composite(layer)


# ---------------------------------------------------------------------------
# The three button pictures: a rounded black square with a sign, then a word.

STATUS_SIZE = (82, 23)
STATUS_FACE = ("LiberationSans-Bold", 12)


def draw_loudspeaker(canvas):
    blue = (64, 156, 255, 255)
    canvas.paint(blue, lambda d: d.rectangle((5, 9, 8.5, 14)))
    canvas.paint(blue, lambda d: d.polygon([(8, 9), (12.5, 5), (12.5, 18), (8, 14)]))
    for radius, width in ((3.5, 1.6), (6.5, 1.6)):
        box = (12 - radius, 11.5 - radius, 12 + radius, 11.5 + radius)
        canvas.paint(blue, lambda d, box=box, width=width: d.arc(box, -50, 50, width))


def draw_stop_sign(canvas):
    canvas.paint((236, 48, 48, 255), lambda d: d.rounded_rectangle((6, 6, 17, 17), 1.2))


def draw_play_sign(canvas):
    # The triangle's centre of mass sits a little right of the square's centre,
    # which is where the eye expects it.
    canvas.paint((54, 206, 72, 255), lambda d: d.polygon([(7.5, 5), (18, 11.5), (7.5, 18)]))


def draw_status_picture(sign, word, scale=1):
    canvas = Canvas(*STATUS_SIZE, scale=scale)
    canvas.paint((0, 0, 0, 255), lambda d: d.rounded_rectangle((0, 0, 23, 23), 4.5))
    sign(canvas)
    # The word is rendered at its final size so the font's hinting keeps the
    # stems on whole pixels; supersampled text looks soft at nine pixels tall.
    face_name, points = STATUS_FACE
    face = font(face_name, points * scale)
    mask = Image.new("L", canvas.image.size, 0)
    left, top, right, bottom = face.getbbox(word)
    y = (canvas.image.height - (bottom - top)) // 2 - top
    ImageDraw.Draw(mask).text((27 * scale, y), word, font=face, fill=255)
    canvas.paint_mask((0, 0, 0, 255), mask)
    return canvas.image


# ---------------------------------------------------------------------------
# The about picture: Lull the owl dozing in headphones under a night sky.

ABOUT_SIZE = (210, 226)
WEB_ADDRESS = "www.lullbrook.org"


def outlined_ellipse(canvas, box, fill, stroke=1.6, ink=(52, 40, 78, 255)):
    left, top, right, bottom = box
    canvas.paint(ink, lambda d: d.ellipse((left - stroke, top - stroke, right + stroke, bottom + stroke)))
    canvas.paint(fill, lambda d: d.ellipse(box))


def star(centre, outer, inner):
    cx, cy = centre
    points = []
    for corner in range(10):
        radius = outer if corner % 2 == 0 else inner
        angle = math.pi / 5 * corner - math.pi / 2
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def draw_night_sky(canvas):
    canvas.paint((226, 234, 252, 255), lambda d: d.ellipse((12, 6, 198, 192)))
    moon = canvas.shape(lambda d: d.ellipse((34, 22, 62, 50)))
    bite = canvas.shape(lambda d: d.ellipse((42, 16, 70, 44)))
    crescent = Image.composite(Image.new("L", moon.size, 0), moon, bite)
    canvas.paint_mask((255, 214, 92, 255), crescent)
    for centre, outer in (((88, 20), 3.5), ((182, 60), 4.5), ((28, 136), 3.5), ((184, 130), 3)):
        canvas.paint((255, 214, 92, 255), lambda d, c=centre, o=outer: d.polygon(star(c, o, o * 0.45)))


def draw_branch(canvas):
    bark = (132, 90, 58, 255)
    canvas.paint(bark, lambda d: d.rounded_rectangle((22, 176, 188, 186), 5))
    canvas.paint(bark, lambda d: d.polygon([(160, 178), (186, 164), (189, 168), (168, 182)]))
    canvas.paint((98, 168, 88, 255), lambda d: d.ellipse((178, 156, 194, 166)))
    canvas.paint((156, 112, 78, 255), lambda d: d.rounded_rectangle((28, 177.5, 182, 180), 1.2))


def draw_owl_body(canvas):
    plum = (128, 108, 190, 255)
    ink = (52, 40, 78, 255)
    # Ear tufts first, so the head overlaps their roots.
    for tuft in ([(62, 70), (60, 40), (86, 58)], [(148, 70), (150, 40), (124, 58)]):
        canvas.paint(ink, lambda d, t=tuft: d.polygon([(x + (1 if x > 105 else -1), y - 1.5) for x, y in t]))
        canvas.paint(plum, lambda d, t=tuft: d.polygon(t))
    outlined_ellipse(canvas, (50, 52, 160, 178), plum)
    # Wings fold against the sides.
    outlined_ellipse(canvas, (42, 112, 66, 164), (106, 88, 168, 255))
    outlined_ellipse(canvas, (144, 112, 168, 164), (106, 88, 168, 255))
    canvas.paint((244, 230, 206, 255), lambda d: d.ellipse((72, 112, 138, 174)))
    for row, y in enumerate((126, 138, 150)):
        xs = (90, 105, 120) if row % 2 == 0 else (97.5, 112.5)
        for x in xs:
            canvas.paint((214, 196, 172, 255), lambda d, x=x, y=y: d.arc((x - 5, y - 5, x + 5, y + 5), 20, 160, 1.4))
    for x in (88, 122):
        canvas.paint((238, 150, 60, 255), lambda d, x=x: d.ellipse((x - 9, 173, x + 9, 181)))


def draw_owl_face(canvas):
    ink = (52, 40, 78, 255)
    for x in (82, 128):
        canvas.paint((250, 244, 232, 255), lambda d, x=x: d.ellipse((x - 20, 76, x + 20, 116)))
        # Closed, contented eyes: a downward curve with three lashes.
        canvas.paint(ink, lambda d, x=x: d.arc((x - 11, 84, x + 11, 104), 20, 160, 2.6))
        for lash in (-1, 0, 1):
            angle = math.radians(90 + lash * 35)
            inner = (x + 10 * math.cos(angle), 94 + 10 * math.sin(angle))
            outer = (x + 14.5 * math.cos(angle), 94 + 14.5 * math.sin(angle))
            canvas.paint(ink, lambda d, a=inner, b=outer: d.polygon(thick_line(a, b, 0.8)))
        canvas.paint((255, 150, 170, 150), lambda d, x=x: d.ellipse((x - 8, 108, x + 8, 116)))
    canvas.paint((238, 150, 60, 255), lambda d: d.polygon([(98, 106), (112, 106), (105, 118)]))


def thick_line(start, end, half_width):
    (x0, y0), (x1, y1) = start, end
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = (y0 - y1) / length * half_width, (x1 - x0) / length * half_width
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def draw_headphones(canvas):
    band = (70, 72, 92, 255)
    canvas.paint((40, 40, 56, 255), lambda d: d.arc((40, 32, 170, 162), 188, 352, 10))
    canvas.paint(band, lambda d: d.arc((41.5, 33.5, 168.5, 160.5), 190, 350, 7))
    for left in (36, 156):
        canvas.paint((40, 40, 56, 255), lambda d, l=left: d.rounded_rectangle((l - 1.5, 78.5, l + 19.5, 123.5), 8))
        canvas.paint((236, 92, 84, 255), lambda d, l=left: d.rounded_rectangle((l, 80, l + 18, 122), 7))
        canvas.paint((255, 150, 136, 255), lambda d, l=left: d.rounded_rectangle((l + 4, 85, l + 8, 104), 2))


def draw_snores(canvas):
    for (x, y), size in (((150, 28), 15), ((168, 13), 11), ((182, 2), 8)):
        canvas.paint((70, 104, 190, 255), lambda d, x=x, y=y, s=size: d.text((x, y), "Z", "LiberationSans-Bold", s))


def draw_about_picture(scale=1):
    canvas = Canvas(*ABOUT_SIZE, background=WHITE, scale=scale)
    draw_night_sky(canvas)
    draw_branch(canvas)
    draw_owl_body(canvas)
    draw_headphones(canvas)
    draw_owl_face(canvas)
    draw_snores(canvas)
    caption_face = font("LiberationMono-Bold", 16 * scale)
    left, top, right, bottom = caption_face.getbbox(WEB_ADDRESS)
    mask = Image.new("L", canvas.image.size, 0)
    x = (canvas.image.width - (right - left)) // 2 - left
    ImageDraw.Draw(mask).text((x, 202 * scale - top), WEB_ADDRESS, font=caption_face, fill=255)
    canvas.paint_mask((34, 52, 112, 255), mask)
    return canvas.image.convert("RGB")


# ---------------------------------------------------------------------------
# The application icon: a loudspeaker cone seen from the front.

ICON_SIZES = (16, 32, 48)
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)
APPLICATION_ID = "org.lullbrook.Lullbrook"


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def cone_colour(u, v, pixel):
    """Straight RGBA of the point (u, v) of the unit disc; pixel is one pixel's width there."""
    r = math.hypot(u, v)
    # Light falls from the top left: positive towards it.
    light = (-u - v) / math.sqrt(2)
    if r > 1.0:
        return None
    # A thin dark outline keeps the rim visible on light backgrounds; at small
    # sizes the silver band grows so it still covers whole pixels.
    edge = max(0.03, 0.6 * pixel)
    rim_inner = 0.80 - 0.6 * pixel
    if r > 1.0 - edge:
        return (70, 76, 88)
    if r > rim_inner:
        middle = (rim_inner + 1.0 - edge) / 2
        half_width = (1.0 - edge - rim_inner) / 2
        silver = mix((132, 138, 150), (238, 242, 248), 0.5 + 0.5 * light / max(r, 1e-9))
        return mix(silver, (250, 252, 255), 1.0 - abs(r - middle) / half_width * 1.6)
    if r > 0.78 and pixel < 0.05:
        return (24, 28, 44)
    if r > 0.66:
        # The rubber surround: a rolled edge lit on one side.
        roll = math.cos((r - 0.72) / 0.06 * math.pi / 2)
        return mix((10, 20, 52), (64, 92, 160), 0.35 * roll + 0.35 * roll * light / max(r, 1e-9))
    if r > 0.32:
        depth = (r - 0.32) / 0.34
        base = mix((14, 30, 82), (30, 58, 138), depth)
        ridge = 0.5 + 0.5 * math.cos(depth * math.pi * 6) if pixel < 0.05 else 0.5
        return mix(base, (48, 82, 170), 0.18 * ridge - 0.2 * light / max(r, 1e-9))
    # The dust cap: a dome with a highlight towards the light.
    hx, hy = u + 0.12, v + 0.12
    glow = 1.0 - min(1.0, math.hypot(hx, hy) / 0.3)
    return mix((18, 38, 104), (138, 176, 240), glow * glow)


def draw_application_icon(size):
    samples = 8 if size <= 64 else 2
    pixel = 2.0 / size
    image = Image.new("RGBA", (size, size))
    for py in range(size):
        for px in range(size):
            covered, red, green, blue = 0, 0.0, 0.0, 0.0
            for sy in range(samples):
                for sx in range(samples):
                    u = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    v = ((py + (sy + 0.5) / samples) / size) * 2 - 1
                    colour = cone_colour(u, v, pixel)
                    if colour is not None:
                        covered += 1
                        red, green, blue = red + colour[0], green + colour[1], blue + colour[2]
            if covered:
                alpha = round(255 * covered / samples**2)
                image.putpixel((px, py), (round(red / covered), round(green / covered), round(blue / covered), alpha))
    return image


def svg_stops(stops):
    return "".join(f'<stop offset="{offset:g}" stop-color="rgb({r},{g},{b})"/>' for offset, (r, g, b) in stops)


def draw_scalable_icon():
    """The same cone as draw_application_icon, as gradients on a 256-unit disc:
    the outline, the silver rim lit from the top left, the dark rubber
    surround, the ridged cone and the dust cap with its highlight."""
    rings = [
        (1.00, "rgb(70,76,88)"),
        (0.97, "url(#rim)"),
        (0.80, "rgb(24,28,44)"),
        (0.78, "url(#surround)"),
        (0.66, "url(#cone)"),
        (0.32, "url(#cap)"),
    ]
    radius = 128
    defs = (
        '<linearGradient id="rim" x1="0" y1="0" x2="1" y2="1">'
        + svg_stops([(0.15, (250, 252, 255)), (0.5, (190, 196, 206)), (0.85, (132, 138, 150))])
        + "</linearGradient>"
        + '<radialGradient id="surround" cx="128" cy="128" r="99.84" gradientUnits="userSpaceOnUse">'
        + svg_stops([(0.85, (10, 20, 52)), (0.92, (40, 62, 128)), (1, (10, 20, 52))])
        + "</radialGradient>"
        + '<radialGradient id="cone" cx="128" cy="128" r="84.48" gradientUnits="userSpaceOnUse">'
        + svg_stops([(0.48, (14, 30, 82)), (0.66, (34, 62, 140)), (0.7, (22, 44, 110)),
                     (0.85, (42, 72, 156)), (0.89, (26, 50, 124)), (1, (30, 58, 138))])
        + "</radialGradient>"
        + '<radialGradient id="cap" cx="112.64" cy="112.64" r="38.4" gradientUnits="userSpaceOnUse">'
        + svg_stops([(0, (138, 176, 240)), (1, (18, 38, 104))])
        + "</radialGradient>"
    )
    circles = "".join(
        f'<circle cx="{radius}" cy="{radius}" r="{share * radius:g}" fill="{fill}"/>' for share, fill in rings
    )
    # The rim's bright crest runs round its middle.
    crest = f'<circle cx="{radius}" cy="{radius}" r="{0.885 * radius:g}" fill="none" stroke="white" stroke-opacity="0.45" stroke-width="4"/>'
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        f"<defs>{defs}</defs>\n{circles}\n{crest}\n</svg>\n"
    )


# ---------------------------------------------------------------------------
# Icon files: BMP images inside an icon directory.


def bitmap_header(width, height, bits, image_bytes, colours_used):
    # The height counts the colour bitmap and the mask stacked on each other.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, image_bytes, 0, 0, colours_used, 0)


def mask_rows(width, height, transparent):
    """The 1-bit mask, bottom row first, rows padded to whole 32-bit words."""
    stride = (width + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return b"".join(rows)


def bgra_entry(image):
    width, height = image.size
    pixels = image.load()
    colour = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b, a = pixels[x, y]
            colour += bytes((b, g, r, a)) if a else bytes(4)
    mask = mask_rows(width, height, lambda x, y: pixels[x, y][3] == 0)
    return width, height, 0, 32, bitmap_header(width, height, 32, len(colour) + len(mask), 0) + colour + mask


def quantized(image):
    return image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def palette_entry(image):
    width, height = image.size
    indexed = quantized(image)
    rgb = indexed.getpalette()[: 256 * 3]
    rgb += [0] * (256 * 3 - len(rgb))
    palette = b"".join(bytes((rgb[i + 2], rgb[i + 1], rgb[i], 0)) for i in range(0, 256 * 3, 3))
    stride = (width + 3) // 4 * 4
    indices = indexed.tobytes()
    colour = b"".join(indices[y * width : (y + 1) * width].ljust(stride, b"\0") for y in reversed(range(height)))
    mask = mask_rows(width, height, lambda x, y: False)
    header = bitmap_header(width, height, 8, len(colour) + len(mask), 256)
    return width, height, 0, 8, header + palette + colour + mask


def icon_file(entries):
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(directory) + 16 * len(entries)
    records, bodies = b"", b""
    for width, height, colour_count, bits, body in entries:
        records += struct.pack("<BBBBHHII", width % 256, height % 256, colour_count, 0, 1, bits, len(body), offset)
        bodies += body
        offset += len(body)
    return directory + records + bodies


def write(folder, name, data, expected_size):
    assert len(data) == expected_size, f"{name}: {len(data)} bytes, expected {expected_size}"
    (folder / name).write_bytes(data)


def bgra_bytes(width, height):
    return 16 + 40 + width * height * 4 + height * ((width + 31) // 32 * 4)


def palette_bytes(width, height):
    return 16 + 40 + 1024 + height * ((width + 3) // 4 * 4) + height * ((width + 31) // 32 * 4)


def double_size_name(name):
    """play.ico -> play@2x.ico: the same picture drawn at twice its size."""
    stem, suffix = name.rsplit(".", 1)
    return f"{stem}@2x.{suffix}"


def write_pictures(folder):
    status_bytes = 6 + bgra_bytes(*STATUS_SIZE)
    assert status_bytes == 7882
    for name, sign, word in (
        ("playing.ico", draw_loudspeaker, "PLAYING"),
        ("stop.ico", draw_stop_sign, "STOP"),
        ("play.ico", draw_play_sign, "PLAY"),
    ):
        for scale in (1, 2):
            data = icon_file([bgra_entry(draw_status_picture(sign, word, scale))])
            width, height = STATUS_SIZE
            write(folder, name if scale == 1 else double_size_name(name), data, 6 + bgra_bytes(width * scale, height * scale))

    about_bytes = 6 + palette_bytes(*ABOUT_SIZE)
    assert about_bytes == 55326
    write(folder, "about.ico", icon_file([palette_entry(draw_about_picture())]), about_bytes)
    # An icon file cannot describe an image wider than 256 pixels, so the
    # about picture at twice its size is a PNG, in the same 256 colours.
    quantized(draw_about_picture(2)).save(folder / "about@2x.png", optimize=False)


def write_application_icons(folder):
    all_sizes = sorted(set(PNG_SIZES) | {2 * n for n in ICON_SIZES})
    icons = {size: draw_application_icon(size) for size in all_sizes}
    for name, sizes in (("lullbrook.ico", ICON_SIZES), ("lullbrook@2x.ico", [2 * n for n in ICON_SIZES])):
        icon_bytes = 6 + sum(bgra_bytes(n, n) for n in sizes)
        write(folder, name, icon_file([bgra_entry(icons[n]) for n in sizes]), icon_bytes)
    # The desktop finds the icon by the application's id.
    themed = folder / "icons" / "hicolor"
    for size in PNG_SIZES:
        png_folder = themed / f"{size}x{size}" / "apps"
        png_folder.mkdir(parents=True, exist_ok=True)
        icons[size].save(png_folder / f"{APPLICATION_ID}.png", optimize=False)
    (themed / "scalable" / "apps").mkdir(parents=True, exist_ok=True)
    (themed / "scalable" / "apps" / f"{APPLICATION_ID}.svg").write_text(draw_scalable_icon())


def main(folder):
    folder.mkdir(parents=True, exist_ok=True)
    write_pictures(folder)
    write_application_icons(folder)


if __name__ == "__main__":
    # An optional folder argument draws elsewhere, so the committed files can
    # be compared with a fresh drawing.
    main(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ASSETS)
