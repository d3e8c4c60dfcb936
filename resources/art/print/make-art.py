# Draws the artwork of the two card print windows (SVG) into this folder. Run it again after
# changing a picture here:
#   python3 resources/art/print/make-art.py
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import OUT, gradient, save  # noqa: E402

NAVY = '#1b365d'
STEEL = '#4682b4'
LIGHT_STEEL = '#b0c4de'  # the printed title bar
GOLD = '#ffd700'         # the printed footer bar
GOLD_EDGE = '#c9a400'
INK = '#9db7d1'          # pretend text


# The printed card drawn small: title bar, thirteen rows with the label column, footer bar.
# x, y: top-left of the card; w: its width; pitch: distance between rows.
def card(x, y, w, pitch, text_lengths=None):
    bar = pitch * 1.25
    out = [f'<rect x="{x}" y="{y}" width="{w}" height="{bar:.2f}" fill="{LIGHT_STEEL}" stroke="{NAVY}" stroke-width="0.5"/>',
           f'<path d="M{x + w * 0.36:.2f} {y + bar / 2:.2f}h{w * 0.28:.2f}" stroke="{NAVY}" stroke-width="{bar * 0.3:.2f}" stroke-linecap="round"/>']
    top = y + bar + pitch * 0.3
    label = w * 0.21
    lengths = text_lengths or [0.55, 0.2, 0.3, 0.25, 0.8, 0.45, 0.35, 0.1, 0.6, 0.7, 0.3, 0.9, 0.12]
    for i, length in enumerate(lengths):
        ry = top + i * pitch
        h = pitch * 0.86
        out.append(f'<rect x="{x}" y="{ry:.2f}" width="{w}" height="{h:.2f}" fill="#ffffff" stroke="{NAVY}" stroke-width="0.35"/>')
        ty = ry + h / 2
        sw = h * 0.36
        out.append(f'<path d="M{x + 1.5:.2f} {ty:.2f}h{label * 0.7:.2f}" stroke="{NAVY}" stroke-width="{sw:.2f}" stroke-linecap="round" opacity="0.75"/>')
        out.append(f'<path d="M{x + label + 2:.2f} {ty:.2f}h{(w - label - 4) * length:.2f}" stroke="{INK}" stroke-width="{sw:.2f}" stroke-linecap="round"/>')
    bottom = top + (len(lengths) - 1) * pitch + pitch * 0.86
    out.append(f'<path d="M{x + label:.2f} {top:.2f}V{bottom:.2f}" stroke="{NAVY}" stroke-width="0.5"/>')
    fy = bottom + pitch * 0.9
    out.append(f'<rect x="{x}" y="{fy:.2f}" width="{w}" height="{bar:.2f}" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="0.5"/>')
    out.append(f'<path d="M{x + w * 0.25:.2f} {fy + bar / 2:.2f}h{w * 0.5:.2f}" stroke="#5c4a00" stroke-width="{bar * 0.28:.2f}" stroke-linecap="round" opacity="0.6"/>')
    return ''.join(out)


# --- the A4 sheet with the card on it, 104 × 140 --------------------------------------------------------
save('scheda', 104, 140,
     '  <rect x="7" y="7" width="94" height="131" rx="2" fill="#0e2440" opacity="0.18"/>\n'
     '  <path d="M4 3h76l16 16v114H4z" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4" stroke-linejoin="round"/>\n'
     '  <path d="M80 3v16h16" fill="#eaf2fa" stroke="' + NAVY + '" stroke-width="1.4" stroke-linejoin="round"/>\n'
     f'  {card(9, 9, 68, 3.9)}\n'
     '  <path d="M9 84h56M9 90h40" stroke="#e4ebf2" stroke-width="1.4" stroke-linecap="round"/>\n')

