/*
 * Draws short instruction lines on a canvas or puts them in the status bar, and draws and pages
 * through an introduction. The hints that depend on the option hand their fixed text and heights
 * to ShowTestedHint, which reads the option; ShowHintLines then stores the screen's settings row
 * and draws. The row has to be stored before drawing, because the line methods take their text
 * colour from it. The hints flag, the introduction flag and the page number live in the global
 * options record, so a change made there shows at the next call.
 */
#include "screens/hint_manager.h"

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "screens/frame_services.h"
#include "screens/screen_canvas.h"

CHintManager* g_pHintManager = nullptr;

namespace {

// The highest page NextIntroPage steps to; IsLastIntroPage compares against it as well.
constexpr int kLastIntroPage = 7;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Copies text into line, cut at its capacity; returns the length kept.
int CopyBounded(const char16_t* text, char16_t (&line)[kHintLineCapacity]) {
    // Stays 0 for a null text, which so becomes an empty line.
    int n = 0;
    if (text)
        while (n < kHintLineCapacity - 1 && text[n] != 0) {
            line[n] = text[n];
            ++n;
        }
    // The loop keeps at most 99 characters, so the terminator has its place: a text of 120
    // characters is kept as its first 99.
    line[n] = 0;
    return n;
}

}  // namespace

// Resets the flags and the counter only; the canvas and the stored settings row keep their values.
void CHintManager::Init() {
    m_bFlags[0] = 1;
    m_bFlags[1] = 1;
    m_nCounter = 0;
}

// A canvas given to the constructor replaces the device canvas. The pointer is borrowed: the class
// never deletes it, so that canvas must outlive the manager.
ScreenCanvas& CHintManager::Canvas() const { return m_pCanvas ? *m_pCanvas : DeviceCanvas(); }

uint32_t CHintManager::RowColour(int column) const {
    // The row is a screen id stored without a test, so its range is checked here, where it is
    // used; an id outside the table gives colour 0. The column must be a valid one already.
    if (m_nSettingsRow < 0 || m_nSettingsRow >= kScreenSettingRows) return 0;
    return g_ScreenSettings.colours[m_nSettingsRow][column];
}

bool CHintManager::AreHintsOn() const { return g_OptionsData.bHints != 0; }

// Stores the row whatever the option says. The result is the hints option and tells nothing about
// whether the row is in range.
bool CHintManager::SetSettingsIndex(ScreenId screen) {
    m_nSettingsRow = screen;
    return AreHintsOn();
}

float CHintManager::DrawCentredLine(float y, const char16_t* text, float xScale, float yScale) {
    ScreenCanvas& canvas = Canvas();
    // Set before measuring, so that the width is that of the text at the size it is drawn.
    canvas.SetScale(0, xScale, yScale);
    canvas.SetTextColour(RowColour(kActiveTextColour));
    char16_t line[kHintLineCapacity];
    int length = CopyBounded(text, line);
    float width = 0, height = 0;
    canvas.MeasureText(0, line, &width, &height);
    // The box is the view's width: drop characters from the end until the line fits in it.
    while (width > 1.0f && length > 0) {
        // Shortens the local copy, not the caller's text. The length test ends the loop at an
        // empty line even if the measured width were still above 1.0.
        line[--length] = 0;
        canvas.MeasureText(0, line, &width, &height);
    }
    const float x = (1.0f - width) / 2.0f;
    canvas.DrawText(0, x, y, line, nullptr);
    canvas.SetShadow(false);
    // Back to normal size, so that later text does not inherit this line's scale. The text colour
    // is not put back.
    canvas.SetScale(0, 1.0f, 1.0f);
    return x;
}

// Does not measure: only the cut to the line capacity applies, so the caller must choose an x from
// which the text fits the view.
void CHintManager::DrawLine(float x, float y, const char16_t* text, float xScale, float yScale) {
    ScreenCanvas& canvas = Canvas();
    canvas.SetScale(0, xScale, yScale);
    canvas.SetTextColour(RowColour(kActiveTextColour));
    canvas.SetShadow(false);
    char16_t line[kHintLineCapacity];
    CopyBounded(text, line);
    canvas.DrawText(0, x, y, line, nullptr);
    canvas.SetShadow(false);
    canvas.SetScale(0, 1.0f, 1.0f);
}

void CHintManager::ShowHintLines(ScreenId screen, bool shown, const char16_t* first, float firstY,
                                 const char16_t* second, float secondY) {
    // Stored even when nothing is shown, so GetSettingsIndex and later colour lookups follow the
    // screen with hints off too.
    m_nSettingsRow = screen;
    if (!shown) return;
    const float x = DrawCentredLine(firstY, first, 1.0f, 1.0f);
    if (second) DrawLine(x, secondY, second, 1.0f, 1.0f);
}

