"""The pieces every folder's make-art.py draws its SVG pictures with, so that the family looks alike."""
import os
import sys

# Where the pictures go: OUTDIR when it is set, else the folder of the script that draws them,
# wherever it is run from.
OUT = os.environ.get('OUTDIR') or os.path.dirname(os.path.abspath(sys.argv[0]))

# The faces of the coloured buttons (greens differ from window to window, so each folder has its own).
BLUE = dict(top="#5b9bd0", bottom="#2c6596", edge="#24557f")
RED = dict(top="#d9654a", bottom="#a1321c", edge="#7a2412")
AMBER = dict(top="#f0a43a", bottom="#c06b12", edge="#8f4f0c")
TEAL = dict(top="#3fb89a", bottom="#1d7a63", edge="#155c4a")

# The 40-pixel button: its height, the shine across its top, the corner radii, where its icon and text sit.
BIG = dict(height=40, shine=16, radius=8, shine_radius=7, icon_y=7, text_y=24.8, font_size=12)


def write(name, svg):
    """Writes one picture; name is relative to OUT and may reach a sibling folder."""
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(svg)


def gradient(id, top, bottom, horizontal=False):
    x2, y2 = ('1', '0') if horizontal else ('0', '1')
    return (f'    <linearGradient id="{id}" x1="0" y1="0" x2="{x2}" y2="{y2}">\n'
            f'      <stop offset="0" stop-color="{top}"/>\n      <stop offset="1" stop-color="{bottom}"/>\n'
            f'    </linearGradient>\n')


def picture(w, h, body, defs=''):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            + (f'  <defs>\n{defs}  </defs>\n' if defs else '') + body + '</svg>\n')


def save(name, w, h, body, defs=''):
    write(name + '.svg', picture(w, h, body, defs))


def button(width, colours, icon, text, size=BIG, icon_x=10, icon_width=26, text_x=None):
    """A rounded button with a gradient face, an icon at the left and its text centred in the rest."""
    if text_x is None:
        text_x = (width + icon_width + 6) / 2
    s = size
    body = (f'  <rect x="0.5" y="0.5" width="{width - 1}" height="{s["height"] - 1}" rx="{s["radius"]}" '
            f'fill="url(#face)" stroke="{colours["edge"]}"/>\n'
            f'  <rect x="2.5" y="2.5" width="{width - 5}" height="{s["shine"]}" rx="{s["shine_radius"]}" '
            f'fill="#ffffff" fill-opacity="0.14"/>\n'
            f'  <g transform="translate({icon_x} {s["icon_y"]})">{icon}</g>\n'
            f'  <text x="{text_x}" y="{s["text_y"]}" text-anchor="middle" font-family="DejaVu Sans" '
            f'font-size="{s["font_size"]}" font-weight="bold" fill="#ffffff">{text}</text>\n')
    return picture(width, s['height'], body, gradient('face', colours['top'], colours['bottom']))


def command(width, art, text, text_x, font_size=9):
    """The startup screen's small blue command, 18 pixels high; art is its icon's lines."""
    body = (f'  <rect x="0.5" y="0.5" width="{width - 1}" height="17" rx="5" fill="url(#face)" stroke="#24557f"/>\n'
            f'  <rect x="2" y="1.5" width="{width - 4}" height="7" rx="4" fill="#ffffff" fill-opacity="0.13"/>\n'
            + art +
            f'  <text x="{text_x}" y="12.6" text-anchor="middle" font-family="DejaVu Sans" font-size="{font_size}" '
            f'font-weight="bold" fill="#ffffff">{text}</text>\n')
    return picture(width, 18, body, gradient('face', '#5b9bd0', '#2c6596'))


def banner(title, art, text_x=269):
    """A window's blue title banner, 505 x 55: its icon's lines at the left, the title with a shadow."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="505" height="55" viewBox="0 0 505 55">\n'
            '  <defs>\n' + gradient('banner', '#5B9BD0', '#2C6596') + '  </defs>\n'
            '  <rect x="1" y="3" width="503" height="49" rx="7" fill="#1D4A70"/>\n'
            '  <rect x="1" y="1" width="503" height="49" rx="7" fill="url(#banner)"/>\n'
            '  <rect x="5" y="4" width="495" height="16" rx="5" fill="#FFFFFF" fill-opacity="0.16"/>\n'
            + art +
            f'  <text x="{text_x + 1}" y="35" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" '
            'font-size="25"\n'
            f'        font-weight="bold" fill="#123A5C" opacity="0.55">{title}</text>\n'
            f'  <text x="{text_x}" y="34" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" '
            'font-size="25"\n'
            f'        font-weight="bold" fill="#FFFFFF">{title}</text>\n'
            '</svg>\n')


def round_icon(art):
    """One of the startup screen's round 22-pixel icons: a steel-blue disc under the icon's lines."""
    return picture(22, 22, '  <circle cx="11" cy="11" r="10" fill="#4682b4" stroke="#2b5a84" stroke-width="1"/>\n'
                   + art)