# --- the printer, with the card coming out, 140 × 128 ---------------------------------------------------
save('stampante', 140, 128,
     '  <ellipse cx="70" cy="121" rx="58" ry="5" fill="#0e2440" opacity="0.15"/>\n'
     '  <rect x="34" y="4" width="72" height="38" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.6"/>\n'
     '  <path d="M42 14h56M42 22h56M42 30h40" stroke="#e4ebf2" stroke-width="2" stroke-linecap="round"/>\n'
     '  <rect x="10" y="36" width="120" height="52" rx="10" fill="url(#body)" stroke="' + NAVY + '" stroke-width="1.8"/>\n'
     '  <rect x="14" y="40" width="112" height="12" rx="6" fill="#ffffff" opacity="0.18"/>\n'
     '  <circle cx="112" cy="54" r="4" fill="#7fe08a" stroke="#2a7146" stroke-width="1"/>\n'
     '  <rect x="92" y="64" width="26" height="6" rx="3" fill="#3f4d5c"/>\n'
     '  <rect x="24" y="70" width="92" height="6" rx="3" fill="#1e2a36"/>\n'
     '  <path d="M30 73h80v44H30z" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4" stroke-linejoin="round"/>\n'
     f'  {card(35, 78, 70, 2.75)}\n',
     gradient('body', '#8a9aab', '#4d5d6e'))

# --- the magnifying glass over the card, 140 × 128 ------------------------------------------------------
# What the lens shows is drawn inside the circle by hand (chords and circle segments): SVG Tiny,
# which the program draws with, has no clipping paths.
def lens(cx, cy, r, pitch, first):
    import math
    def half(y):
        return math.sqrt(max(0.0, r * r - (y - cy) ** 2))
    def segment(y1, y2, fill):  # the part of the circle between two heights
        h1, h2 = half(y1), half(y2)
        return (f'<path d="M{cx - h1:.2f} {y1:.2f}A{r} {r} 0 0 0 {cx - h2:.2f} {y2:.2f}H{cx + h2:.2f}'
                f'A{r} {r} 0 0 0 {cx + h1:.2f} {y1:.2f}z" fill="{fill}"/>')
    out = [segment(cy - r + 0.01, first, LIGHT_STEEL)]
    out.append(f'<path d="M{cx - half(first):.2f} {first:.2f}H{cx + half(first):.2f}" stroke="{NAVY}" stroke-width="1.2"/>')
    divider = cx - r * 0.45
    values = [0.8, 0.45, 0.95, 0.6, 0.75, 0.5]
    y = first
    i = 0
    while y + pitch < cy + r:
        mid = y + pitch / 2
        hw = half(mid)
        if hw > 4:
            if cx - hw + 3 < divider - 3:
                out.append(f'<path d="M{cx - hw + 3:.2f} {mid:.2f}H{divider - 3:.2f}" stroke="{NAVY}" stroke-width="2.6" stroke-linecap="round" opacity="0.75"/>')
            end = divider + 4 + (cx + hw - divider - 8) * values[i % len(values)]
            if end > divider + 5:
                out.append(f'<path d="M{divider + 4:.2f} {mid:.2f}H{end:.2f}" stroke="{INK}" stroke-width="2.6" stroke-linecap="round"/>')
        y += pitch
        i += 1
        out.append(f'<path d="M{cx - half(y):.2f} {y:.2f}H{cx + half(y):.2f}" stroke="{NAVY}" stroke-width="1"/>')
    out.append(f'<path d="M{divider:.2f} {first:.2f}V{cy + math.sqrt(r * r - (divider - cx) ** 2):.2f}" stroke="{NAVY}" stroke-width="1.2"/>')
    return ''.join(out)