// Reads the option at each call, so switching hints on or off takes effect the next time a screen
// asks for one.
void CHintManager::ShowTestedHint(ScreenId screen, const char16_t* first, float firstY, const char16_t* second,
                                  float secondY) {
    ShowHintLines(screen, AreHintsOn(), first, firstY, second, secondY);
}

// In this and the following hints the heights are fractions of the view, and a second line sits
// 0.03 below the first. Each call draws once and keeps no text, so a hint has to be asked for
// again in every frame that is drawn.
void CHintManager::ShowGamesHint(ScreenId s) {
    ShowTestedHint(s, u"Use the learning games to test yourself on the words and phrases in your list.", 0.06f,
                   u"Select a game from the menu and click on Open.", 0.09f);
}
void CHintManager::ShowPlayAllListsHint(ScreenId s) {
    ShowTestedHint(s, u"Click on Play All Lists to listen to the words in all your lists.", 0.06f);
}
void CHintManager::ShowListenStartHint(ScreenId s) {
    ShowTestedHint(s, u"Click on Start to listen to all words in the list.", 0.06f);
}
void CHintManager::ShowClickWordHint(ScreenId s) { ShowTestedHint(s, u"Click on a word to hear it.", 0.08f); }
void CHintManager::ShowSentenceHint(ScreenId s) {
    ShowTestedHint(s, u"Drag words from the bottom of the screen into the boxes to make the answer at the top.",
                   0.07f, u"To drag hold the left mouse key down when the mouse is over the word.", 0.1f);
}
void CHintManager::ShowWaveformHint(ScreenId s) {
    ShowTestedHint(s, u"Click on the waveform to hear it. To listen to part of it move the cursor onto the wave,",
                   0.07f, u"hold down the left mouse button and move the mouse. Click on the marked area.", 0.1f);
}
void CHintManager::ShowPronounceStartHint(ScreenId s) {
    ShowTestedHint(s, u"Click on Start to practice pronouncing the words in your current list, or", 0.07f);
}
void CHintManager::ShowRecordHint(ScreenId s) {
    ShowTestedHint(s, u"If you have a microphone,  click on Record and speak into it to record your voice.", 0.08f);
}
void CHintManager::ShowListenHint(ScreenId s) {
    ShowTestedHint(s,
                   u"After recording, click on Listen to hear your recorded voice. To hear a part only of your",
                   0.07f, u"recording highlight the wave using the mouse by holding down the left mouse button.",
                   0.1f);
}
void CHintManager::ShowStopHint(ScreenId s) { ShowTestedHint(s, u"Click on Stop to stop recording.", 0.07f); }
void CHintManager::ShowDragTextHint(ScreenId s) {
    ShowTestedHint(s, u"Drag the text by placing the mouse onto it and holding down the left button. Scale by",
                   0.06f, u"selecting with a left click and dragging from the edge. ", 0.09f);
}
void CHintManager::ShowDragPictureHint(ScreenId s) {
    ShowTestedHint(s, u"Drag a picture by placing the mouse onto it and holding down the left button.", 0.06f);
}
void CHintManager::ShowDragShapesHint(ScreenId s) {
    ShowTestedHint(s, u"Drag more than one shape by keeping the shift key held down, and selecting multiple", 0.06f,
                   u"shapes by left clicking on each shape. Drag one shape to move all selected shapes.", 0.09f);
}
void CHintManager::ShowTestListHint(ScreenId s) {
    ShowTestedHint(s, u"Once you have made your list, click on Test List to hear the words spoken and", 0.06f,
                   u"use the learning games to test yourself.", 0.09f);
}
void CHintManager::ShowAddShapesHint(ScreenId s) {
    ShowTestedHint(s, u"Add shapes using the Shapes button on the bottom of the screen.", 0.06f);
}
void CHintManager::ShowDeleteHint(ScreenId s) {
    ShowTestedHint(s, u"Pictures, shapes and text can be deleted using the keyboard Delete key.", 0.06f);
}
void CHintManager::ShowSelectWordHint(ScreenId s) {
    ShowTestedHint(s, u"Select a word from the lower list with a left mouse click. When selected a word will", 0.06f,
                   u"be moved to the centre of the screen.", 0.09f);
}
void CHintManager::ShowTextButtonHint(ScreenId s) {
    ShowTestedHint(s, u"Words and phrases can also be selected and used by using the Text button.", 0.06f);
}
void CHintManager::ShowGalleryHint(ScreenId s) {
    ShowTestedHint(
        s, u"Left click and drag pictures to act as memory aids for your lists. Click on add picture and", 0.06f,
        u"browse to use your own pictures within Tavelion.", 0.09f);
}
void CHintManager::ShowGalleryFullHint(ScreenId s) {
    ShowHintLines(s, true, u"Maximum pictures loaded. To delete a picture left click on the icon to select it,",
                  0.06f, u"and press the Delete key. This will also remove the picture from your lists.", 0.09f);
}
void CHintManager::ShowOwnPicturesHint(ScreenId s) {
    ShowTestedHint(s, u"If you have your own pictures on your hard disk or digital camera you can add", 0.06f,
                   u"these to the picture gallery here.", 0.09f);
}
void CHintManager::ShowEditWordsHint(ScreenId s) {
    ShowTestedHint(s, u"Delete words with the keyboard DEL key or a right click. Add words using the Text", 0.06f,
                   u"button. Drag words by placing the mouse onto them and holding down the left button.", 0.09f);
}

