"""Shared drawing helpers for the art scripts: one palette, supersampled shapes, soft shadows and
checked PNG output, so that every generated picture has the same soft, rounded look."""

import json
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Shapes are drawn this many times larger and scaled down, which gives clean anti-aliased edges.
SS = 4

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(REPO, "assets")
SPRITES = os.path.join(ASSETS, "Sprites")

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# The colour emoji font holds bitmaps of one size only; other sizes are refused.
EMOJI_NATIVE_SIZE = 109

# The palette: bright, warm, slightly pastel colours on a deep indigo ink.
INK = (59, 52, 112)
WHITE = (255, 255, 255)
# One theme per chapter: the main colour and a lighter partner for gradients; the gift box takes the main hue.
THEMES = {
    "Animals": {"main": (255, 152, 64), "light": (255, 214, 120)},
    "Fruits": {"main": (96, 198, 88), "light": (196, 240, 130)},
    "Sea": {"main": (52, 160, 236), "light": (130, 222, 250)},
    "Space": {"main": (120, 92, 224), "light": (196, 150, 250)},
    "Sweets": {"main": (255, 112, 168), "light": (255, 190, 214)},
    "Toys": {"main": (38, 184, 168), "light": (140, 232, 212)},
}


def fail(message):
    print(f"error: {message}", file=sys.stderr)
    sys.exit(1)


def require_file(path, package):
    if not os.path.isfile(path):
        fail(f"{path} is missing; install the Debian package {package} (scripts/install-deps --pipeline)")


def lighten(c, t):
    return tuple(int(round(v + (255 - v) * t)) for v in c[:3])


def darken(c, t):
    return tuple(int(round(v * (1 - t))) for v in c[:3])


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def new(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def down(img, size=None):
    """Scales a supersampled picture to its final size."""
    if size is None:
        size = (img.width // SS, img.height // SS)
    return img.resize(size, Image.LANCZOS)


def mask_rounded(w, h, box, r):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=r, fill=255)
    return m


def mask_ellipse(w, h, box):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m


def mask_polygon(w, h, points):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).polygon(points, fill=255)
    return m


def vgradient(w, h, top, bottom, y0=0, y1=None):
    """A vertical colour ramp between rows y0 and y1 (clamped outside them)."""
    if y1 is None:
        y1 = h
    t = np.clip((np.arange(h, dtype=np.float32) - y0) / max(1, y1 - y0), 0, 1)[:, None]
    a = np.array(top[:3], np.float32)
    b = np.array(bottom[:3], np.float32)
    rows = a + (b - a) * t[..., None]
    arr = np.broadcast_to(rows, (h, w, 3)).astype(np.uint8)
    img = Image.fromarray(np.ascontiguousarray(arr), "RGB").convert("RGBA")
    return img


def radial(w, h, cx, cy, radius, inner, outer):
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    t = np.clip(np.hypot(xx - cx, yy - cy) / radius, 0, 1)[..., None]
    a = np.array(inner[:3], np.float32)
    b = np.array(outer[:3], np.float32)
    arr = (a + (b - a) * t).astype(np.uint8)
    return Image.fromarray(arr, "RGB").convert("RGBA")


def fill(mask, colour):
    """A layer of one colour (or a picture) cut out by a mask; the mask scales the alpha."""
    w, h = mask.size
    if isinstance(colour, Image.Image):
        layer = colour.copy()
    else:
        layer = Image.new("RGBA", (w, h), rgba(colour))
    alpha = np.asarray(layer.getchannel("A"), np.float32) * np.asarray(mask, np.float32) / 255.0
    layer.putalpha(Image.fromarray(alpha.astype(np.uint8), "L"))
    return layer


def shadow(mask, blur, dx=0, dy=0, opacity=0.35, colour=INK):
    m = mask.filter(ImageFilter.GaussianBlur(blur)) if blur > 0 else mask
    if dx or dy:
        shifted = Image.new("L", m.size, 0)
        shifted.paste(m, (dx, dy))
        m = shifted
    m = m.point(lambda v: int(v * opacity))
    return fill(m, colour)


