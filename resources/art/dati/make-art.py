#!/usr/bin/env python3
"""The artwork of the personal data window and the startup screen's icon for it (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BLUE, RED, banner, button, round_icon, write  # noqa: E402

# A card with a person on it.
PERSON = ('<rect x="0.5" y="2" width="25" height="21" rx="2.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
          '<circle cx="8" cy="10" r="3.4" fill="#7a93ab"/><path d="M2.8 20 C3.5 15 12.5 15 13.2 20 Z" fill="#7a93ab"/>'
          '<path d="M16 9h7M16 13h7M16 17h5" stroke="#7a93ab" stroke-width="1.6" stroke-linecap="round"/>')
LENS = ('<circle cx="10" cy="10" r="7.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.6"/>'
        '<path d="M15.5 15.5 L23 23" stroke="#1d4a70" stroke-width="3.2" stroke-linecap="round"/>')
ERASER = ('<circle cx="21" cy="19" r="6" fill="#c0392b" stroke="#ffffff" stroke-width="1.4"/>'
          '<path d="M18.6 16.6 l4.8 4.8 M23.4 16.6 l-4.8 4.8" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')
CLOCK = ('<circle cx="21" cy="19" r="6" fill="#ffffff" stroke="#8f4f0c" stroke-width="1.4"/>'
         '<path d="M21 15.5 V19 H23.8" stroke="#8f4f0c" stroke-width="1.6" fill="none" stroke-linecap="round"/>')

buttons = {
    "cerca.svg": (BLUE, 120, LENS, "Cerca"),
    "cancella.svg": (RED, 280, PERSON + ERASER, "Cancella i dati del cliente"),
    "anonimizza.svg": (AMBER, 197, PERSON + CLOCK, "Anonimizza"),
}

for name, (colours, width, icon, text) in buttons.items():
    write(name, button(width, colours, icon, text))

write("logo_dati.svg", banner("DATI PERSONALI", '''  <!-- a person's card under a padlock -->
  <g transform="translate(14,9)">
    <rect x="0" y="4" width="30" height="26" rx="3" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <circle cx="10" cy="14" r="4" fill="#7A93AB"/><path d="M3.5 26 C4.5 19.5 15.5 19.5 16.5 26 Z" fill="#7A93AB"/>
    <rect x="20" y="14" width="14" height="12" rx="2" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1.2"/>
    <path d="M23 14 V10.5 A4 4 0 0 1 31 10.5 V14" fill="none" stroke="#8F4F0C" stroke-width="1.8"/>
  </g>
'''))

# The startup screen's small icon, in the family of its other round icons: a person with a padlock.
write("imgDati.svg", round_icon('''  <circle cx="9" cy="8" r="3" fill="#ffffff"/>
  <path d="M3.8 16.5 C4.6 11.6 13.4 11.6 14.2 16.5 Z" fill="#ffffff"/>
  <rect x="12.6" y="11.4" width="6.4" height="5.4" rx="1" fill="#f0a43a" stroke="#ffffff" stroke-width="0.8"/>
  <path d="M14 11.4 V9.9 A1.8 1.8 0 0 1 17.6 9.9 V11.4" fill="none" stroke="#ffffff" stroke-width="1"/>
'''))
