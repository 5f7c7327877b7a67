/*
 * Runs a one-line text field out of a background sprite and three helper elements: a text made at
 * the first SetText, a caret and a selection highlight. Update turns presses into focus changes,
 * and HandleKey turns key messages into edits that go through Replace, which lays out the text
 * before the caret and highlight are placed by its new width. Focus sets the focused flag together
 * with the shared focusedTextbox, and Unfocus clears them. The selected flag is set in
 * FocusWithTextSelected alone and ends in DropSelection, which also restores the normal text
 * colour.
 */
#include "ui/IUITextbox.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "app/InputManager.h"
#include "app/WindowMessage.h"
#include "ui/IUIImage.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"
#include "ui/UISprites.h"

IUITextbox::IUITextbox(const std::u16string& backgroundTexture, float posX, float posY)
    : IUIElement(backgroundTexture, kLayer, posX, posY) {
    kind = kKindTextbox;
    caret = new IUIImage(u"Graphics/ColorsG.png", kCaretLayer, posX, posY);
    caret->SetCentered(true);
    caret->SetSize(1.0f, 10.0f);
    caret->SetTextureRect(3.0f, 3.0f, 2.0f, 2.0f);
    caret->Hide();
    // The game's orange behind the selected text, a little inside the box.
    highlight = new IUIImage(u"Graphics/White.png", kSelectionLayer, posX, posY);
    highlight->SetTextureRect(0.0f, 0.0f, 2.0f, 2.0f);
    highlight->SetColor(1.0f, 0.67f, 0.1f, 1.0f);
    highlight->Hide();
}

IUITextbox::~IUITextbox() {
    // Another box may hold the focus by now, so the shared pointer is cleared only if it still
    // names this one.
    if (focusedTextbox == this) {
        focusedTextbox = nullptr;
    }
    if (text != nullptr) {
        UIRoot::Get().DeleteChild(text);
    }
    UIRoot::Get().DeleteChild(caret);
    UIRoot::Get().DeleteChild(highlight);
}

void IUITextbox::SetText(const std::u16string& newText, const std::u16string& fontName) {
    if (text == nullptr) {
        text = new IUIText(fontName, newText, kTextLayer, GetPosition(), textColor, false);
        // A new text starts out visible, so one made for a hidden box has to be hidden here.
        if (!IsVisible()) {
            text->Hide();
        }
    } else {
        text->SetText(newText);
    }
    const Vector2 box = GetPosition();
    text->SetPosition(Vector2{box.x + 4.0f, box.y + GetSize().y * 0.5f});
}

std::u16string IUITextbox::GetText() const {
    return text != nullptr ? text->GetText() : std::u16string();
}

void IUITextbox::HandleKey(std::uint32_t message, std::uint64_t code) {
    if (message == kMsgKeyDown) {
        if (code == kKeyBackspace) {
            if (selected) {
                DropSelection();
                Replace(u"");
            } else if (text != nullptr && !text->GetText().empty()) {
                std::u16string shorter = text->GetText();
                shorter.pop_back();
                Replace(shorter);
            }
        } else if (code == kKeyEnter) {
            Unfocus();
        }
        return;
    }
    // Backspace was already handled as a key-down; its character message is skipped so that code 8
    // is not appended to the text.
    if (message == kMsgChar && code != kKeyBackspace && text != nullptr) {
        if (selected) {
            DropSelection();
            Replace(std::u16string(1, static_cast<char16_t>(code)));
            return;
        }
        const std::u16string& current = text->GetText();
        // The length is tested before appending: with a limit of 2, lengths 0, 1 and 2 pass and
        // the text ends at 3. A negative limit counts as 0, which also keeps the cast to an
        // unsigned size from becoming huge.
        if (current.size() <= static_cast<std::size_t>(lengthLimit < 0 ? 0 : lengthLimit)) {
            Replace(current + static_cast<char16_t>(code));
        }
    }
}

// Needs an existing text. The callers ensure this, since a selection is only made on a non-empty
// text.
void IUITextbox::Replace(const std::u16string& newText) {
    text->SetText(newText);
    PlaceCaret();
}