def comp(base, *layers):
    for layer in layers:
        base = Image.alpha_composite(base, layer)
    return base


def mask_mul(a, b):
    return Image.fromarray((np.asarray(a, np.float32) * np.asarray(b, np.float32) / 255).astype(np.uint8), "L")


def mask_sub(a, b):
    return Image.fromarray(np.clip(np.asarray(a, np.int16) - np.asarray(b, np.int16), 0, 255).astype(np.uint8),
                           "L")


def mask_shift(m, dx, dy):
    out = Image.new("L", m.size, 0)
    out.paste(m, (dx, dy))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rotation=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_mask(w, h, cx, cy, r_out, r_in, round_px, n=5):
    """A star with soft, rounded points: drawn a little smaller, then grown by a blur and a threshold."""
    m = mask_polygon(w, h, star_points(cx, cy, r_out - round_px * 0.9, r_in - round_px * 0.4, n))
    m = m.filter(ImageFilter.MaxFilter(1))
    m = m.filter(ImageFilter.GaussianBlur(round_px))
    return m.point(lambda v: 255 if v > 60 else int(v * 255 / 60))


def grow(mask, px):
    """Widens a mask by about px pixels with soft, round corners."""
    m = mask.filter(ImageFilter.GaussianBlur(px / 2.0))
    return m.point(lambda v: min(255, v * 4))


def emoji(ch, fit):
    """Renders one emoji from the colour font, cropped to its picture and scaled to fit a square of `fit`."""
    # Complex layout joins sequences such as the astronaut (person + rocket) into one picture.
    font = ImageFont.truetype(EMOJI_FONT, EMOJI_NATIVE_SIZE, layout_engine=ImageFont.Layout.RAQM)
    img = new(EMOJI_NATIVE_SIZE * 2, EMOJI_NATIVE_SIZE * 2)
    ImageDraw.Draw(img).text((EMOJI_NATIVE_SIZE // 2, EMOJI_NATIVE_SIZE // 2), ch, font=font,
                             embedded_color=True)
    bbox = img.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    if bbox is None:
        fail(f"the emoji font has no picture for {ch.encode('unicode_escape').decode()}")
    img = img.crop(bbox)
    if img.width > EMOJI_NATIVE_SIZE * 1.5:
        fail(f"{ch.encode('unicode_escape').decode()} was drawn as several pictures; is libraqm0 installed?")
    scale = fit / max(img.width, img.height)
    size = (max(1, round(img.width * scale)), max(1, round(img.height * scale)))
    return img.resize(size, Image.LANCZOS)


def ensure_dir(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)


def save_png(img, path, size=None, meta=None):
    """Writes a PNG, reads it back and checks its size and mode; writes the sidecar when given."""
    ensure_dir(path)
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    if size is not None and img.size != tuple(size):
        fail(f"{path}: drawn at {img.size}, expected {tuple(size)}")
    img.save(path, "PNG", optimize=True)
    with Image.open(path) as check:
        check.load()
        if check.size != img.size or check.mode != "RGBA":
            fail(f"{path}: read back as {check.size} {check.mode}")
    meta_path = path + ".meta.json"
    if meta is not None:
        border = meta.get("border")
        if border is not None:
            left, bottom, right, top = border
            if left + right >= img.width or top + bottom >= img.height or min(border) < 0:
                fail(f"{path}: 9-slice border {border} does not fit {img.size}")
        with open(meta_path, "w", encoding="utf-8") as out:
            json.dump(meta, out)
            out.write("\n")
    elif os.path.exists(meta_path):
        os.remove(meta_path)
    return path


def report(paths, root=REPO):
    total = 0
    for p in paths:
        total += os.path.getsize(p)
        with Image.open(p) as im:
            print(f"  {os.path.relpath(p, root):55s} {im.width:5d}x{im.height:<5d} {os.path.getsize(p):9d} B")
    print(f"  {len(paths)} files, {total / 1024:.0f} KiB")