void CHintManager::ShowSelectListStatus(ScreenId s) {
    m_nSettingsRow = s;
    // With hints off the status bar keeps the text it had; nothing clears it. With hints on the
    // frame services must be connected, since MainFrame ends the program otherwise.
    if (AreHintsOn()) MainFrame().SetStatusText(u"Select a list to learn");
}

void CHintManager::ShowWordPickerStatus(ScreenId s) {
    m_nSettingsRow = s;
    if (AreHintsOn())
        MainFrame().SetStatusText(u"Select text from the list box and drag and drop to add a word to your list");
}

bool CHintManager::IsIntroOn() const { return g_OptionsData.bIntroOn != 0; }
void CHintManager::SetIntroOn(bool on) { g_OptionsData.bIntroOn = on ? 1 : 0; }
int CHintManager::GetIntroPage() const { return g_OptionsData.nIntroPage; }

// Stops at the last page instead of wrapping: page 6 becomes 7, and further calls leave it at 7.
void CHintManager::NextIntroPage() {
    if (g_OptionsData.nIntroPage < kLastIntroPage) ++g_OptionsData.nIntroPage;
}

bool CHintManager::IsLastIntroPage() const { return g_OptionsData.nIntroPage >= kLastIntroPage; }

void CHintManager::PreviousIntroPage() {
    --g_OptionsData.nIntroPage;
    if (g_OptionsData.nIntroPage < 0) g_OptionsData.nIntroPage = 8;
}

void CHintManager::DrawIntroBackdrop() { Canvas().FillBox(0.38f, 0.5f, 0.79f, 0.94f, 0xFFFFFF, 80); }

void CHintManager::DrawIntro(ScreenId screen) {
    // Stored before the introduction flag is tested, so the row changes even when nothing is
    // drawn; the page colour below depends on it.
    m_nSettingsRow = screen;
    if (!IsIntroOn()) return;
    ScreenCanvas& canvas = Canvas();
    // Drawn first so that the text lies over it, and drawn for the blank pages as well.
    DrawIntroBackdrop();
    // Kept in a variable because the two starred lines switch to white and the line after them
    // needs the page colour again.
    const uint32_t pageColour = RowColour(kSecondTextColour);
    canvas.SetTextColour(pageColour);
    canvas.SetScale(0, 0.9f, 0.9f);
    // Only the second page has text; the others are left blank.
    if (g_OptionsData.nIntroPage == 2) {
        canvas.DrawText(0, 0.51f, 0.44f, u"Two well known memory aids are:", nullptr);
        canvas.SetTextColour(kWhite);
        canvas.DrawText(0, 0.51f, 0.49f, u"* concept maps", nullptr);
        canvas.DrawText(0, 0.51f, 0.54f, u"* learning by association.", nullptr);
        canvas.SetTextColour(pageColour);
        canvas.DrawText(0, 0.51f, 0.71f, u"interactive 3d environment.", nullptr);
    }
    canvas.SetScale(0, 1.0f, 1.0f);
}

// Tests neither the introduction flag nor the page number and sets no colour or scale: the text
// takes whatever the canvas has at the time, so the caller prepares both.
void CHintManager::DrawAddObjectsPage() {
    ScreenCanvas& canvas = Canvas();
    canvas.DrawText(0, 0.51f, 0.65f, u"Add extra objects to the map using the Add", nullptr);
    canvas.DrawText(0, 0.51f, 0.7f, u"Object button on the Edit screen.", nullptr);
}

// Relies on the caller for colour and scale in the same way as DrawAddObjectsPage.
void CHintManager::DrawDeleteObjectsPage() {
    ScreenCanvas& canvas = Canvas();
    canvas.DrawText(0, 0.51f, 0.65f, u"Delete objects from the map using the Edit", nullptr);
    canvas.DrawText(0, 0.51f, 0.7f, u"Screen. Left click to select and press Delete.", nullptr);
    canvas.DrawText(0, 0.51f, 0.75f, u"Text can't be deleted.", nullptr);
}
