# Draws the editor's artwork (SVG) into this folder. Run it again after changing a picture here:
#   python3 resources/art/editor/make-art.py
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svg_art import OUT, gradient, save  # noqa: E402

NAVY = '#1b365d'
STEEL = '#4682b4'

# --- 28 × 28 command icons -------------------------------------------------------------------------------
def page(x=5, y=2, w=18, h=24, fill='#ffffff', stroke=NAVY):
    fold = 6
    return (f'<path d="M{x} {y}h{w-fold}l{fold} {fold}v{h-fold}h-{w}z" fill="{fill}" stroke="{stroke}" stroke-width="1.4" stroke-linejoin="round"/>'
            f'<path d="M{x+w-fold} {y}v{fold}h{fold}" fill="none" stroke="{stroke}" stroke-width="1.4" stroke-linejoin="round"/>')

def lines(x, y, n, w, gap=4, color='#9db7d1'):
    return ''.join(f'<path d="M{x} {y+i*gap}h{w}" stroke="{color}" stroke-width="1.6" stroke-linecap="round"/>' for i in range(n))

ICONS = {
    'nuovo': page() + lines(9, 12, 3, 10) +
             '<circle cx="21" cy="21" r="6.5" fill="#3c9a5f" stroke="#ffffff" stroke-width="1.2"/>'
             '<path d="M21 17.5v7M17.5 21h7" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>',
    'duplica': page(2, 2, 16, 20, '#dce8f3') + page(9, 6, 16, 20) + lines(12, 15, 3, 9),
    'salva': '<path d="M4 3h17l4 4v18H4z" fill="#2f6da3" stroke="' + NAVY + '" stroke-width="1.4" stroke-linejoin="round"/>'
             '<rect x="8" y="3" width="11" height="8" fill="#dce8f3" stroke="' + NAVY + '" stroke-width="1"/>'
             '<rect x="15" y="4.5" width="2.5" height="5" fill="' + NAVY + '"/>'
             '<rect x="7.5" y="15" width="14" height="10" rx="1" fill="#ffffff"/>' + lines(10, 18.5, 2, 9, 3.5),
    'trova': '<circle cx="12" cy="12" r="8" fill="#eaf2fa" stroke="' + NAVY + '" stroke-width="2.4"/>'
             '<path d="M8.5 9.5a4.5 4.5 0 0 1 4-2.6" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round"/>'
             '<path d="M18 18l7 7" stroke="#e8891c" stroke-width="4" stroke-linecap="round"/>',
    'anteprima': page() + lines(9, 10, 2, 10) +
             '<path d="M7 20c3-4.5 11-4.5 14 0c-3 4.5-11 4.5-14 0z" fill="#eaf2fa" stroke="' + STEEL + '" stroke-width="1.4"/>'
             '<circle cx="14" cy="20" r="2.4" fill="' + NAVY + '"/>',
    'stampa': '<rect x="8" y="2" width="12" height="9" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.3"/>'
              '<rect x="2" y="10" width="24" height="11" rx="3" fill="#5b6b7c" stroke="' + NAVY + '" stroke-width="1.3"/>'
              '<circle cx="22" cy="14" r="1.3" fill="#7fe08a"/>'
              '<rect x="7" y="17" width="14" height="9" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.3"/>' + lines(9.5, 20.5, 2, 9, 3),
    'assolti': '<circle cx="14" cy="14" r="12" fill="#3c9a5f" stroke="#2a7146" stroke-width="1.2"/>'
               '<path d="M8 14.5l4 4 8-9" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
    'daassolvere': '<circle cx="14" cy="14" r="12" fill="#fff4e3" stroke="#e8891c" stroke-width="2.2"/>'
                   '<path d="M14 7v7l5 3" fill="none" stroke="' + NAVY + '" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>'
                   '<circle cx="14" cy="14" r="1.5" fill="' + NAVY + '"/>',
    'scaduti': '<rect x="3" y="5" width="22" height="20" rx="3" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4"/>'
               '<path d="M3 8a3 3 0 0 1 3-3h16a3 3 0 0 1 3 3v3H3z" fill="#c0392b"/>'
               '<path d="M9 3v5M19 3v5" stroke="' + NAVY + '" stroke-width="1.8" stroke-linecap="round"/>'
               '<path d="M10 14l8 8M18 14l-8 8" stroke="#c0392b" stroke-width="2.6" stroke-linecap="round"/>',
    'esporta': '<rect x="2" y="3" width="18" height="22" rx="2" fill="#ffffff" stroke="#217346" stroke-width="1.4"/>'
               '<path d="M2 9h18M2 15h18M2 21h18M8 3v22M14 3v22" stroke="#7fbf95" stroke-width="1"/>'
               '<path d="M15 14h9M20 10l4 4-4 4" fill="none" stroke="#217346" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>',
    'guida': '<circle cx="14" cy="14" r="12" fill="' + STEEL + '" stroke="' + NAVY + '" stroke-width="1.2"/>'
             '<path d="M10 11a4 4 0 1 1 5.5 3.7c-1 .4-1.5 1.1-1.5 2.1v.7" fill="none" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>'
             '<circle cx="14" cy="21.3" r="1.7" fill="#ffffff"/>',
    'esci': '<path d="M4 3h12v22H4z" fill="#8b5a2b" stroke="#5c3a1a" stroke-width="1.3" stroke-linejoin="round"/>'
            '<circle cx="13" cy="14.5" r="1.2" fill="#f5d76e"/>'
            '<path d="M16 14h9M21 10l4 4-4 4" fill="none" stroke="#c0392b" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>',
}
CAPTIONS = {'nuovo': 'Nuovo', 'duplica': 'Duplica', 'salva': 'Salva', 'trova': 'Trova', 'anteprima': 'Anteprima',
            'stampa': 'Stampa', 'assolti': 'Assolti', 'daassolvere': 'Da assolvere', 'scaduti': 'Scaduti',
            'esporta': 'Esporta', 'guida': 'Guida', 'esci': 'Esci'}
