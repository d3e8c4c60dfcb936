# Draws the artwork of the summary and search windows (SVG) into this folder. Run it again after
# changing a picture here:
#   python3 resources/art/summaries/make-art.py
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import OUT, gradient, save  # noqa: E402

NAVY = '#1b365d'
STEEL = '#4682b4'
ORANGE = '#e8891c'


# --- heading badges, 48 x 48: a white disc with a golden ring, as in the editor's heading ---------------
def heading(name, inner, defs=''):
    save(name, 48, 48,
         '  <circle cx="24" cy="24" r="22.5" fill="#ffffff" stroke="#f5d76e" stroke-width="2"/>\n'
         '  <circle cx="24" cy="24" r="18.5" fill="url(#disc)"/>\n'
         f'  {inner}\n', gradient('disc', '#ffffff', '#e3edf7') + defs)


# The summaries: a clipboard with the listed lines, the first one ticked.
heading('riepilogo',
        '<rect x="13" y="10" width="22" height="29" rx="2.5" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.6"/>'
        '<rect x="18.5" y="7.5" width="11" height="5.5" rx="1.8" fill="' + STEEL + '" stroke="' + NAVY + '" stroke-width="1.2"/>'
        '<path d="M16.5 19.5l1.8 1.8 3.2-3.6" fill="none" stroke="#3c9a5f" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>'
        '<path d="M24 19.5h7.5M17 26h14.5M17 31.5h14.5" stroke="#9db7d1" stroke-width="2" stroke-linecap="round"/>'
        '<path d="M24 26h7.5" stroke="' + ORANGE + '" stroke-width="2" stroke-linecap="round"/>')

# The search: a card under a magnifying glass.
heading('trova',
        '<rect x="10" y="12" width="22" height="26" rx="2.5" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.5"/>'
        '<path d="M14 18h14M14 23h10M14 28h12M14 33h8" stroke="#9db7d1" stroke-width="1.8" stroke-linecap="round"/>'
        '<circle cx="29" cy="25" r="7.5" fill="#eaf2fa" fill-opacity="0.85" stroke="' + NAVY + '" stroke-width="2.4"/>'
        '<path d="M25.5 22.5a4 4 0 0 1 3.5-2" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round"/>'
        '<path d="M34.5 30.5l5.5 5.5" stroke="' + ORANGE + '" stroke-width="4" stroke-linecap="round"/>')

# --- the magnifier beside the search text, 36 x 36 -------------------------------------------------------
save('lente', 36, 36,
     '  <circle cx="15" cy="15" r="10.5" fill="url(#glass)" stroke="' + NAVY + '" stroke-width="3"/>\n'
     '  <path d="M9.5 12.5a6 6 0 0 1 5-4" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>\n'
     '  <path d="M23 23l9 9" stroke="' + NAVY + '" stroke-width="5.5" stroke-linecap="round"/>\n'
     '  <path d="M23.8 23.8l7.4 7.4" stroke="' + ORANGE + '" stroke-width="3" stroke-linecap="round"/>\n',
     gradient('glass', '#ffffff', '#cfe0f0'))

print('art written to', OUT)
