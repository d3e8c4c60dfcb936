#!/usr/bin/env python3
"""The artwork of the dining room plan and of its command on the startup screen (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BLUE, RED, TEAL, button, command, write  # noqa: E402

GREEN = dict(top="#4cbf6b", bottom="#1f7f3c", edge="#17602d")

# A small plan: rows of tables, bookings as bars across time.
GRID = ('<rect x="0.5" y="1" width="25" height="23" rx="2" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
        '<path d="M7 1v23M0.5 9h25M0.5 16.5h25" stroke="#9db7d1" stroke-width="1"/>'
        '<rect x="9" y="3" width="9" height="4.5" rx="1.5" fill="#3f7fbf"/>'
        '<rect x="13" y="10.5" width="10" height="4.5" rx="1.5" fill="#e0803a"/>'
        '<rect x="8.5" y="18" width="8" height="4.5" rx="1.5" fill="#3fae5a"/>')

PRINTER = ('<rect x="6" y="1" width="14" height="8" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
           '<rect x="0.5" y="8" width="25" height="11" rx="3" fill="#e8eef4" stroke="#1d4a70" stroke-width="1.2"/>'
           '<circle cx="21.5" cy="12" r="1.3" fill="#3fae5a"/>'
           '<rect x="5" y="15" width="16" height="9" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
           '<path d="M7.5 18.5h11M7.5 21.5h11" stroke="#9db7d1" stroke-width="1.4" stroke-linecap="round"/>')

PAGE = ('<path d="M3 0.5h13l6 6v18h-19z" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2" stroke-linejoin="round"/>'
        '<path d="M6.5 8h9M6.5 11.5h11M6.5 15h7" stroke="#9db7d1" stroke-width="1.4" stroke-linecap="round"/>'
        '<circle cx="18" cy="17" r="5.2" fill="none" stroke="#1d4a70" stroke-width="2"/>'
        '<path d="M21.8 20.8 L25.5 24.5" stroke="#1d4a70" stroke-width="2.4" stroke-linecap="round"/>')

buttons = {
    "anteprima.svg": (BLUE, PAGE, "Anteprima"),
    "stampa.svg": (GREEN, PRINTER, "Stampa"),
}
for name, (colours, icon, text) in buttons.items():
    write(name, button(150, colours, icon, text, text_x=90))

LOGO = '''<svg xmlns="http://www.w3.org/2000/svg" width="360" height="55" viewBox="0 0 360 55">
  <!-- the plan: tables down the side, time across -->
  <g transform="translate(4,4)">
    <rect x="0.5" y="0.5" width="56" height="46" rx="5" fill="#FFFFFF" stroke="#483D8B" stroke-width="1.4"/>
    <path d="M14 0.5 V46.5 M0.5 12 H56.5 M0.5 23.5 H56.5 M0.5 35 H56.5" stroke="#B8C0CC" stroke-width="1"/>
    <rect x="17" y="3" width="18" height="7" rx="2" fill="#3F7FBF"/>
    <rect x="27" y="14.5" width="22" height="7" rx="2" fill="#E0803A"/>
    <rect x="16" y="26" width="14" height="7" rx="2" fill="#3FAE5A"/>
    <rect x="33" y="26" width="18" height="7" rx="2" fill="#3F7FBF"/>
    <rect x="22" y="37.5" width="20" height="7" rx="2" fill="#E0803A"/>
    <path d="M40 0.5 V46.5" stroke="#C0392B" stroke-width="1.6"/>
  </g>
  <text x="212" y="37" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" font-size="25"
        font-weight="bold" fill="#483D8B">Piano di sala</text>
</svg>
'''
write("logo_piano.svg", LOGO)

# The startup screen's small command, beside the day sheet's.
SMALL = '''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 92 18" width="92" height="18">
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5b9bd0"/>
      <stop offset="1" stop-color="#2c6596"/>
    </linearGradient>
  </defs>
  <rect x="0.5" y="0.5" width="91" height="17" rx="5" fill="url(#face)" stroke="#24557f"/>
  <rect x="2" y="1.5" width="88" height="7" rx="4" fill="#ffffff" fill-opacity="0.13"/>
  <!-- a small plan, clear of the border and of the words -->
  <g fill="none" stroke="#ffffff" stroke-width="1.1" stroke-linecap="round">
    <rect x="5.5" y="4.5" width="9" height="9" rx="1"/>
    <path d="M5.5 7.5h9M5.5 10.5h9"/>
  </g>
  <text x="53.5" y="12.4" text-anchor="middle" font-family="DejaVu Sans" font-size="7.6" font-weight="bold" fill="#ffffff">PIANO DI SALA</text>
</svg>
'''
write("../avvio/btnPianoSala.svg", SMALL)

# The export window's command, in the family of its other pictures (40 x 50).
ICON = '''<svg xmlns="http://www.w3.org/2000/svg" width="40" height="50" viewBox="0 0 40 50">
  <!-- a plan of the room on a board: rows of tables, bookings across time -->
  <rect x="3.5" y="8.5" width="34" height="36" rx="3" fill="#000000" fill-opacity="0.18"/>
  <rect x="2" y="7" width="34" height="36" rx="3" fill="#FFFFFF" stroke="#483D8B" stroke-width="1.2"/>
  <path d="M10 7 V43 M2 16 H36 M2 25 H36 M2 34 H36" stroke="#B8C0CC" stroke-width="1"/>
  <rect x="12" y="9.5" width="12" height="4.5" rx="1.5" fill="#3F7FBF"/>
  <rect x="18" y="18.5" width="15" height="4.5" rx="1.5" fill="#E0803A"/>
  <rect x="11.5" y="27.5" width="10" height="4.5" rx="1.5" fill="#3FAE5A"/>
  <rect x="15" y="36.5" width="14" height="4.5" rx="1.5" fill="#3F7FBF"/>
  <path d="M27 7 V43" stroke="#C0392B" stroke-width="1.4"/>
</svg>
'''
write("piano_sala.svg", ICON)

# The side panel's commands, full width under the day's waiting list.
# A list under a clock: who waits for a table.
LIST_CLOCK = ('<rect x="0.5" y="1" width="19" height="23" rx="2.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
              '<path d="M4.5 7h11M4.5 11h11M4.5 15h7" stroke="#7a93ab" stroke-width="1.6" stroke-linecap="round"/>'
              '<circle cx="20" cy="18" r="6.2" fill="#f0a43a" stroke="#ffffff" stroke-width="1.3"/>'
              '<path d="M20 14.5v3.8h3" stroke="#ffffff" stroke-width="1.6" fill="none" stroke-linecap="round"/>')
# A table with a guest just come in.
WALK_IN = ('<rect x="0.5" y="9" width="17" height="3.2" rx="1" fill="#ffffff"/>'
           '<path d="M3.5 12v11M14.5 12v11" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>'
           '<circle cx="22" cy="4.5" r="3.2" fill="#ffffff"/>'
           '<path d="M19.5 23v-9.5h5V23M19.5 13.5l-3 4" stroke="#ffffff" stroke-width="2.2" fill="none" '
           'stroke-linecap="round" stroke-linejoin="round"/>')
# A bell: tomorrow's guests reminded.
BELL = ('<path d="M3.5 18.5 C4.8 16.8 5 15 5 12 C5 7.2 8 4 12.5 4 C17 4 20 7.2 20 12 C20 15 20.2 16.8 21.5 18.5 Z" '
        'fill="#ffffff" stroke="#8f4f0c" stroke-width="1.1"/>'
        '<circle cx="12.5" cy="21.3" r="2.2" fill="#ffffff" stroke="#8f4f0c" stroke-width="1"/>'
        '<path d="M12.5 1.2V4" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')

for name, colours, icon, text in (("lista_attesa.svg", BLUE, LIST_CLOCK, "Lista d'attesa"),
                                  ("senza_prenotazione.svg", TEAL, WALK_IN, "Senza prenotazione"),
                                  ("promemoria.svg", AMBER, BELL, "Promemoria")):
    write(name, button(336, colours, icon, text, icon_x=12, text_x=178))

# Taking bookings paused for a meal, and taken again: a pause sign, a play sign, in a round face.
PAUSE = ('<circle cx="12.5" cy="12.5" r="11.3" fill="#ffffff" fill-opacity="0.18" stroke="#ffffff" stroke-width="1.6"/>'
         '<rect x="7.6" y="6.8" width="3.6" height="11.4" rx="1" fill="#ffffff"/>'
         '<rect x="13.8" y="6.8" width="3.6" height="11.4" rx="1" fill="#ffffff"/>')
RESUME = ('<circle cx="12.5" cy="12.5" r="11.3" fill="#ffffff" fill-opacity="0.18" stroke="#ffffff" stroke-width="1.6"/>'
          '<path d="M9.5 6.8 L18.5 12.5 L9.5 18.2 Z" fill="#ffffff" stroke="#ffffff" stroke-width="1" '
          'stroke-linejoin="round"/>')
for name, colours, icon, text in (("pausa.svg", RED, PAUSE, "Pausa prenotazioni"),
                                  ("riprendi.svg", GREEN, RESUME, "Riprendi prenotazioni")):
    write(name, button(336, colours, icon, text, icon_x=12, text_x=178))
