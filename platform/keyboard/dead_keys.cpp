/*
 * Maps dead-key keysyms to the accent that stands alone, each a single UTF-16 unit; a keysym
 * without a case here, dead or not, gives 0, which callers take to mean that there is no accent to
 * show.
 */
#include "platform/keyboard/dead_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace keyboard {

char16_t SpacingAccent(xkb_keysym_t keysym) {
    switch (keysym) {
    case XKB_KEY_dead_grave: return u'`';
    case XKB_KEY_dead_acute: return u'\u00B4';
    case XKB_KEY_dead_circumflex: return u'^';
    case XKB_KEY_dead_tilde: return u'~';
    case XKB_KEY_dead_macron: return u'\u00AF';
    case XKB_KEY_dead_breve: return u'\u02D8';
    case XKB_KEY_dead_abovedot: return u'\u02D9';
    case XKB_KEY_dead_diaeresis: return u'\u00A8';
    case XKB_KEY_dead_abovering: return u'\u02DA';
    case XKB_KEY_dead_doubleacute: return u'\u02DD';
    case XKB_KEY_dead_caron: return u'\u02C7';
    case XKB_KEY_dead_cedilla: return u'\u00B8';
    case XKB_KEY_dead_ogonek: return u'\u02DB';
    default: return 0;
    }
}

}  // namespace keyboard