save('anteprima', 140, 128,
     '  <path d="M10 6h70l16 16v100H10z" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4" stroke-linejoin="round"/>\n'
     '  <path d="M80 6v16h16" fill="#eaf2fa" stroke="' + NAVY + '" stroke-width="1.4" stroke-linejoin="round"/>\n'
     f'  {card(15, 12, 62, 3.5)}\n'
     '  <circle cx="76" cy="62" r="30" fill="#ffffff"/>\n'
     f'  {lens(76, 62, 30, 9, 46)}\n'
     '  <circle cx="76" cy="62" r="30" fill="url(#glass)" stroke="' + NAVY + '" stroke-width="5"/>\n'
     '  <path d="M56 48a24 24 0 0 1 18-12" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.8"/>\n'
     '  <path d="M98 84l26 26" stroke="' + NAVY + '" stroke-width="9" stroke-linecap="round"/>\n'
     '  <path d="M104 90l20 20" stroke="#e8891c" stroke-width="6" stroke-linecap="round"/>\n',
     gradient('glass', '#eaf2fa', STEEL).replace(f'stop-color="{STEEL}"', f'stop-color="{STEEL}" stop-opacity="0.25"')
     .replace('stop-color="#eaf2fa"', 'stop-color="#eaf2fa" stop-opacity="0.1"'))


# --- headings, 312 × 40 ---------------------------------------------------------------------------------
def heading(name, title, subtitle):
    save(name, 312, 40,
         f'  <text x="2" y="19" font-family="Verdana" font-size="17" font-weight="bold" fill="{NAVY}">{title}</text>\n'
         f'  <text x="2" y="35" font-family="Verdana" font-size="10.5" fill="{STEEL}">{subtitle}</text>\n')


heading('titolo_stampa', 'Stampa scheda', 'La scheda sullo schermo, su un foglio A4')
heading('titolo_anteprima', 'Anteprima di stampa', 'Il foglio come verrà stampato')

# --- separator bar, 312 × 8 -----------------------------------------------------------------------------
save('separatore', 312, 8,
     '  <rect x="0" y="2" width="312" height="4" rx="2" fill="url(#sep)"/>\n'
     f'  <rect x="0" y="2" width="44" height="4" rx="2" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="0.6"/>\n',
     gradient('sep', STEEL, '#ffffff', horizontal=True))


# The print preview's tool-bar icons: the navy roundels of the editor's arrows, a white sign inside.
def roundel(name, sign):
    save('anteprima_' + name, 40, 40,
         '  <circle cx="20" cy="20" r="18.5" fill="url(#nav)" stroke="#1b365d" stroke-width="1.4"/>\n'
         '  <ellipse cx="20" cy="11" rx="12" ry="6" fill="#ffffff" opacity="0.25"/>\n'
         f'  <g fill="none" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round">{sign}</g>\n',
         gradient('nav', '#5f9bd0', NAVY))


MAGNIFIER = '<circle cx="17" cy="17" r="7.5"/><path d="M22.5 22.5l6.5 6.5"/>'
roundel('stampa', '<path d="M13 17v-6h14v6"/><rect x="10" y="17" width="20" height="9" rx="1.5"/>'
                  '<path d="M14 23h12v7h-12z" fill="#ffffff"/>')
roundel('ingrandisci', MAGNIFIER + '<path d="M13.5 17h7M17 13.5v7"/>')
roundel('riduci', MAGNIFIER + '<path d="M13.5 17h7"/>')
roundel('larghezza', '<path d="M9 20h22M13 15.5l-4.5 4.5 4.5 4.5M27 15.5l4.5 4.5-4.5 4.5"/>')
roundel('pagina', '<path d="M14 9.5h8.5l4.5 4.5v16.5h-13z"/><path d="M22.5 9.5v4.5h4.5"/>')
roundel('primo', '<path d="M13 12v16M27 12l-8 8 8 8"/>')
roundel('precedente', '<path d="M23.5 12l-8 8 8 8"/>')
roundel('successiva', '<path d="M16.5 12l8 8-8 8"/>')
roundel('ultima', '<path d="M27 12v16M13 12l8 8-8 8"/>')
roundel('schermo', '<path d="M10 16v-6h6M24 10h6v6M30 24v6h-6M16 30h-6v-6"/>')
roundel('miniature', '<rect x="10" y="10" width="8" height="8" rx="1"/><rect x="22" y="10" width="8" height="8" rx="1"/>'
                     '<rect x="10" y="22" width="8" height="8" rx="1"/><rect x="22" y="22" width="8" height="8" rx="1"/>')
roundel('chiudi', '<path d="M14 14l12 12M26 14l-12 12"/>')

print('art written to', OUT)
