#!/usr/bin/env python3
"""The artwork of the events and the kitchen's sheet: the startup screen's command (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import command, write  # noqa: E402

# A pot with its lid, in the family of "FOGLIO DI SALA".
POT = ('<path d="M6 8.5h11v4.5a2.5 2.5 0 0 1-2.5 2.5h-6a2.5 2.5 0 0 1-2.5-2.5z"/>'
       '<path d="M4.5 9.5h1.5M17 9.5h1.5M6.5 6.5h10M11.5 6.5v-2"/>')
write("btnFoglioCucina.svg",
      command(150, '  <g fill="none" stroke="#ffffff" stroke-width="1.2" stroke-linecap="round" '
                   f'stroke-linejoin="round">{POT}</g>\n', "FOGLIO CUCINA", (150 + 22) / 2))