for key, icon in ICONS.items():
    save(key, 164, 38,
         '  <rect x="0.75" y="0.75" width="162.5" height="36.5" rx="8" fill="url(#tile)" stroke="#6f9cc4" stroke-width="1.5"/>\n'
         '  <rect x="2.5" y="2.5" width="159" height="15" rx="6" fill="#ffffff" opacity="0.55"/>\n'
         f'  <g transform="translate(8 5)">{icon}</g>\n'
         f'  <text x="46" y="24" font-family="Verdana" font-size="13" font-weight="bold" fill="{NAVY}">{CAPTIONS[key]}</text>\n',
         gradient('tile', '#ffffff', '#d3e3f1'))

# --- navigation arrows, 40 × 40 ----------------------------------------------------------------------------
def nav(name, shape):
    save(name, 40, 40,
         '  <circle cx="20" cy="20" r="18.5" fill="url(#nav)" stroke="' + NAVY + '" stroke-width="1.4"/>\n'
         '  <ellipse cx="20" cy="11" rx="12" ry="6" fill="#ffffff" opacity="0.25"/>\n'
         f'  <g fill="#ffffff">{shape}</g>\n', gradient('nav', '#5f9bd0', '#1f4e79'))
nav('primo', '<rect x="11" y="12" width="3" height="16" rx="1"/><path d="M28 12v16l-12-8z"/>')
nav('indietro', '<path d="M25 12v16l-12-8z"/>')
nav('avanti', '<path d="M15 12v16l12-8z"/>')
nav('ultimo', '<rect x="26" y="12" width="3" height="16" rx="1"/><path d="M12 12v16l12-8z"/>')

# --- calendar picture beside the date, 36 × 36 -----------------------------------------------------------
cells = ''.join(f'<rect x="{7 + c * 6}" y="{16 + r * 5}" width="4" height="3" fill="{"#e8891c" if (r, c) == (1, 2) else "#9db7d1"}"/>'
                for r in range(3) for c in range(4))
save('calendario', 36, 36,
     '  <rect x="3" y="6" width="30" height="27" rx="4" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.6"/>\n'
     '  <path d="M3 10a4 4 0 0 1 4-4h22a4 4 0 0 1 4 4v3H3z" fill="#c0392b"/>\n'
     '  <path d="M10 3v7M26 3v7" stroke="' + NAVY + '" stroke-width="2.4" stroke-linecap="round"/>\n'
     f'  {cells}\n')

