#!/usr/bin/env python3
"""The artwork of the Sala window (the room as it is now) and of its command on the startup screen (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import BLUE, RED, TEAL, button, command, write  # noqa: E402

GREEN = dict(top="#4cbf6b", bottom="#1f7f3c", edge="#17602d")
WA = dict(top="#3fc46a", bottom="#128c3e", edge="#0d6a2e")

LOGO = '''<svg xmlns="http://www.w3.org/2000/svg" width="360" height="55" viewBox="0 0 360 55">
  <!-- the room from above: a wall, a round table, two square ones, one of them taken -->
  <g transform="translate(4,4)">
    <rect x="0.5" y="0.5" width="56" height="46" rx="5" fill="#FFFFFF" stroke="#483D8B" stroke-width="1.4"/>
    <rect x="0.5" y="0.5" width="56" height="4" fill="#5B6470"/>
    <circle cx="15" cy="18" r="8" fill="#A9D8B8" stroke="#1F7F3C" stroke-width="1.2"/>
    <rect x="31" y="10" width="17" height="16" rx="2" fill="#E07A6A" stroke="#A1321C" stroke-width="1.2"/>
    <rect x="9" y="31" width="17" height="11" rx="2" fill="#F5C46A" stroke="#C06B12" stroke-width="1.2"/>
    <rect x="32" y="31" width="17" height="11" rx="2" fill="#8FB8DE" stroke="#2C6596" stroke-width="1.2"/>
  </g>
  <text x="212" y="37" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" font-size="25"
        font-weight="bold" fill="#483D8B">Sala</text>
</svg>
'''
write("logo_sala.svg", LOGO)

# The startup screen's small command, under the waiting list's and the requests'.
ROOM = '<rect x="6" y="4.5" width="11" height="9" rx="1"/><circle cx="9.2" cy="9" r="1.6"/><path d="M12.5 7.5h2.5v3h-2.5z"/>'
write("btnSala.svg", command(150, '  <g fill="none" stroke="#ffffff" stroke-width="1.2" stroke-linecap="round" '
                                  f'stroke-linejoin="round">{ROOM}</g>\n', "SALA", (150 + 22) / 2))

# The booking's commands beside the room, two to a row.
ARRIVED = ('<circle cx="12" cy="12" r="11" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" stroke-width="1.4"/>'
           '<path d="M6.5 12.5l4 4 7.5-9" stroke="#ffffff" stroke-width="2.6" fill="none" stroke-linecap="round" '
           'stroke-linejoin="round"/>')
NO_SHOW = ('<circle cx="12" cy="12" r="11" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" stroke-width="1.4"/>'
           '<path d="M7.5 7.5l9 9M16.5 7.5l-9 9" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>')
PHONE = ('<path d="M5 3.5c1.6-1 3-.6 3.8.9l1.6 3c.6 1.1.3 2.2-.7 2.9l-1.3.9c.9 2.3 2.8 4.4 5.3 5.6l1-1.2'
         'c.8-.9 1.9-1.1 2.9-.5l2.9 1.7c1.4.8 1.7 2.3.7 3.7-1.4 2-3.6 2.7-6 1.8C9.1 20.7 4.7 16.2 3 10.2'
         'c-.7-2.5-.1-5.3 2-6.7z" fill="#ffffff"/>')
CHAT = ('<path d="M12 1.5a10.5 10.5 0 0 0-9.1 15.7L1.5 22.5l5.5-1.4A10.5 10.5 0 1 0 12 1.5z" fill="#ffffff"/>'
        '<path d="M8.3 7c.4-.4 1-.4 1.3.1l1 1.9c.2.4 0 .8-.3 1.1l-.5.5c.6 1.3 1.7 2.4 3 3l.5-.5c.3-.3.8-.4 1.1-.2'
        'l1.9 1c.5.3.5.9.1 1.3-1 1.1-2.6 1.3-3.9.6a9.5 9.5 0 0 1-4.1-4.1c-.6-1.3-.4-2.8.9-3.7z" fill="#128c3e"/>')
WALK_IN = ('<rect x="0.5" y="9" width="17" height="3.2" rx="1" fill="#ffffff"/>'
           '<path d="M3.5 12v11M14.5 12v11" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>'
           '<circle cx="22" cy="4.5" r="3.2" fill="#ffffff"/>'
           '<path d="M19.5 23v-9.5h5V23M19.5 13.5l-3 4" stroke="#ffffff" stroke-width="2.2" fill="none" '
           'stroke-linecap="round" stroke-linejoin="round"/>')
for name, colours, icon, text in (("arrivata.svg", GREEN, ARRIVED, "Arrivata"),
                                  ("non_presentata.svg", RED, NO_SHOW, "Non presentata"),
                                  ("chiama.svg", BLUE, PHONE, "Chiama"),
                                  ("whatsapp.svg", WA, CHAT, "WhatsApp")):
    write(name, button(165, colours, icon, text, icon_x=10, text_x=94))
write("senza_prenotazione.svg", button(336, TEAL, WALK_IN, "Senza prenotazione", icon_x=12, text_x=178))
