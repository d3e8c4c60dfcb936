#!/usr/bin/env python3
"""The artwork of the waiting list and walk-in windows and their startup screen buttons (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import BLUE, RED, TEAL, banner, button, command, write  # noqa: E402

GREEN = dict(top="#4fae6a", bottom="#23733a", edge="#1a5a2c")

# A sheet with lines, and a plus, a pen or a cross on it.
SHEET = ('<rect x="0.5" y="1" width="20" height="23" rx="2.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
         '<path d="M4.5 7h12M4.5 11h12M4.5 15h8" stroke="#7a93ab" stroke-width="1.6" stroke-linecap="round"/>')
PLUS = ('<circle cx="20" cy="19" r="6" fill="#2e8b57" stroke="#ffffff" stroke-width="1.4"/>'
        '<path d="M20 16 v6 M17 19 h6" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')
PEN = ('<circle cx="20" cy="19" r="6" fill="#f0a43a" stroke="#ffffff" stroke-width="1.4"/>'
       '<path d="M17.6 21.4 l4.6 -4.6" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>')
CROSS = ('<circle cx="20" cy="19" r="6" fill="#c0392b" stroke="#ffffff" stroke-width="1.4"/>'
         '<path d="M17.6 16.6 l4.8 4.8 M22.4 16.6 l-4.8 4.8" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')
# A speech bubble.
BUBBLE = ('<path d="M12 2 C5.5 2 1 6 1 11 C1 13.8 2.4 16.2 4.6 17.8 L3.2 23 L8.8 20 C9.8 20.3 10.9 20.4 12 20.4 '
          'C18.5 20.4 23 16.4 23 11.2 C23 6 18.5 2 12 2 Z" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
          '<path d="M7 11h10" stroke="#1d7a63" stroke-width="2" stroke-linecap="round"/>')
# A reservation card with a tick: the request becomes a booking.
BOOK = ('<rect x="0.5" y="3" width="22" height="19" rx="2.5" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
        '<path d="M5 2v3M17.5 2v3" stroke="#1d4a70" stroke-width="1.6" stroke-linecap="round"/>'
        '<path d="M6 13 l3.5 3.5 l7 -7" stroke="#23733a" stroke-width="2.2" fill="none" stroke-linecap="round" '
        'stroke-linejoin="round"/>')
# A table with a chair.
TABLE = ('<rect x="1" y="9" width="18" height="3.2" rx="1" fill="#ffffff"/>'
         '<path d="M4 12v10M16 12v10" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>'
         '<circle cx="22" cy="6" r="3" fill="#ffffff"/><path d="M19.5 22v-8.5h5V22" stroke="#ffffff" stroke-width="2" '
         'fill="none" stroke-linecap="round" stroke-linejoin="round"/>')

buttons = {
    "aggiungi.svg": (BLUE, 150, SHEET + PLUS, "Aggiungi"),
    "modifica.svg": (BLUE, 190, SHEET + PEN, "Salva modifiche"),
    "elimina.svg": (RED, 140, SHEET + CROSS, "Elimina"),
    "whatsapp.svg": (TEAL, 150, BUBBLE, "WhatsApp"),
    "trasforma.svg": (GREEN, 270, BOOK, "Trasforma in prenotazione"),
    "salva.svg": (GREEN, 200, TABLE, "Fai accomodare"),
}

for name, (colours, width, icon, text) in buttons.items():
    write(name, button(width, colours, icon, text))

# A list under a clock; a chair by a table.
LIST_CLOCK = ('<rect x="0" y="2" width="26" height="30" rx="3" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>'
              '<path d="M5 10h15M5 16h15M5 22h10" stroke="#7A93AB" stroke-width="2" stroke-linecap="round"/>'
              '<circle cx="28" cy="22" r="9" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1.4"/>'
              '<path d="M28 16.5 V22 H32" stroke="#FFFFFF" stroke-width="2" fill="none" stroke-linecap="round"/>')
WALK_IN = ('<rect x="0" y="12" width="26" height="4" rx="1.5" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1"/>'
           '<path d="M5 16v14M21 16v14" stroke="#FFFFFF" stroke-width="2.6" stroke-linecap="round"/>'
           '<circle cx="32" cy="5" r="4.2" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1"/>'
           '<path d="M28.5 31v-12h7v12M28.5 19l-4 6" stroke="#F0A43A" stroke-width="3" fill="none" '
           'stroke-linecap="round" stroke-linejoin="round"/>')
for name, icon, text in (("logo_attesa.svg", LIST_CLOCK, "LISTA D'ATTESA"),
                         ("logo_senza.svg", WALK_IN, "SENZA PRENOTAZIONE")):
    write(name, banner(text, f'  <g transform="translate(14,9)">{icon}</g>\n'))

# The startup screen's buttons, in the family of "FOGLIO DI SALA".
PILL_LIST = '<path d="M7 4.5h8v10h-8z"/><path d="M9 7.5h4M9 10h4"/><circle cx="15.5" cy="12.5" r="2.6" fill="#2c6596"/>'
PILL_TABLE = '<path d="M6 8h9M8 8v6.5M13 8v6.5"/><circle cx="17.5" cy="4.5" r="1.4"/><path d="M17.5 7v7.5"/>'
for name, icon, text, width in (("btnListaAttesa.svg", PILL_LIST, "LISTA D'ATTESA", 150),
                                ("btnSenzaPrenotazione.svg", PILL_TABLE, "SENZA PRENOTAZIONE", 150)):
    write(name, command(width, '  <g fill="none" stroke="#ffffff" stroke-width="1.2" stroke-linecap="round" '
                               f'stroke-linejoin="round">{icon}</g>\n', text, (width + 22) / 2))
