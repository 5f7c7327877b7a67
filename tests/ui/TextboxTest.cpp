/*
 * Drives a text box with the fixture's mouse and key messages and checks its focus, text, caret
 * and selection. Mouse messages show their effect on a box once frames::Run updates the UI, while
 * frames::Key hands a message at once to the box in focusedTextbox. A test therefore clicks first,
 * which gives the box the focus, and types afterwards. Boxes from MakeBox are deleted by the
 * fixture; a test that calls new itself deletes its box through UIRoot.
 */
#include "app/WindowMessage.h"
#include "engine/Sprite.h"
#include "ui/IUIImage.h"
#include "ui/IUIText.h"
#include "ui/IUITextbox.h"
#include "ui/ToolkitFixture.h"

namespace {

// The name box of the game-complete screen: 215 x 22 at (404.5, 600).
class TextboxTest : public ToolkitTest {
protected:
    // With withText false, SetText is not called, so the box has no font and no text to measure.
    IUITextbox* MakeBox(bool withText = true) {
        IUITextbox* box = Make<IUITextbox>(u"Graphics/White.png", 404.5f, 600.0f);
        box->SetTextureRect(0, 0, 2, 2);
        box->SetSize(215, 22);
        if (withText) {
            box->SetText(u"", kFixtureFont);
        }
        return box;
    }
    // Press and release fall into separate frames, so an update sees the button held before it
    // sees it let go. The two frames also advance time by 0.016 s each, which the caret test
    // counts on.
    static void ClickAt(int x, int y) {
        frames::Move(x, y);
        frames::Press(x, y);
        frames::Run();
        frames::Release(x, y);
        frames::Run();
    }
    // Sends character messages without the key-down that goes with them on a real keyboard. With
    // no focused box they reach no text.
    static void Type(const std::u16string& text) {
        for (char16_t ch : text) {
            frames::Key(kMsgChar, ch);
        }
    }
};

TEST_F(TextboxTest, APressInsideFocusesAndAPressOutsideEndsTheFocus) {
    IUITextbox* box = MakeBox();
    EXPECT_FALSE(box->GetCaret()->IsVisible());
    // The box spans 404.5 to 619.5 across and 600 to 622 down, so (500, 610) is inside and (100,
    // 100) is outside.
    ClickAt(500, 610);
    EXPECT_TRUE(box->IsFocused());
    EXPECT_EQ(focusedTextbox, box);
    EXPECT_TRUE(box->GetCaret()->IsVisible());

    ClickAt(100, 100);
    EXPECT_FALSE(box->IsFocused());
    EXPECT_EQ(focusedTextbox, nullptr);
    EXPECT_FALSE(box->GetCaret()->IsVisible());
}

TEST_F(TextboxTest, TypingAppendsUpToOneMoreThanTheLimitAndBackspaceDeletes) {
    IUITextbox* box = MakeBox();
    ClickAt(500, 610);
    frames::Key(kMsgKeyDown, kKeyBackspace);  // on the empty text: nothing happens
    EXPECT_EQ(box->GetText(), u"");

    std::u16string typed;
    for (int i = 0; i < 120; ++i) {
        typed += static_cast<char16_t>(u'a' + i % 26);
    }
    Type(typed);
    // Of the 120 characters sent, those at index 0 to 100 stay and the other 19 are dropped.
    EXPECT_EQ(box->GetText(), typed.substr(0, 101));

    frames::Key(kMsgKeyDown, kKeyBackspace);
    frames::Key(kMsgKeyDown, kKeyBackspace);
    // 101 less two is 99, which also leaves room for the next character to be accepted.
    EXPECT_EQ(box->GetText(), typed.substr(0, 99));
    // Characters beyond Latin-1 are kept as typed; the font draws their low byte.
    Type(u"\u0416");
    EXPECT_EQ(box->GetText().back(), u'\u0416');
    // The character message of Backspace is not a character.
    frames::Key(kMsgChar, kKeyBackspace);
    // 99 and the one Cyrillic letter make 100: the message neither added a character nor removed
    // one.
    EXPECT_EQ(box->GetText().size(), 100u);
}

TEST_F(TextboxTest, EnterEndsTheFocusSoLaterCharactersAreNotDelivered) {
    IUITextbox* box = MakeBox();
    ClickAt(500, 610);
    Type(u"Ann");
    frames::Key(kMsgKeyDown, kKeyEnter);
    // Enter has already set focusedTextbox to null, so frames::Key passes neither this message nor
    // the following "e" to the box.
    frames::Key(kMsgChar, kKeyEnter);  // the Enter key's own character message
    Type(u"e");
    EXPECT_EQ(box->GetText(), u"Ann");
    EXPECT_FALSE(box->IsFocused());
    EXPECT_EQ(focusedTextbox, nullptr);
    EXPECT_FALSE(box->GetCaret()->IsVisible());
}

TEST_F(TextboxTest, TheCaretBlinksAfterTheText) {
    IUITextbox* box = MakeBox();
    box->SetText(u"AB", kFixtureFont);  // 14 pixels wide
    ClickAt(500, 610);                  // the second frame runs 0.016 s into the blink
    const IUIImage* caret = box->GetCaret();
    // The caret stands 5 pixels after the text's right edge: 404.5 + 14 + 5 = 423.5. Its y of 611
    // is the middle of the box, 600 + 22 / 2.
    EXPECT_FLOAT_EQ(caret->GetPosition().x, 404.5f + 14 + 5);
    EXPECT_FLOAT_EQ(caret->GetPosition().y, 611.0f);
    EXPECT_FLOAT_EQ(caret->GetSize().y, 0.8f * 22);

    // The alpha falls from 1 to 0 in half a second and climbs back in the next half. Starting from
    // 0.016 s, the steps reach 0.5, 0.75, 1.0 and 1.25 s, where it is 0, 0.5, 1 and 0.5 again.
    const struct {
        float advance;
        float alpha;
    } blink[] = {{0.484f, 0.0f}, {0.25f, 0.5f}, {0.25f, 1.0f}, {0.25f, 0.5f}};
    for (const auto& step : blink) {
        frames::Run(step.advance);
        EXPECT_NEAR(caret->GetColor().a, step.alpha, 1e-4f);
    }
}

TEST_F(TextboxTest, ABoxWithoutTextCanBeFocusedWithItsCaretFivePixelsIn) {
    IUITextbox* box = MakeBox(false);
    ClickAt(500, 610);
    EXPECT_TRUE(box->IsFocused());
    // No text counts as zero width, so just the 5 pixel gap remains and the caret is at 409.5.
    EXPECT_FLOAT_EQ(box->GetCaret()->GetPosition().x, 404.5f + 5);
    // It has no font to draw characters in, so typing changes nothing.
    Type(u"x");
    frames::Key(kMsgKeyDown, kKeyBackspace);
    EXPECT_EQ(box->GetText(), u"");
}

TEST_F(TextboxTest, ASelectedTextIsReplacedClearedKeptOrDeselectedByTheFirstInput) {
    // The name box as the game-complete screen gives it: focused, its suggestion selected.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they act through
        // the static helpers and frames.
        void (*input)();
        const char16_t* text;
        bool focused;
    };
    // Each row gives the input, then the text and the focus expected after it.
    const Case cases[] = {
        {"a character", [] { Type(u"T"); }, u"T", true},
        {"a key's down, then its character",
         [] {
             frames::Key(kMsgKeyDown, 'T');
             Type(u"t");
         },
         u"t", true},
        {"Backspace", [] { frames::Key(kMsgKeyDown, kKeyBackspace); }, u"", true},
        {"Enter", [] { frames::Key(kMsgKeyDown, kKeyEnter); }, u"Anonymous", false},
        {"a press in the box", [] { ClickAt(500, 610); }, u"Anonymous", true},
        {"a press outside", [] { ClickAt(100, 100); }, u"Anonymous", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created with new and deleted at the end of the round, so that boxes of earlier rounds
        // don't lie at the same place and take part in the clicks.
        auto* box = new IUITextbox(u"Graphics/White.png", 404.5f, 600.0f);
        box->SetTextureRect(0, 0, 2, 2);
        box->SetSize(215, 22);
        // White normally and black while selected, so the red component alone tells the two states
        // apart: 1 or 0.
        box->SetTextColors(Color{1, 1, 1, 1}, Color{0, 0, 0, 1});
        box->SetText(u"Anonymous", kFixtureFont);
        box->FocusWithTextSelected();
        // A frame without input must leave the selection as it is.
        frames::Run();
        ASSERT_TRUE(box->HasSelection());
        EXPECT_EQ(focusedTextbox, box);
        const IUIImage* highlight = box->GetSelectionHighlight();
        EXPECT_TRUE(highlight->IsVisible());
        EXPECT_EQ(box->GetText(), u"Anonymous");
        // The highlight lies behind the whole text, inside the box, and the text is inverted.
        const IUIText* text = box->GetTextElement();
        // text and highlight are read again after the input, so the box has to keep these same
        // elements when its text changes.
        ASSERT_NE(text, nullptr);
        EXPECT_LE(highlight->GetPosition().x, text->GetAnchor().x);
        EXPECT_GE(highlight->GetPosition().x + highlight->GetSize().x,
                  text->GetAnchor().x + text->GetSize().x);
        EXPECT_GE(highlight->GetPosition().y, box->GetPosition().y);
        EXPECT_LE(highlight->GetPosition().y + highlight->GetSize().y,
                  box->GetPosition().y + box->GetSize().y);
        EXPECT_FLOAT_EQ(text->GetColor().r, 0.0f);

        c.input();
        // The click inputs run frames themselves but the key inputs don't; this gives every case
        // an update before the checks.
        frames::Run();
        EXPECT_EQ(box->GetText(), c.text);
        EXPECT_FALSE(box->HasSelection());
        EXPECT_FALSE(highlight->IsVisible());
        EXPECT_FLOAT_EQ(text->GetColor().r, 1.0f) << "the text keeps its inverted colour";
        EXPECT_EQ(box->IsFocused(), c.focused);
        EXPECT_EQ(focusedTextbox, c.focused ? box : nullptr);
        if (c.focused) {
            // Typing goes on after the text; Backspace takes one character.
            Type(u"xy");
            frames::Key(kMsgKeyDown, kKeyBackspace);
            // For the first case "T" grows to "Txy" and shrinks to "Tx". A selection that was
            // still active would have been replaced by the typing instead.
            EXPECT_EQ(box->GetText(), std::u16string(c.text) + u"x");
            // No frame runs after the typing, so the caret must already have moved when the key
            // was handled. After the Backspace case the text is "x", 3 + 1 wide, and the caret is
            // at 404.5 + 4 + 5 = 413.5.
            EXPECT_FLOAT_EQ(box->GetCaret()->GetPosition().x, 404.5f + text->GetSize().x + 5.0f);
        }
        UIRoot::Get().DeleteChild(box);
    }
}

TEST_F(TextboxTest, APressHeldFromBeforeTheFocusNeitherEndsNorDeselects) {
    frames::Move(100, 100);
    // The press arrives before the box exists and is still down in the box's first frame, outside
    // its area. Only a press that begins after the focus may end it.
    frames::Press(100, 100);  // the fire button still held as the screen opens
    frames::Run();
    IUITextbox* box = MakeBox();
    box->SetText(u"Anonymous", kFixtureFont);
    box->FocusWithTextSelected();
    frames::Run();
    frames::Release(100, 100);
    frames::Run();
    EXPECT_TRUE(box->IsFocused());
    EXPECT_TRUE(box->HasSelection());
    ClickAt(100, 100);  // a new press outside ends it
    EXPECT_FALSE(box->IsFocused());
}

TEST_F(TextboxTest, DeletingTheFocusedBoxClearsTheFocus) {
    // Not made through Make, because the test deletes the box itself and the fixture would hold on
    // to the dead pointer.
    IUITextbox* box = new IUITextbox(u"Graphics/White.png", 404.5f, 600.0f);
    box->SetSize(215, 22);
    ClickAt(500, 610);
    ASSERT_EQ(focusedTextbox, box);
    UIRoot::Get().DeleteChild(box);
    EXPECT_EQ(focusedTextbox, nullptr);
    frames::Key(kMsgChar, u'a');  // would reach the deleted box
}

}  // namespace
