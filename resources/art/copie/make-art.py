#!/usr/bin/env python3
"""The artwork of the backups window and the startup screen's backup icon (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BLUE, banner, button, round_icon, write  # noqa: E402

GREEN = dict(top="#4cbf6b", bottom="#1f7f3c", edge="#17602d")

# A small archive box, the program's file.
BOX = ('<rect x="2" y="6" width="22" height="18" rx="2" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
       '<rect x="0.5" y="2" width="25" height="6" rx="1.5" fill="#e8eef4" stroke="#1d4a70" stroke-width="1.2"/>'
       '<rect x="9" y="11" width="8" height="2.6" rx="1.2" fill="#7a93ab"/>')

buttons = {
    "crea.svg": (GREEN, BOX + '<circle cx="22" cy="21" r="6" fill="#3fae5a" stroke="#ffffff" stroke-width="1.4"/>'
                 '<path d="M22 17.6v6.8M18.6 21h6.8" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>',
                 "Crea ora"),
    "ripristina.svg": (AMBER, BOX + '<path d="M27 17 A6.5 6.5 0 1 1 21 12" fill="none" stroke="#ffffff" stroke-width="2.2"'
                       ' stroke-linecap="round"/><path d="M18.5 9 L22.5 12 L18.5 15 Z" fill="#ffffff"/>',
                       "Ripristina"),
    "copiasu.svg": (BLUE, '<rect x="6" y="3" width="14" height="22" rx="3" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
                    '<rect x="9" y="0" width="8" height="5" rx="1" fill="#b9c4ce" stroke="#1d4a70" stroke-width="1"/>'
                    '<path d="M13 9v9M9.5 14.5 L13 18 L16.5 14.5" stroke="#2c6596" stroke-width="2" fill="none"'
                    ' stroke-linecap="round" stroke-linejoin="round"/>',
                    "Copia su\u2026"),
    "cartella.svg": (BLUE, '<path d="M0.5 5 h9 l3 3 h13 v16 h-25 Z" fill="#f6d27a" stroke="#9a6b12" stroke-width="1.2"/>'
                     '<path d="M0.5 11 h25 v13 h-25 Z" fill="#fbe3a1" stroke="#9a6b12" stroke-width="1.2"/>',
                     "Apri cartella"),
}

for name, (colours, icon, text) in buttons.items():
    write(name, button(197, colours, icon, text, text_x=114))

write("logo_copie.svg", banner("COPIE DI SICUREZZA", '''  <!-- a shield over the archive box -->
  <g transform="translate(14,7)">
    <path d="M17 0 L33 6 V18 C33 28 26 34 17 37 C8 34 1 28 1 18 V6 Z" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <path d="M10 18 L15 23 L25 12" stroke="#3FAE5A" stroke-width="3.4" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
  </g>
'''))

# The startup screen's small icon, in the family of its other round icons; the second one carries
# the mark of a copy that did not succeed.
ICON = '''  <path d="M11 4.2 L16.6 6.4 V10.6 C16.6 14.2 14.2 16.4 11 17.6 C7.8 16.4 5.4 14.2 5.4 10.6 V6.4 Z" fill="#ffffff"/>
  <path d="M8.3 10.8 L10.3 12.8 L13.9 8.9" stroke="#4682b4" stroke-width="1.7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>{badge}
'''
BADGE = '''
  <path d="M16.5 11.2 L22 20.8 H11 Z" fill="#f0a43a" stroke="#8f4f0c" stroke-width="0.9" stroke-linejoin="round"/>
  <path d="M16.5 14.3 V17.4" stroke="#3b2606" stroke-width="1.4" stroke-linecap="round"/>
  <circle cx="16.5" cy="19.2" r="0.8" fill="#3b2606"/>'''
write("imgCopie.svg", round_icon(ICON.format(badge="")))
write("imgCopieAvviso.svg", round_icon(ICON.format(badge=BADGE)))