void IUITextbox::FocusWithTextSelected() {
    const std::list<Touch>& touches = InputManager::Get().GetTouches();
    // Remembers the highest id among the current touches; with ids 4 and 7 down, Update reacts
    // from id 8 on.
    for (const Touch& touch : touches) {
        lastIgnoredTouch = std::max(lastIgnoredTouch, touch.id);
    }
    Focus();
    selected = text != nullptr && !text->GetText().empty();
    if (selected) {
        text->SetTextColor(selectedTextColor);
        PlaceCaret();
        if (IsVisible()) {
            highlight->Show();
        }
    }
}

void IUITextbox::SetTextColors(Color normal, Color selectedText) {
    textColor = normal;
    selectedTextColor = selectedText;
    if (text != nullptr) {
        text->SetTextColor(selected ? selectedTextColor : textColor);
    }
}

void IUITextbox::DropSelection() {
    selected = false;
    highlight->Hide();
    if (text != nullptr) {
        text->SetTextColor(textColor);
    }
}

void IUITextbox::SetPosition(Vector2 position) {
    IUIElement::SetPosition(position);
    if (text != nullptr) {
        const Vector2 box = GetPosition();
        const int halfHeight = static_cast<int>(text->GetSize().y) / 2;
        text->SetPosition(Vector2{box.x + 2.0f, box.y + static_cast<float>(halfHeight)});
    }
    PlaceCaret();
}

void IUITextbox::SetPosition(float newX, float newY) {
    SetPosition(Vector2{newX, newY});
}

void IUITextbox::SetSize(Vector2 size) {
    IUIElement::SetSize(size);
    caret->SetSize(1.0f, 0.8f * size.y);
}

void IUITextbox::SetSize(float w, float h) {
    SetSize(Vector2{w, h});
}

void IUITextbox::Show() {
    IUIElement::Show();
    if (text != nullptr) {
        text->Show();
    }
    if (focused) {
        caret->Show();
    }
    if (selected) {
        highlight->Show();
    }
}

// Leaves the focused and selected flags alone, so Show can bring back the caret and highlight as
// they were.
void IUITextbox::Hide() {
    IUIElement::Hide();
    if (text != nullptr) {
        text->Hide();
    }
    caret->Hide();
    highlight->Hide();
}

// With the box at x 100, the text anchored at 104 and 40 wide, the caret goes to 145 and the
// highlight spans 102 to 148. The highlight height never drops below 1.
void IUITextbox::PlaceCaret() {
    const Vector2 box = GetPosition();
    const float textWidth = text != nullptr ? text->GetSize().x : 0.0f;
    caret->SetPosition(box.x + textWidth + 5.0f, box.y + GetSize().y * 0.5f);
    if (text != nullptr) {
        // From just before the text's first letter to just past its last letter's outline, 2
        // pixels inside the box's top and bottom edges.
        const float left = text->GetAnchor().x - 2.0f;
        highlight->SetPosition(left, box.y + 2.0f);
        highlight->SetSize(textWidth + 6.0f, std::max(GetSize().y - 4.0f, 1.0f));
    }
}

void IUITextbox::Focus() {
    blinkTimer = 0.0f;
    focused = true;
    focusedTextbox = this;
    caret->SetAlpha(1.0f);
    PlaceCaret();
    caret->Show();
}

void IUITextbox::Unfocus() {
    DropSelection();
    focused = false;
    if (focusedTextbox == this) {
        focusedTextbox = nullptr;
    }
    caret->Hide();
}

bool IUITextbox::Update(float dt) {
    IUIElement::Update(dt);
    blinkTimer += dt;
    if (focused) {
        blinkTimer = std::fmod(blinkTimer, 1.0f);
        // Fully drawn at the start of each second, gone at the half.
        caret->SetAlpha(2.0f * std::fabs(blinkTimer - 0.5f));
        PlaceCaret();
    }

    for (const Touch& touch : InputManager::Get().GetTouches()) {
        if (touch.phase == TouchPhase::Released || touch.id <= lastIgnoredTouch) {
            continue;
        }
        if (HitTest(*this, touch.position)) {
            DropSelection();
            // A held press comes through here every frame; focusing again would restart the blink
            // each time.
            if (!focused) {
                Focus();
            }
            break;
        }
        // The loop goes on after an outside press, so a later touch inside the box can still take
        // the focus back.
        Unfocus();
    }
    return true;
}
