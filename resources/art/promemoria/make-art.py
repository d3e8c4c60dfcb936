#!/usr/bin/env python3
"""The artwork of the reminders window and the startup screen's icon for it (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import AMBER, BIG, BLUE, banner, button, round_icon, write  # noqa: E402

GREEN = dict(top="#5fae5a", bottom="#2f7a2b", edge="#245f21")

# A speech bubble: a chat.
CHAT = ('<path d="M12.5 1 C19 1 24.5 5.5 24.5 11.5 C24.5 17.5 19 22 12.5 22 C10.8 22 9.2 21.7 7.8 21.1 L2 24 '
        'L3.6 18.6 C1.9 16.8 0.5 14.3 0.5 11.5 C0.5 5.5 6 1 12.5 1 Z" fill="#ffffff" stroke="#245f21" stroke-width="1.2"/>'
        '<circle cx="7.5" cy="11.5" r="1.6" fill="#2f7a2b"/><circle cx="12.5" cy="11.5" r="1.6" fill="#2f7a2b"/>'
        '<circle cx="17.5" cy="11.5" r="1.6" fill="#2f7a2b"/>')
# An envelope.
MAIL = ('<rect x="0.5" y="4" width="24" height="17" rx="2" fill="#ffffff" stroke="#1d4a70" stroke-width="1.2"/>'
        '<path d="M1.5 5.5 L12.5 14 L23.5 5.5" fill="none" stroke="#1d4a70" stroke-width="1.4"/>')
# A telephone handset with a tick: reminded by a call, marked by hand.
SENT = ('<path d="M4 2 C2 4 1.5 8 5 13 C8.5 18 13 21.5 17 21.5 C19 21.5 20.5 20 21 19 L17.5 15.5 L14.8 17 '
        'C12.5 15.8 9 12.2 7.8 10 L9.3 7.3 L5.8 3.5 Z" fill="#ffffff" stroke="#8f4f0c" stroke-width="1.1"/>'
        '<path d="M14 6.5 L17 9.5 L23.5 2.5" stroke="#ffffff" stroke-width="2.4" fill="none" stroke-linecap="round"/>')
# A calendar sheet with a tick: the booking confirmed.
CONFIRMED = ('<rect x="0.5" y="3" width="23" height="20" rx="2" fill="#ffffff" stroke="#245f21" stroke-width="1.2"/>'
             '<rect x="0.5" y="3" width="23" height="5" fill="#245f21"/>'
             '<path d="M6 15 L10 19 L18 11" stroke="#2f7a2b" stroke-width="2.6" fill="none" stroke-linecap="round"/>')

big = dict(BIG, icon_y=7.5)
buttons = {
    "whatsapp.svg": (GREEN, 150, CHAT, "WhatsApp", big),
    "email.svg": (BLUE, 130, MAIL, "E-mail", big),
    "inviato.svg": (AMBER, 130, SENT, "Inviato", big),
    "confermata.svg": (GREEN, 160, CONFIRMED, "Confermata", big),
}
for name, (colours, width, icon, text, size) in buttons.items():
    write(name, button(width, colours, icon, text, size))

write("logo_promemoria.svg", banner("PROMEMORIA", '''  <!-- a bell beside a laid table: tomorrow's guests reminded -->
  <g transform="translate(14,8)">
    <ellipse cx="13" cy="26" rx="12" ry="5" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <path d="M4 28 V34 M22 28 V34" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round"/>
    <path d="M29 19 C29 12 31 6 36.5 6 C42 6 44 12 44 19 L46 22 H27 Z" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1.2"/>
    <circle cx="36.5" cy="24.5" r="2.2" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1"/>
    <path d="M36.5 3.5 V6" stroke="#8F4F0C" stroke-width="1.6" stroke-linecap="round"/>
  </g>
''', text_x=275))

# The startup screen's small icon, in the family of its other round icons: a bell.
ICON = '''  <path d="M6.2 14.2 C6.9 13.2 7 12 7 10.2 C7 7.4 8.7 5.6 11 5.6 C13.3 5.6 15 7.4 15 10.2 C15 12 15.1 13.2 15.8 14.2 Z" fill="#ffffff"/>
  <circle cx="11" cy="15.8" r="1.5" fill="#ffffff"/>
  <circle cx="11" cy="4.9" r="0.9" fill="#ffffff"/>
'''
write("imgPromemoria.svg", round_icon(ICON))

# The same with a mark, when tomorrow has reminders still to send.
MARK = '  <circle cx="17" cy="5" r="4.2" fill="#f0a43a" stroke="#ffffff" stroke-width="0.9"/>\n'
write("imgPromemoriaAvviso.svg", round_icon(ICON + MARK))
