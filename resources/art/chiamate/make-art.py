#!/usr/bin/env python3
"""The artwork of the caller's pop-up and the calls window (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BLUE, RED, banner, button, command, write  # noqa: E402

GREEN = dict(top="#4fae6a", bottom="#23733a", edge="#1a5a2c")

# A telephone handset.
HANDSET = ('<path d="M4 2.5 C2 3.5 1 5.5 1.5 8 C3 15 9 21.5 16.5 23 C19 23.5 21 22.5 22 20.5 L22.5 19 '
           'C22.7 18.3 22.4 17.6 21.8 17.3 L18 15.5 C17.4 15.2 16.7 15.4 16.3 15.9 L15 17.5 '
           'C12 16 8.5 12.5 7 9.5 L8.6 8.2 C9.1 7.8 9.3 7.1 9 6.5 L7.2 2.7 C6.9 2.1 6.2 1.8 5.5 2 Z" '
           'fill="#ffffff" stroke="#1d4a70" stroke-width="1"/>')
# A reservation card with a plus: a new booking.
NEW_CARD = ('<rect x="0.5" y="3" width="20" height="19" rx="2.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
            '<path d="M4.5 2v3M16 2v3M4.5 10h11M4.5 14h7" stroke="#7a93ab" stroke-width="1.6" stroke-linecap="round"/>'
            '<circle cx="20" cy="19" r="6" fill="#2e8b57" stroke="#ffffff" stroke-width="1.4"/>'
            '<path d="M20 16 v6 M17 19 h6" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')
# A card seen through a lens: the booking opened.
OPEN_CARD = ('<rect x="0.5" y="1" width="18" height="22" rx="2.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
             '<path d="M4 7h11M4 11h8" stroke="#7a93ab" stroke-width="1.6" stroke-linecap="round"/>'
             '<circle cx="17" cy="16" r="5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.8"/>'
             '<path d="M20.5 19.5 L24 23" stroke="#1d4a70" stroke-width="2.4" stroke-linecap="round"/>')
# The handset with a curved arrow: call back.
CALL_BACK = HANDSET + ('<path d="M13 3 A7 7 0 0 1 21 10" stroke="#ffffff" stroke-width="2" fill="none" '
                       'stroke-linecap="round"/><path d="M21.8 6.5 L21 10.4 L17.4 9" stroke="#ffffff" '
                       'stroke-width="2" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
TICK = ('<circle cx="12" cy="12" r="11" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
        '<path d="M6.5 12.5 l3.5 3.5 l7.5 -8" stroke="#23733a" stroke-width="2.6" fill="none" stroke-linecap="round" '
        'stroke-linejoin="round"/>')
CROSS = ('<circle cx="12" cy="12" r="11" fill="#ffffff" stroke="#7a2412" stroke-width="1.2"/>'
         '<path d="M7.5 7.5 l9 9 M16.5 7.5 l-9 9" stroke="#a1321c" stroke-width="2.4" stroke-linecap="round"/>')

buttons = {
    "nuova.svg": (GREEN, 220, NEW_CARD, "Nuova prenotazione"),
    "apri.svg": (BLUE, 156, OPEN_CARD, "Apri scheda"),
    "richiama.svg": (AMBER, 150, CALL_BACK, "Richiama"),
    "richiamato.svg": (GREEN, 170, TICK, "Richiamato"),
    "ignora.svg": (RED, 130, CROSS, "Ignora"),
}

for name, (colours, width, icon, text) in buttons.items():
    write(name, button(width, colours, icon, text))

write("logo_chiamate.svg", banner("CHIAMATE", '  <g transform="translate(16,12) scale(1.3)">' + HANDSET + '</g>\n'))

# The startup screen's command, in the family of "LISTA D'ATTESA": a handset in white lines.
PILL_HANDSET = ('<path d="M7.2 4.8 C6 5.4 5.6 6.6 5.9 7.9 C6.8 11.2 9.4 13.7 12.7 14.4 C13.9 14.7 15 14.1 15.5 13.1 '
                'L13.3 11.4 L12.1 12.3 C10.6 11.6 9 10 8.3 8.5 L9.2 7.3 Z"/>')
write("btnChiamate.svg", command(150, '  <g fill="#ffffff" stroke="#ffffff" stroke-width="0.8" stroke-linejoin="round">'
                                      f'{PILL_HANDSET}</g>\n', "CHIAMATE", (150 + 22) / 2))
