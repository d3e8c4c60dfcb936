#!/usr/bin/env python3
"""The artwork of the personal data window and the startup screen's icon for it (run here to remake it)."""

BUTTON = '''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} 40" width="{w}" height="40">
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="0.5" y="0.5" width="{w1}" height="39" rx="8" fill="url(#face)" stroke="{edge}"/>
  <rect x="2.5" y="2.5" width="{w5}" height="16" rx="7" fill="#ffffff" fill-opacity="0.14"/>
  <g transform="translate(10 7)">{icon}</g>
  <text x="{tx}" y="24.8" text-anchor="middle" font-family="DejaVu Sans" font-size="12" font-weight="bold" fill="#ffffff">{text}</text>
</svg>
'''

BLUE = dict(top="#5b9bd0", bottom="#2c6596", edge="#24557f")
RED = dict(top="#d9654a", bottom="#a1321c", edge="#7a2412")
AMBER = dict(top="#f0a43a", bottom="#c06b12", edge="#8f4f0c")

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
    with open(name, "w", encoding="utf-8") as f:
        f.write(BUTTON.format(icon=icon, text=text, w=width, w1=width - 1, w5=width - 5, tx=(width + 32) / 2, **colours))

LOGO = '''<svg xmlns="http://www.w3.org/2000/svg" width="505" height="55" viewBox="0 0 505 55">
  <defs>
    <linearGradient id="banner" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5B9BD0"/>
      <stop offset="1" stop-color="#2C6596"/>
    </linearGradient>
  </defs>
  <rect x="1" y="3" width="503" height="49" rx="7" fill="#1D4A70"/>
  <rect x="1" y="1" width="503" height="49" rx="7" fill="url(#banner)"/>
  <rect x="5" y="4" width="495" height="16" rx="5" fill="#FFFFFF" fill-opacity="0.16"/>
  <!-- a person's card under a padlock -->
  <g transform="translate(14,9)">
    <rect x="0" y="4" width="30" height="26" rx="3" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <circle cx="10" cy="14" r="4" fill="#7A93AB"/><path d="M3.5 26 C4.5 19.5 15.5 19.5 16.5 26 Z" fill="#7A93AB"/>
    <rect x="20" y="14" width="14" height="12" rx="2" fill="#F0A43A" stroke="#8F4F0C" stroke-width="1.2"/>
    <path d="M23 14 V10.5 A4 4 0 0 1 31 10.5 V14" fill="none" stroke="#8F4F0C" stroke-width="1.8"/>
  </g>
  <text x="270" y="35" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" font-size="25"
        font-weight="bold" fill="#123A5C" opacity="0.55">DATI PERSONALI</text>
  <text x="269" y="34" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" font-size="25"
        font-weight="bold" fill="#FFFFFF">DATI PERSONALI</text>
</svg>
'''
with open("logo_dati.svg", "w", encoding="utf-8") as f:
    f.write(LOGO)

# The startup screen's small icon, in the family of its other round icons: a person with a padlock.
ICON = '''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 22 22" width="22" height="22">
  <circle cx="11" cy="11" r="10" fill="#4682b4" stroke="#2b5a84" stroke-width="1"/>
  <circle cx="9" cy="8" r="3" fill="#ffffff"/>
  <path d="M3.8 16.5 C4.6 11.6 13.4 11.6 14.2 16.5 Z" fill="#ffffff"/>
  <rect x="12.6" y="11.4" width="6.4" height="5.4" rx="1" fill="#f0a43a" stroke="#ffffff" stroke-width="0.8"/>
  <path d="M14 11.4 V9.9 A1.8 1.8 0 0 1 17.6 9.9 V11.4" fill="none" stroke="#ffffff" stroke-width="1"/>
</svg>
'''
with open("imgDati.svg", "w", encoding="utf-8") as f:
    f.write(ICON)
