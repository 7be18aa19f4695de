/*
 * Checks the texts that CInterfaceText hands out by index in four groups: captions, alternate
 * captions, spare texts and labels. A new object answers with empty strings until SetDefaultTexts
 * fills it, and an index outside a group gives an empty string too.
 */
#include <gtest/gtest.h>

#include "data/interface_text.h"
#include "data/wide_text.h"

TEST(InterfaceText, StartsEmptyAndHasNoSourceButItsDefaults) {
    CInterfaceText texts;
    // The texts are still empty after this call, so a caller that needs them has to call
    // SetDefaultTexts.
    EXPECT_FALSE(texts.LoadTexts());
    EXPECT_EQ(WideToUtf8(texts.GetCaption(0)), "");
    EXPECT_EQ(WideToUtf8(texts.GetLabel(24)), "");
}

TEST(InterfaceText, EachGetterAnswersAtAndPastBothEndsOfItsGroup) {
    CInterfaceText texts;
    texts.SetDefaultTexts();
    using Getter = const char16_t* (CInterfaceText::*)(int) const;
    // One row per lookup, placed around the edges of each group: caption 44 is the last one, so -1
    // and 45 must give an empty text and not one from a neighbouring group. An empty answer does
    // not always mean the end, as label 23 is empty while label 24 has a text.
    struct Case {
        const char* group;
        Getter get;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {"caption", &CInterfaceText::GetCaption, -1, ""},
        {"caption", &CInterfaceText::GetCaption, 0, "Help"},
        {"caption", &CInterfaceText::GetCaption, 24, "Don't show description on the title screen."},
        {"caption", &CInterfaceText::GetCaption, 44, "Next"},
        {"caption", &CInterfaceText::GetCaption, 45, ""},
        {"alternate", &CInterfaceText::GetAltCaption, -1, ""},
        {"alternate", &CInterfaceText::GetAltCaption, 0, "Help"},
        {"alternate", &CInterfaceText::GetAltCaption, 1, "Stop"},
        {"alternate", &CInterfaceText::GetAltCaption, 29, "A woman speaking. "},
        {"alternate", &CInterfaceText::GetAltCaption, 30, "Listen only  too :- "},
        {"alternate", &CInterfaceText::GetAltCaption, 44, "Next"},
        {"alternate", &CInterfaceText::GetAltCaption, 45, ""},
        {"spare", &CInterfaceText::GetSpareText, -1, ""},
        {"spare", &CInterfaceText::GetSpareText, 0, ""},
        {"spare", &CInterfaceText::GetSpareText, 3, ""},
        {"spare", &CInterfaceText::GetSpareText, 4, "Language Topics"},
        {"spare", &CInterfaceText::GetSpareText, 5, "Installed Languages"},
        {"spare", &CInterfaceText::GetSpareText, 28, "Language"},
        {"spare", &CInterfaceText::GetSpareText, 29, ""},
        {"label", &CInterfaceText::GetLabel, -1, ""},
        {"label", &CInterfaceText::GetLabel, 0, "Language Topics"},
        {"label", &CInterfaceText::GetLabel, 20,
         "There are no words attached to this flag. Add words using the Edit Mindmap screen."},
        {"label", &CInterfaceText::GetLabel, kLabelCorrectAnswer, "Correct Answer"},
        {"label", &CInterfaceText::GetLabel, kLabelIncorrectAnswer, "Incorrect Answer"},
        {"label", &CInterfaceText::GetLabel, 23, ""},
        {"label", &CInterfaceText::GetLabel, 24, "Language"},
        {"label", &CInterfaceText::GetLabel, 25, ""},
    };
    for (const Case& c : cases) {
        // Converted to std::string so that the contents are compared and not the pointers; the
        // message names the row, as the loop reports one source line for them all.
        EXPECT_EQ(WideToUtf8((texts.*c.get)(c.index)), c.text) << c.group << " " << c.index;
    }
}
