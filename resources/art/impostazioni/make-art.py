#!/usr/bin/env python3
"""The artwork of the settings window and the startup screen's icon for it (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BIG, BLUE, RED, banner, button, round_icon, write  # noqa: E402

GREEN = dict(top="#5fae5a", bottom="#2f7a2b", edge="#245f21")

# A floppy-like card with a tick: saved.
SAVE = ('<rect x="0.5" y="0.5" width="24" height="24" rx="3" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
        '<rect x="5" y="0.5" width="14" height="8" fill="#7a93ab"/>'
        '<path d="M6.5 15.5 L10.5 19.5 L18.5 11" stroke="#2f7a2b" stroke-width="2.6" fill="none" stroke-linecap="round"/>')
# A sheet with an arrow out / in.
SHEET = ('<path d="M2 0.5 H15 L20 5.5 V24.5 H2 Z" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
         '<path d="M15 0.5 V5.5 H20" fill="none" stroke="#1d4a70" stroke-width="1.2"/>')
OUT = '<path d="M9 14 H24 M20 10 L24 14 L20 18" stroke="#f0a43a" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
IN = '<path d="M26 14 H11 M15 10 L11 14 L15 18" stroke="#f0a43a" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
PLUS = ('<circle cx="8" cy="8" r="7.5" fill="#ffffff"/>'
        '<path d="M8 3.5 V12.5 M3.5 8 H12.5" stroke="#2f7a2b" stroke-width="2.4" stroke-linecap="round"/>')
MINUS = ('<circle cx="8" cy="8" r="7.5" fill="#ffffff"/>'
         '<path d="M3.5 8 H12.5" stroke="#a1321c" stroke-width="2.4" stroke-linecap="round"/>')
# Two small tables with a spark: proposed from what the archive already says.
TABLES = ('<rect x="0.5" y="6" width="10" height="10" rx="2" fill="#ffffff" stroke="#1d4a70"/>'
          '<rect x="13" y="6" width="10" height="10" rx="2" fill="#ffffff" stroke="#1d4a70"/>'
          '<text x="5.5" y="14.3" text-anchor="middle" font-family="DejaVu Sans" font-size="7" font-weight="bold" fill="#1d4a70">5</text>'
          '<text x="18" y="14.3" text-anchor="middle" font-family="DejaVu Sans" font-size="7" font-weight="bold" fill="#1d4a70">6</text>')

# Three coloured dots: a tag's colour.
DOTS = ('<circle cx="4" cy="8" r="3.6" fill="#e07b39" stroke="#ffffff"/>'
        '<circle cx="10" cy="4.5" r="3.6" fill="#0288d1" stroke="#ffffff"/>'
        '<circle cx="11" cy="11.5" r="3.6" fill="#388e3c" stroke="#ffffff"/>')

big = dict(BIG, icon_y=7.5)
small = dict(height=28, shine=11, radius=6, shine_radius=5, icon_y=6, text_y=18.2, font_size=11)
buttons = {
    "salva.svg": (GREEN, 210, SAVE, "Salva questa sezione", big),
    "esporta.svg": (BLUE, 130, SHEET + OUT, "Esporta…", big),
    "importa.svg": (BLUE, 130, SHEET + IN, "Importa…", big),
    "proponi.svg": (AMBER, 236, TABLES, "Proponi dai tavoli usati", small),
    "aggiungi.svg": (GREEN, 112, PLUS, "Aggiungi", small),
    "togli.svg": (RED, 96, MINUS, "Togli", small),
    "colore.svg": (BLUE, 112, DOTS, "Colore…", small),
}

for name, (colours, width, icon, text, size) in buttons.items():
    write(name, button(width, colours, icon, text, size, icon_width=26 if size is big else 16))

write("logo_impostazioni.svg", banner("IMPOSTAZIONI", '''  <!-- a table laid for two under a clock: the restaurant, its tables and its hours -->
  <g transform="translate(14,8)">
    <ellipse cx="17" cy="24" rx="16" ry="6" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <path d="M5 26 V33 M29 26 V33" stroke="#FFFFFF" stroke-width="2.4" stroke-linecap="round"/>
    <circle cx="26" cy="9" r="8.5" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1.2"/>
    <path d="M26 4 V9 H30" stroke="#FFFFFF" stroke-width="1.8" fill="none" stroke-linecap="round"/>
  </g>
'''))

# The startup screen's small icon, in the family of its other round icons: a gear.
GEAR_TEETH = "".join(
    f'<rect x="9.9" y="3.2" width="2.2" height="3" rx="0.5" fill="#ffffff" transform="rotate({a} 11 11)"/>'
    for a in range(0, 360, 45))
ICON = f'''  {GEAR_TEETH}
  <circle cx="11" cy="11" r="5.2" fill="#ffffff"/>
  <circle cx="11" cy="11" r="2.1" fill="#4682b4"/>
'''
write("imgImpostazioni.svg", round_icon(ICON))

# The same with the warning mark, when the settings file cannot be used.
WARN = '''  <circle cx="17" cy="17" r="4.6" fill="#f0a43a" stroke="#ffffff" stroke-width="0.9"/>
  <path d="M17 14.6 V17.6" stroke="#ffffff" stroke-width="1.5" stroke-linecap="round"/>
  <circle cx="17" cy="19.4" r="0.8" fill="#ffffff"/>
'''
write("imgImpostazioniAvviso.svg", round_icon(ICON + WARN))
