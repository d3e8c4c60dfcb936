#!/usr/bin/env python3
"""The artwork of the statistics window and the startup screen's icon for it (run here to remake it)."""

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import banner, round_icon, write  # noqa: E402

write("logo_statistiche.svg", banner("STATISTICHE", '''  <!-- a sheet with bars and a rising line -->
  <g transform="translate(14,8)">
    <rect x="0" y="2" width="34" height="30" rx="3" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <rect x="5" y="19" width="5" height="9" fill="#7A93AB"/>
    <rect x="12" y="14" width="5" height="14" fill="#4682B4"/>
    <rect x="19" y="17" width="5" height="11" fill="#7A93AB"/>
    <rect x="26" y="9" width="5" height="19" fill="#F0A43A"/>
    <path d="M5 15 L14 9 L21 12 L30 5" fill="none" stroke="#C0392B" stroke-width="1.8" stroke-linecap="round"
          stroke-linejoin="round"/>
  </g>
'''))

# The startup screen's small icon, in the family of its other round icons: three bars.
write("imgStatistiche.svg", round_icon('''  <rect x="5.5" y="10" width="3" height="6.5" fill="#ffffff"/>
  <rect x="9.5" y="6" width="3" height="10.5" fill="#f0a43a"/>
  <rect x="13.5" y="8" width="3" height="8.5" fill="#ffffff"/>
  <path d="M4.5 16.8 H17.5" stroke="#ffffff" stroke-width="1"/>
'''))