# The green arrow on both confirmation pictures: the message goes out.
SENT = ('  <circle cx="39" cy="28" r="8" fill="#3c9a5f" stroke="#ffffff" stroke-width="1.4"/>\n'
        '  <path d="M35 28h7M39 24.5l3.5 3.5-3.5 3.5" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>\n')

# --- envelope beside the e-mail, 48 × 40 -------------------------------------------------------------------
save('email', 48, 40,
     '  <rect x="3" y="7" width="38" height="26" rx="3" fill="url(#env)" stroke="' + NAVY + '" stroke-width="1.6"/>\n'
     '  <path d="M4 9l18 13 18-13" fill="none" stroke="' + NAVY + '" stroke-width="1.6" stroke-linejoin="round"/>\n'
     '  <path d="M4 32l13-12M40 32l-13-12" fill="none" stroke="#9db7d1" stroke-width="1.2"/>\n'
     + SENT,
     gradient('env', '#ffffff', '#fff4e3'))

# --- speech bubble beside the envelope (confirmation by WhatsApp), 48 × 40 ---------------------------------
save('whatsapp', 48, 40,
     '  <path d="M21 5c9.4 0 17 5.6 17 12.5S30.4 30 21 30c-2 0-3.9-.3-5.7-.8L7 33.5l2.6-6.6C6.2 24.6 4 21.2 4 17.5 4 10.6 11.6 5 21 5z" fill="url(#bubble)" stroke="' + NAVY + '" stroke-width="1.6" stroke-linejoin="round"/>\n'
     '  <path d="M15.2 11.6c.8-.8 2-.7 2.6.2l1.3 1.9c.5.7.3 1.6-.3 2.1l-.8.7c.8 1.6 2 2.8 3.6 3.6l.7-.8c.5-.6 1.4-.8 2.1-.3l1.9 1.3c.9.6 1 1.8.2 2.6l-.8.8c-1.3 1.3-3.4 1.4-5.3.3-2.7-1.6-4.9-3.8-6.5-6.5-1.1-1.9-1-4 .3-5.3z" fill="#3c9a5f"/>\n'
     + SENT,
     gradient('bubble', '#ffffff', '#e8f6ec'))

# --- heading, 520 × 54 -------------------------------------------------------------------------------------
save('titolo', 520, 54,
     '  <circle cx="27" cy="27" r="24" fill="#ffffff" stroke="#f5d76e" stroke-width="2"/>\n'
     '  <circle cx="27" cy="27" r="15" fill="none" stroke="#c9d6e3" stroke-width="2"/>\n'
     '  <path d="M11 14v10a3 3 0 0 0 6 0V14M14 14v26" fill="none" stroke="' + STEEL + '" stroke-width="2" stroke-linecap="round"/>\n'
     '  <path d="M42 14c-3 3-3 10 0 13v13" fill="none" stroke="' + STEEL + '" stroke-width="2.6" stroke-linecap="round"/>\n'
     '  <text x="64" y="30" font-family="Verdana" font-size="25" font-weight="bold" fill="#0e2440" opacity="0.35">Archivio Prenotazioni</text>\n'
     '  <text x="62" y="28" font-family="Verdana" font-size="25" font-weight="bold" fill="#ffffff">Archivio Prenotazioni</text>\n'
     '  <text x="63" y="46" font-family="Verdana" font-size="12" fill="#e6eef7">Le schede dei tavoli prenotati, una alla volta</text>\n')

# --- section icons, 40 × 40 (icoPersona 26, icoEffettuata 32) --------------------------------------------
def badge(name, inner, size=40, bg='#eaf2fa', ring=STEEL):
    s = size / 40
    save(name, size, size,
         f'  <g transform="scale({s})">\n'
         f'  <circle cx="20" cy="20" r="18.5" fill="{bg}" stroke="{ring}" stroke-width="1.6"/>\n  {inner}\n  </g>\n')

