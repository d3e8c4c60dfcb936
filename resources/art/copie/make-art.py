#!/usr/bin/env python3
"""The artwork of the backups window and the startup screen's backup icon (run here to remake it)."""

BUTTON = '''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 197 40" width="197" height="40">
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="0.5" y="0.5" width="196" height="39" rx="8" fill="url(#face)" stroke="{edge}"/>
  <rect x="2.5" y="2.5" width="192" height="16" rx="7" fill="#ffffff" fill-opacity="0.14"/>
  <g transform="translate(10 7)">{icon}</g>
  <text x="114" y="24.8" text-anchor="middle" font-family="DejaVu Sans" font-size="12" font-weight="bold" fill="#ffffff">{text}</text>
</svg>
'''

BLUE = dict(top="#5b9bd0", bottom="#2c6596", edge="#24557f")
GREEN = dict(top="#4cbf6b", bottom="#1f7f3c", edge="#17602d")
AMBER = dict(top="#f0a43a", bottom="#c06b12", edge="#8f4f0c")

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
    with open(name, "w", encoding="utf-8") as f:
        f.write(BUTTON.format(icon=icon, text=text, **colours))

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
  <!-- a shield over the archive box -->
  <g transform="translate(14,7)">
    <path d="M17 0 L33 6 V18 C33 28 26 34 17 37 C8 34 1 28 1 18 V6 Z" fill="#FFFFFF" stroke="#1D4A70" stroke-width="1.4"/>
    <path d="M10 18 L15 23 L25 12" stroke="#3FAE5A" stroke-width="3.4" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
  </g>
  <text x="270" y="35" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" font-size="25"
        font-weight="bold" fill="#123A5C" opacity="0.55">COPIE DI SICUREZZA</text>
  <text x="269" y="34" text-anchor="middle" font-family="DejaVu Sans, Arial, sans-serif" font-size="25"
        font-weight="bold" fill="#FFFFFF">COPIE DI SICUREZZA</text>
</svg>
'''
with open("logo_copie.svg", "w", encoding="utf-8") as f:
    f.write(LOGO)

# The startup screen's small icon, in the family of its other round icons; the second one carries
# the mark of a copy that did not succeed.
ICON = '''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 22 22" width="22" height="22">
  <circle cx="11" cy="11" r="10" fill="#4682b4" stroke="#2b5a84" stroke-width="1"/>
  <path d="M11 4.2 L16.6 6.4 V10.6 C16.6 14.2 14.2 16.4 11 17.6 C7.8 16.4 5.4 14.2 5.4 10.6 V6.4 Z" fill="#ffffff"/>
  <path d="M8.3 10.8 L10.3 12.8 L13.9 8.9" stroke="#4682b4" stroke-width="1.7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>{badge}
</svg>
'''
BADGE = '''
  <path d="M16.5 11.2 L22 20.8 H11 Z" fill="#f0a43a" stroke="#8f4f0c" stroke-width="0.9" stroke-linejoin="round"/>
  <path d="M16.5 14.3 V17.4" stroke="#3b2606" stroke-width="1.4" stroke-linecap="round"/>
  <circle cx="16.5" cy="19.2" r="0.8" fill="#3b2606"/>'''
with open("imgCopie.svg", "w", encoding="utf-8") as f:
    f.write(ICON.format(badge=""))
with open("imgCopieAvviso.svg", "w", encoding="utf-8") as f:
    f.write(ICON.format(badge=BADGE))
