#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"
#include "ui/IUIElement.h"

class IUIImage;
class IUIText;

// A one-line text entry. A press inside the box gives it the keyboard focus (focusedTextbox) and
// shows a blinking caret after the text; the window procedure then hands it key-down and
// character messages through HandleKey. Characters are appended up to one more than the length
// limit, Backspace removes the last one, and Enter or a press outside the box ends the editing.
//
// The owner may also give the box the focus with its whole text selected (a suggested text the
// player usually replaces): the selection shows as a highlight behind the text, drawn in the
// selected-text colour; the first character replaces the text, the first Backspace clears it,
// Enter keeps it, and a press in the box drops the selection and leaves the caret at the end.
class IUITextbox : public IUIElement {
public:
    static constexpr std::uint32_t kLayer = 20;
    static constexpr std::uint32_t kSelectionLayer = 21;
    static constexpr std::uint32_t kTextLayer = 22;
    static constexpr std::uint32_t kCaretLayer = 23;

    // The box background at (x, y) in layer 20, unfocused, with a hidden 1 x 10 caret.
    IUITextbox(const std::u16string& backgroundTexture, float x, float y);
    // Deletes the text and the caret and gives up the keyboard focus.
    ~IUITextbox() override;

    // Replaces the text (the font is used only when the box has no text yet) and anchors it
    // 4 pixels inside the box's left edge, vertically centred.
    void SetText(const std::u16string& text, const std::u16string& fontName);
    // The current text; empty when the box never got one.
    std::u16string GetText() const;
    // One key-down (message kMsgKeyDown, code: key) or character (kMsgChar, code: UTF-16 unit)
    // message while the box has the focus: Backspace deletes, Enter ends the focus, a character
    // other than 8 is appended while the text holds at most `lengthLimit` characters. A box that
    // never got a text has no font to draw in and drops characters.
    // While the text is selected: a character replaces it, Backspace empties it, Enter ends the
    // focus and keeps it; other key-downs leave the selection (a typing key's character follows).
    void HandleKey(std::uint32_t message, std::uint64_t code);

    // Takes the keyboard focus now with the whole text selected. Presses already under way (a
    // button still held from the screen before) neither keep nor end it; only new ones do.
    void FocusWithTextSelected();
    bool HasSelection() const { return selected; }
    // The text's colour, and its colour on the selection highlight.
    void SetTextColors(Color normal, Color selectedText);
    // The highlight behind selected text (shown only while there is a selection).
    IUIImage* GetSelectionHighlight() const { return highlight; }

    // Place the box, then the text 2 pixels inside its left edge.
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    // Size the box; the caret becomes 1 pixel wide and 0.8 of the box height tall.
    void SetSize(Vector2 size) override;
    void SetSize(float w, float h) override;
    // Box and text; the caret only while the box has the focus.
    void Show() override;
    void Hide() override;
    // Blinks and places the caret while focused; takes or gives up the focus on a press inside
    // or outside the box. Returns true.
    bool Update(float dt) override;

    bool IsFocused() const { return focused; }
    IUIImage* GetCaret() const { return caret; }
    // The drawn text (null until SetText).
    const IUIText* GetTextElement() const { return text; }

    // The box accepts lengthLimit + 1 characters.
    std::int32_t lengthLimit = 100;

private:
    // Gives the box the focus and shows the caret.
    void Focus();
    // Clears the focus (also the global one) and hides the caret.
    void Unfocus();
    // The caret just after the text, vertically centred in the box, and the highlight behind it.
    void PlaceCaret();
    // Ends the selection: hides the highlight and gives the text its normal colour.
    void DropSelection();
    // Replaces the text and moves the caret and the highlight after it.
    void Replace(const std::u16string& newText);

    float blinkTimer = 0.0f;
    bool focused = false;
    bool selected = false;
    // Touches with ids up to this one began before the focus was given and are ignored.
    std::int32_t lastIgnoredTouch = 0;
    Color textColor;
    Color selectedTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    IUIText* text = nullptr;        // owned, deleted through UIRoot
    IUIImage* caret = nullptr;      // owned, deleted through UIRoot
    IUIImage* highlight = nullptr;  // owned, deleted through UIRoot
};