badge('ico_calendario',
      '<rect x="10" y="12" width="20" height="17" rx="2.5" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4"/>'
      '<path d="M10 15a2.5 2.5 0 0 1 2.5-2.5h15a2.5 2.5 0 0 1 2.5 2.5v2H10z" fill="#c0392b"/>'
      '<path d="M15 10v5M25 10v5" stroke="' + NAVY + '" stroke-width="1.8" stroke-linecap="round"/>'
      '<circle cx="24" cy="24" r="6" fill="#ffffff" stroke="#e8891c" stroke-width="1.6"/>'
      '<path d="M24 21v3h2.5" fill="none" stroke="' + NAVY + '" stroke-width="1.4" stroke-linecap="round"/>')
badge('ico_tavolo',
      '<ellipse cx="20" cy="17" rx="12" ry="4" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4"/>'
      '<path d="M20 21v9M15 31h10" stroke="' + NAVY + '" stroke-width="1.8" stroke-linecap="round"/>'
      '<path d="M8 20v10M32 20v10M8 25h4M28 25h4" stroke="#8b5a2b" stroke-width="1.8" stroke-linecap="round"/>'
      '<circle cx="20" cy="15.5" r="2" fill="#e8891c"/>')
badge('ico_cameriere',
      '<circle cx="20" cy="12" r="4" fill="#f1c9a5" stroke="' + NAVY + '" stroke-width="1.2"/>'
      '<path d="M12 31c0-6 3.5-10 8-10s8 4 8 10z" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.3"/>'
      '<path d="M17.5 21.5l2.5 2 2.5-2" fill="none" stroke="#1b365d" stroke-width="1.4"/>'
      '<path d="M25 18a6 4 0 0 1 10 0z" fill="#c9d6e3" stroke="' + NAVY + '" stroke-width="1.1"/>'
      '<path d="M24 18h12" stroke="' + NAVY + '" stroke-width="1.4" stroke-linecap="round"/>')
badge('ico_contatto',
      '<rect x="8" y="11" width="24" height="18" rx="2.5" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4"/>'
      '<circle cx="15" cy="18" r="3" fill="' + STEEL + '"/>'
      '<path d="M10.5 26c0-3 2-4.5 4.5-4.5s4.5 1.5 4.5 4.5z" fill="' + STEEL + '"/>'
      '<path d="M22 17h7M22 21h7M22 25h5" stroke="#9db7d1" stroke-width="1.6" stroke-linecap="round"/>')
badge('ico_impegno',
      '<circle cx="20" cy="21" r="9" fill="#ffffff" stroke="' + NAVY + '" stroke-width="1.4"/>'
      '<circle cx="20" cy="21" r="5.5" fill="none" stroke="#c9d6e3" stroke-width="1.2"/>'
      '<path d="M8 11v6a2 2 0 0 0 4 0v-6M10 11v20" fill="none" stroke="' + NAVY + '" stroke-width="1.4" stroke-linecap="round"/>'
      '<path d="M32 11c-2 2-2 7 0 9v11" fill="none" stroke="' + NAVY + '" stroke-width="1.8" stroke-linecap="round"/>')
badge('ico_istruzioni',
      '<rect x="10" y="9" width="18" height="23" rx="2" fill="#fffbe6" stroke="' + NAVY + '" stroke-width="1.4"/>'
      '<path d="M13.5 15h11M13.5 19h11M13.5 23h7" stroke="#9db7d1" stroke-width="1.6" stroke-linecap="round"/>'
      '<path d="M25 30l8-8 2.5 2.5-8 8-3.5 1z" fill="#e8891c" stroke="' + NAVY + '" stroke-width="1.1" stroke-linejoin="round"/>')
badge('ico_persona',
      '<circle cx="15" cy="15" r="4" fill="' + STEEL + '"/>'
      '<path d="M8 29c0-5 3-8 7-8s7 3 7 8z" fill="' + STEEL + '"/>'
      '<circle cx="25.5" cy="16.5" r="3.3" fill="#6f9cc4"/>'
      '<path d="M23 29c0-4 1.5-7 5-7s5.5 3 5.5 7z" fill="#6f9cc4"/>', 26)
badge('ico_effettuata',
      '<path d="M13 20.5l5 5 9-10" fill="none" stroke="#ffffff" stroke-width="3.6" stroke-linecap="round" stroke-linejoin="round"/>',
      32, '#3c9a5f', '#2a7146')
print('art written to', OUT)
