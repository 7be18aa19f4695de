/*
 * Feeds hardware keycodes to the Spanish and UK layouts and compares the text and waiting accents
 * with tables of expected characters. Further tests cover modifier tracking, unknown input and the
 * program-wide active layout. The last test leaves layouts out and feeds keysyms straight into the
 * built-in compose table. The fixture loads both layouts anew for each test, so it needs the
 * system's xkb data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/keyboard/compose_table.h"
#include "platform/keyboard/keyboard_layout.h"

using keyboard::KeyDirection;
using keyboard::KeyStroke;
using keyboard::Layout;

namespace {

// xkb keycodes of a 105-key PC keyboard (Linux input code + 8), named by the key's place.
enum Key : uint32_t {
    // The input code of the 1 key is 2, and adding 8 gives 10.
    kDigit1 = 10,
    kDigit2 = 11,
    kDigit3 = 12,
    kDigit4 = 13,
    kKeyRightOfZero = 20,  // AE11
    kKeyLeftOfBackspace = 21,  // AE12
    kBackspace = 22,
    kKeyE = 26,
    kKeyU = 30,
    kKeyRightOfP = 34,  // AD11
    kKeyTwoRightOfP = 35,  // AD12
    kReturn = 36,
    kKeyA = 38,
    kKeyRightOfL = 47,  // AC10
    kKeyTwoRightOfL = 48,  // AC11
    kKeyLeftOf1 = 49,  // TLDE
    kShift = 50,
    kKeyLeftOfReturn = 51,  // BKSL
    kKeyX = 53,
    kKeyLeftOfZ = 94,  // LSGT
    // The right Alt key: input code 100 plus 8.
    kAltGr = 108,
};

enum Modifier { kNone, kWithShift, kWithAltGr };

// Presses `keys` in turn, each with a modifier held, and collects what the program's input sees.
struct Typist {
    // A reference, so the layout must outlive the typist; modifier and accent state stay in the
    // layout between taps.
    Layout& layout;

    // The modifier goes down before the key and up after it, because a layout takes a key's
    // character from the modifiers already held. The strokes of the modifier itself are dropped;
    // zero in held means that there is none.
    KeyStroke Tap(uint32_t key, Modifier modifier = kNone) {
        uint32_t held = 0;
        if (modifier == kWithShift) held = kShift;
        if (modifier == kWithAltGr) held = kAltGr;
        if (held) layout.Key(held, KeyDirection::Pressed);
        KeyStroke stroke = layout.Key(key, KeyDirection::Pressed);
        layout.Key(key, KeyDirection::Released);
        if (held) layout.Key(held, KeyDirection::Released);
        return stroke;
    }

    std::u16string Type(const std::vector<std::pair<uint32_t, Modifier>>& keys) {
        std::u16string text;
        // Only the text is joined, so a waiting dead key adds nothing: acute then a collects an
        // empty text and then "á".
        for (auto [key, modifier] : keys) text += Tap(key, modifier).text;
        return text;
    }
};

// One key press with the result expected from either layout, in the form Describe gives; the first
// field labels a failure.
struct KeyCase {
    const char* what;
    uint32_t key;
    Modifier modifier;
    const char16_t* spanish;
    const char16_t* british;
};

// The same keys on both layouts the program uses. An empty text with a dead accent is written as the
// accent after "dead ".
const KeyCase kKeyCases[] = {
    {"letter", kKeyA, kNone, u"a", u"a"},
    {"capital", kKeyA, kWithShift, u"A", u"A"},
    {"key right of L", kKeyRightOfL, kNone, u"ñ", u";"},
    {"key right of L, shifted", kKeyRightOfL, kWithShift, u"Ñ", u":"},
    {"key two right of L", kKeyTwoRightOfL, kNone, u"dead ´", u"'"},
    {"key two right of L, shifted", kKeyTwoRightOfL, kWithShift, u"dead ¨", u"@"},
    {"key right of P", kKeyRightOfP, kNone, u"dead `", u"["},
    {"key right of P, shifted", kKeyRightOfP, kWithShift, u"dead ^", u"{"},
    {"2, shifted", kDigit2, kWithShift, u"\"", u"\""},
    {"3, shifted", kDigit3, kWithShift, u"·", u"£"},
    {"1 with AltGr", kDigit1, kWithAltGr, u"|", u"¹"},
    {"2 with AltGr", kDigit2, kWithAltGr, u"@", u"²"},
    {"3 with AltGr", kDigit3, kWithAltGr, u"#", u"³"},
    {"4 with AltGr", kDigit4, kWithAltGr, u"~", u"€"},
    {"E with AltGr", kKeyE, kWithAltGr, u"€", u"e"},
    {"key left of 1", kKeyLeftOf1, kNone, u"º", u"`"},
    {"key left of 1 with AltGr", kKeyLeftOf1, kWithAltGr, u"\\", u"|"},
    {"key right of 0", kKeyRightOfZero, kNone, u"'", u"-"},
    {"key right of 0, shifted", kKeyRightOfZero, kWithShift, u"?", u"_"},
    {"key left of backspace", kKeyLeftOfBackspace, kNone, u"¡", u"="},
    {"key left of backspace, shifted", kKeyLeftOfBackspace, kWithShift, u"¿", u"+"},
    {"key two right of P with AltGr", kKeyTwoRightOfP, kWithAltGr, u"]", u"dead ~"},
    {"key left of return", kKeyLeftOfReturn, kNone, u"ç", u"#"},
    {"key left of Z", kKeyLeftOfZ, kNone, u"<", u"\\"},
    {"return", kReturn, kNone, u"\r", u"\r"},
    {"backspace", kBackspace, kNone, u"\b", u"\b"},
};

// Folds both fields of a stroke into one string that a table can hold: a waiting acute becomes
// "dead ´". When an accent waits, any text in the stroke is not shown.
std::u16string Describe(const KeyStroke& stroke) {
    if (stroke.deadKey) return std::u16string(u"dead ") + stroke.deadKey;
    return stroke.text;
}

class KeyboardLayoutTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies may use both pointers
    // without checking them. The null checks also have to come before HasDeadKeys is called.
    void SetUp() override {
        m_spanish = Layout::Load("es");
        m_british = Layout::Load("gb");
        ASSERT_TRUE(m_spanish) << "the xkb data of the Spanish layout is missing";
        ASSERT_TRUE(m_british) << "the xkb data of the UK layout is missing";
        ASSERT_TRUE(m_spanish->HasDeadKeys());
    }

    std::unique_ptr<Layout> m_spanish;
    std::unique_ptr<Layout> m_british;
};

}  // namespace

TEST_F(KeyboardLayoutTest, KeysGiveTheCharactersOfEachLayout) {
    Typist spanish{*m_spanish};
    Typist british{*m_british};
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Describe(spanish.Tap(c.key, c.modifier)), c.spanish);
        // Some cases leave a dead key waiting. Without the reset, the acute of one case would
        // still be pending when the next key in the table is tapped and would change its result.
        m_spanish->Reset();
        EXPECT_EQ(Describe(british.Tap(c.key, c.modifier)), c.british);
        m_british->Reset();
    }
}

TEST_F(KeyboardLayoutTest, DeadKeysComposeWithTheNextLetter) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, Modifier>> keys;
        const char16_t* text;
    };
    // In the capital case Shift goes down between the accent and the letter, which shows that a
    // modifier does not cancel the sequence. The x case takes the cancelled path, where both
    // characters are typed, and the last case shows that a finished sequence leaves no accent
    // behind.
    const Case cases[] = {
        {"acute then a", {{kKeyTwoRightOfL, kNone}, {kKeyA, kNone}}, u"á"},
        {"acute then capital A", {{kKeyTwoRightOfL, kNone}, {kKeyA, kWithShift}}, u"Á"},
        {"acute then e", {{kKeyTwoRightOfL, kNone}, {kKeyE, kNone}}, u"é"},
        {"diaeresis then u", {{kKeyTwoRightOfL, kWithShift}, {kKeyU, kNone}}, u"ü"},
        {"grave then e", {{kKeyRightOfP, kNone}, {kKeyE, kNone}}, u"è"},
        {"circumflex then a", {{kKeyRightOfP, kWithShift}, {kKeyA, kNone}}, u"â"},
        {"acute then x: both stand", {{kKeyTwoRightOfL, kNone}, {kKeyX, kNone}}, u"´x"},
        {"an accent applies to one letter", {{kKeyTwoRightOfL, kNone}, {kKeyA, kNone}, {kKeyA, kNone}}, u"áa"},
    };
    Typist spanish{*m_spanish};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spanish.Type(c.keys), c.text);
        // Keeps a failing case from handing a waiting accent to the next one.
        m_spanish->Reset();
    }
}

TEST_F(KeyboardLayoutTest, ADeadKeyTypesNothingUntilItsLetterComes) {
    // Key is called directly because Tap would hide the release, and the point here is what each
    // single event returns.
    const KeyStroke dead = m_spanish->Key(kKeyTwoRightOfL, KeyDirection::Pressed);
    EXPECT_EQ(dead.deadKey, u'´');
    EXPECT_TRUE(dead.text.empty());
    // Releasing the dead key must not end the sequence; the accent is still waiting when the
    // letter arrives.
    EXPECT_TRUE(m_spanish->Key(kKeyTwoRightOfL, KeyDirection::Released).text.empty());
    const KeyStroke letter = m_spanish->Key(kKeyA, KeyDirection::Pressed);
    EXPECT_EQ(letter.deadKey, 0);
    EXPECT_EQ(letter.text, u"á");
}

TEST_F(KeyboardLayoutTest, ModifiersFollowPressesAndReleases) {
    // Shift held over an auto-repeat stays held until its one release.
    m_spanish->Key(kShift, KeyDirection::Pressed);
    // The bit for Shift is already set, so xkb is told of one press and the single release further
    // down matches it.
    m_spanish->Key(kShift, KeyDirection::Pressed);
    EXPECT_EQ(m_spanish->Key(kKeyA, KeyDirection::Pressed).text, u"A");
    m_spanish->Key(kKeyA, KeyDirection::Released);
    m_spanish->Key(kShift, KeyDirection::Released);
    EXPECT_EQ(m_spanish->Key(kKeyA, KeyDirection::Pressed).text, u"a");
    // A release the layout never saw the press of changes nothing.
    m_spanish->Key(kShift, KeyDirection::Released);
    // A was not released after the last check, so this press counts as an auto-repeat, which still
    // types its character.
    EXPECT_EQ(m_spanish->Key(kKeyA, KeyDirection::Pressed).text, u"a");
    // Reset forgets a modifier whose release was missed, and a waiting accent.
    m_spanish->Key(kShift, KeyDirection::Pressed);
    m_spanish->Key(kKeyTwoRightOfL, KeyDirection::Pressed);
    m_spanish->Reset();
    // Shift with this key left a diaeresis waiting. A plain "a" proves that both were forgotten:
    // with only Shift cleared the result would be "ä", and with only the accent cleared "A".
    EXPECT_EQ(m_spanish->Key(kKeyA, KeyDirection::Pressed).text, u"a");
}

TEST_F(KeyboardLayoutTest, UnknownKeycodesAndLayoutsGiveNothing) {
    // Keycode 0 has no name in the keymap, while 5000 is turned away earlier by the range check,
    // before the bitset is touched.
    EXPECT_EQ(Describe(m_spanish->Key(0, KeyDirection::Pressed)), u"");
    EXPECT_EQ(Describe(m_spanish->Key(5000, KeyDirection::Pressed)), u"");
    // The keymap does not compile for an unknown name, so Load returns null instead of a layout
    // that types nothing.
    EXPECT_EQ(Layout::Load("no-such-layout"), nullptr);
}

TEST_F(KeyboardLayoutTest, TheActiveLayoutTranslatesAndTheToolkitCharacterIsTheFallback) {
    // The active layout is shared by the whole program, so the test sets its own starting point.
    keyboard::Activate(nullptr);
    EXPECT_EQ(keyboard::TranslateKey(kKeyRightOfL, KeyDirection::Pressed, u';').text, u";");
    // A release types nothing, even though the toolkit passed a character with it.
    EXPECT_TRUE(keyboard::TranslateKey(kKeyRightOfL, KeyDirection::Released, u';').text.empty());

    keyboard::Activate(m_spanish.get());
    EXPECT_EQ(keyboard::ActiveLayout(), m_spanish.get());
    // The toolkit's character differs from the expected one on purpose, which shows that an active
    // layout ignores it. The UK check below swaps the two characters.
    EXPECT_EQ(keyboard::TranslateKey(kKeyRightOfL, KeyDirection::Pressed, u';').text, u"ñ");
    keyboard::Activate(m_british.get());
    EXPECT_EQ(keyboard::TranslateKey(kKeyRightOfL, KeyDirection::Pressed, u'ñ').text, u";");

    // Destroying the active layout leaves none active rather than a dangling one.
    m_british.reset();
    EXPECT_EQ(keyboard::ActiveLayout(), nullptr);
    // With no layout active, the keycode for A no longer matters and the toolkit's "q" comes
    // through.
    EXPECT_EQ(keyboard::TranslateKey(kKeyA, KeyDirection::Pressed, u'q').text, u"q");
}

// Where the system has no compose table the built-in one still gives the accents of the Spanish keyboard.
TEST(BuiltInComposeTable, ComposesTheSpanishAccents) {
    struct Case {
        xkb_keysym_t dead;
        xkb_keysym_t letter;
        const char* composed;
    };
    // The first six pairs cover accented letters, one of them a capital. The last two cover the
    // accent alone: the dead key followed by space, and the dead key pressed twice.
    const Case cases[] = {
        {XKB_KEY_dead_acute, XKB_KEY_a, "á"},      {XKB_KEY_dead_acute, XKB_KEY_U, "Ú"},
        {XKB_KEY_dead_diaeresis, XKB_KEY_u, "ü"},  {XKB_KEY_dead_tilde, XKB_KEY_n, "ñ"},
        {XKB_KEY_dead_grave, XKB_KEY_e, "è"},      {XKB_KEY_dead_circumflex, XKB_KEY_o, "ô"},
        {XKB_KEY_dead_acute, XKB_KEY_space, "´"},  {XKB_KEY_dead_diaeresis, XKB_KEY_dead_diaeresis, "¨"},
    };
    // This context has no default include paths, and the table is compiled from text in memory, so
    // the result does not depend on the system's files.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    ASSERT_NE(context, nullptr);
    xkb_compose_table* table = keyboard::LoadBuiltInComposeTable(context);
    ASSERT_NE(table, nullptr);
    xkb_compose_state* state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
    for (const Case& c : cases) {
        // Each pair starts from an empty sequence, whatever the one before it left.
        xkb_compose_state_reset(state);
        xkb_compose_state_feed(state, c.dead);
        xkb_compose_state_feed(state, c.letter);
        // Zeroed, so the comparison below reads a terminated string even if nothing is written.
        char text[16] = {};
        // The status is checked before the text because a sequence that is unfinished or cancelled
        // has no composed string to read.
        ASSERT_EQ(xkb_compose_state_get_status(state), XKB_COMPOSE_COMPOSED) << c.composed;
        xkb_compose_state_get_utf8(state, text, sizeof(text));
        EXPECT_STREQ(text, c.composed);
    }
    // Each of the three objects was created here and holds a reference that this test has to give
    // back.
    xkb_compose_state_unref(state);
    xkb_compose_table_unref(table);
    xkb_context_unref(context);
}
