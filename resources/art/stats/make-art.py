#!/usr/bin/env python3
"""The artwork of the statistics window and the startup screen's icon for it (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import banner, round_icon, write  # noqa: E402

write("logo_statistiche.svg", banner("STATISTICHE", '''  <!-- a sheet with bars and a rising line -->
  <g transform="translate(14,8)">
    <rect x="0" y="2" width="34" height="30" rx="3" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <rect x="5" y="19" width="5" height="9" fill="#7A93AB"/>
    <rect x="12" y="14" width="5" height="14" fill="#4682B4"/>
    <rect x="19" y="17" width="5" height="11" fill="#7A93AB"/>
    <rect x="26" y="9" width="5" height="19" fill="#F0A43A"/>
    <path d="M5 15 L14 9 L21 12 L30 5" fill="none" stroke="#C0392B" stroke-width="1.8" stroke-linecap="round"
          stroke-linejoin="round"/>
  </g>
'''))

# The startup screen's small icon, in the family of its other round icons: three bars.
write("imgStatistiche.svg", round_icon('''  <rect x="5.5" y="10" width="3" height="6.5" fill="#ffffff"/>
  <rect x="9.5" y="6" width="3" height="10.5" fill="#f0a43a"/>
  <rect x="13.5" y="8" width="3" height="8.5" fill="#ffffff"/>
  <path d="M4.5 16.8 H17.5" stroke="#ffffff" stroke-width="1"/>
'''))

# The window's print, preview and save commands: each icon of the program's family with its word
# under it, so the three say what they do without a hover.
import re  # noqa: E402


def captioned(source, word, out, width=64, height=50, icon=37):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), source), encoding="utf-8") as f:
        text = f.read()
    box = [float(v) for v in re.search(r'viewBox="([^"]+)"', text).group(1).split()]
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S)
    inner = inner[: inner.rindex("</svg>")]
    scale = icon / box[3]
    left = (width - box[2] * scale) / 2
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}" width="{width}" '
           f'height="{height}">\n'
           f'  <g transform="translate({left:.2f},0) scale({scale:.4f})">{inner}</g>\n'
           f'  <text x="{width / 2}" y="{height - 2.5}" text-anchor="middle" font-family="DejaVu Sans, Arial, '
           f'sans-serif" font-size="9.5" font-weight="bold" fill="#1F3A5F">{word}</text>\n'
           f'</svg>\n')
    write(out, svg)


captioned("../print/stampante.svg", "Stampa", "cmdStampa.svg")
captioned("../print/anteprima.svg", "Anteprima", "cmdAnteprima.svg")
captioned("../export/salva_come.svg", "Salva come", "cmdSalvaCome.svg")
