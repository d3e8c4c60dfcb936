#!/usr/bin/env python3
"""The artwork of the booking requests window and its startup screen button (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BLUE, RED, banner, button, command, write  # noqa: E402

GREEN = dict(top="#4fae6a", bottom="#23733a", edge="#1a5a2c")

# An envelope, with a sheet pasted on it, a tick or a cross.
ENVELOPE = ('<rect x="0.5" y="4" width="22" height="16" rx="2" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
            '<path d="M1.5 5.5 l10 7.5 l10 -7.5" stroke="#1d4a70" stroke-width="1.3" fill="none" '
            'stroke-linejoin="round"/>')
PASTE = ('<rect x="12" y="11" width="12" height="13" rx="1.5" fill="#f0a43a" stroke="#ffffff" stroke-width="1.2"/>'
         '<path d="M15 16h6M15 19.5h6" stroke="#ffffff" stroke-width="1.5" stroke-linecap="round"/>')
TICK = ('<circle cx="20" cy="19" r="6" fill="#2e8b57" stroke="#ffffff" stroke-width="1.4"/>'
        '<path d="M17.2 19.2 l2 2 l3.8 -4" stroke="#ffffff" stroke-width="1.8" fill="none" stroke-linecap="round" '
        'stroke-linejoin="round"/>')
CROSS = ('<circle cx="20" cy="19" r="6" fill="#c0392b" stroke="#ffffff" stroke-width="1.4"/>'
         '<path d="M17.6 16.6 l4.8 4.8 M22.4 16.6 l-4.8 4.8" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')

# A bin, for a message that is no request at all.
BIN = ('<path d="M14 13.5h11" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round"/>'
       '<path d="M17.5 13.5v-1.6h4v1.6" stroke="#ffffff" stroke-width="1.3" fill="none"/>'
       '<path d="M15.2 14.8h8.6l-0.8 9.2h-7z" fill="#8a8f96" stroke="#ffffff" stroke-width="1.2" '
       'stroke-linejoin="round"/>')

buttons = {
    "incolla.svg": (BLUE, 200, ENVELOPE + PASTE, "Incolla richiesta"),
    "accetta.svg": (GREEN, 150, ENVELOPE + TICK, "Accetta"),
    "rifiuta.svg": (RED, 150, ENVELOPE + CROSS, "Rifiuta"),
    "scarta.svg": (AMBER, 150, ENVELOPE + BIN, "Scarta"),
}
for name, (colours, width, icon, text) in buttons.items():
    write(name, button(width, colours, icon, text))

# The settings tab's command, as small as the settings' own.
SMALL = dict(height=28, shine=11, radius=6, shine_radius=5, icon_y=3, text_y=18.2, font_size=11)
PLUG = ('<path d="M3 11h6M15 11h6" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>'
        '<rect x="8" y="6" width="4" height="10" rx="1" fill="#ffffff"/><rect x="12.5" y="6" width="3" height="10" '
        'rx="1" fill="#ffffff"/>')
write("prova.svg", button(220, BLUE, PLUG, "Prova la connessione", size=SMALL, icon_width=22))
# A page with a form's lines.
PAGE = ('<rect x="5" y="2" width="13" height="18" rx="1.5" fill="#ffffff"/>'
        '<path d="M8 7h7M8 11h7M8 15h4" stroke="#2c6596" stroke-width="1.5" stroke-linecap="round"/>')
write("modulo.svg", button(220, BLUE, PAGE, "Modulo per il sito", size=SMALL, icon_width=22))
# A certificate's seal.
SEAL = ('<circle cx="11" cy="9" r="6" fill="#ffffff"/><path d="M8.5 9.2l1.8 1.8l3.4 -3.6" stroke="#1d7a63" '
        'stroke-width="1.7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
        '<path d="M8 14.5l-1.5 5l3 -1.5l1.5 2.5l1 -5.5M14 14.5l1.5 5l-3 -1.5" fill="#ffffff"/>')
write("fidati.svg", button(220, GREEN, SEAL, "Fidati del certificato", size=SMALL, icon_width=22))

MAIL = ('<rect x="0" y="6" width="34" height="24" rx="3" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>'
        '<path d="M1.5 8 l15.5 11 l15.5 -11" stroke="#1D4A70" stroke-width="1.6" fill="none" stroke-linejoin="round"/>'
        '<circle cx="32" cy="8" r="7" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1.4"/>'
        '<path d="M32 4.5 v4.5" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>'
        '<circle cx="32" cy="11.6" r="1.1" fill="#FFFFFF"/>')
write("logo_richieste.svg", banner("RICHIESTE", f'  <g transform="translate(14,9)">{MAIL}</g>\n'))

# The startup screen's button, in the family of "LISTA D'ATTESA".
PILL_MAIL = '<path d="M6 6h11v8h-11z"/><path d="M6.5 6.5l5 4l5 -4"/>'
write("btnRichieste.svg", command(150, '  <g fill="none" stroke="#ffffff" stroke-width="1.2" stroke-linecap="round" '
                                       f'stroke-linejoin="round">{PILL_MAIL}</g>\n', "RICHIESTE", (150 + 22) / 2))
