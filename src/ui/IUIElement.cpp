/*
 * Links UI elements into a tree and derives a sprite's place from the local positions and offsets
 * along its chain of parents. Absolute positions are computed on request, not cached, so when an
 * ancestor moves, the sprites below it catch up once Update re-places them. Deletion goes through
 * the parent's list: an element is taken out of that list before its destructor runs.
 */
#include "ui/IUIElement.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "ui/UIRoot.h"

IUIElement::IUIElement(const std::u16string& textureName, std::uint32_t layer, float x, float y)
    : DrawableObject(textureName, layer, x, y) {
    UIRoot::Get().AddChild(this);
}

IUIElement::IUIElement() {
    UIRoot::Get().AddChild(this);
}

IUIElement::IUIElement(RootTag) {}

IUIElement::~IUIElement() {
    DeleteAllChildren();
}

void IUIElement::PlaceSprite() {
    if (sprite != nullptr) {
        const Vector2 absolute = GetPosition();
        sprite->SetPosition(absolute.x, absolute.y);
    }
}

void IUIElement::SetPosition(Vector2 position) {
    x = position.x;
    y = position.y;
    PlaceSprite();
}

void IUIElement::SetPosition(float newX, float newY) {
    IUIElement::SetPosition(Vector2{newX, newY});
}

Vector2 IUIElement::GetPosition() const {
    Vector2 absolute{x + offset.x, y + offset.y};
    if (parent != nullptr) {
        const Vector2 base = parent->GetPosition();
        absolute.x += base.x;
        absolute.y += base.y;
    }
    return absolute;
}

void IUIElement::Move(Vector2 d) {
    IUIElement::SetPosition(Vector2{x + d.x, y + d.y});
}

void IUIElement::Move(float dx, float dy) {
    IUIElement::SetPosition(Vector2{x + dx, y + dy});
}

void IUIElement::Show() {
    DrawableObject::Show();
    for (IUIElement* child : children) {
        child->Show();
    }
}

void IUIElement::Hide() {
    DrawableObject::Hide();
    for (IUIElement* child : children) {
        child->Hide();
    }
}

Vector2 IUIElement::GetLocalPosition() const {
    return {x, y};
}

bool IUIElement::Update(float dt) {
    // By index: a child's update may append elements to this list (UIRoot gains every new one).
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->Update(dt);
    }
    // The virtual call runs a derived SetPosition with the unchanged local position, so parts that
    // an override places itself follow ancestors too.
    SetPosition(Vector2{x, y});
    return true;
}

void IUIElement::AddChild(IUIElement* child) {
    children.push_back(child);
    child->parent = this;
}

bool IUIElement::DetachChild(IUIElement* target) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (*it == target) {
            children.erase(it);
            return true;
        }
        if ((*it)->DetachChild(target)) {
            return true;
        }
    }
    return false;
}

bool IUIElement::DeleteChild(IUIElement* target) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (*it == target) {
            // Unlink before destroying: the destructor may delete further elements through
            // UIRoot, which must not find this one half destroyed.
            children.erase(it);
            delete target;
            return true;
        }
        // A destructor run inside this call may have changed this list as well, so the iterator
        // must not be used once it returns true.
        if ((*it)->DeleteChild(target)) {
            return true;
        }
    }
    return false;
}

bool IUIElement::DeleteAllChildren() {
    // The list is re-read on every pass because a child's destructor may remove siblings through
    // UIRoot; a saved iterator or count could go stale.
    while (!children.empty()) {
        IUIElement* child = children.back();
        children.pop_back();
        delete child;
    }
    return true;
}

void IUIElement::SetOffset(Vector2 value) {
    offset = value;
}

Vector2 IUIElement::GetOffset() const {
    return offset;
}

void IUIElement::SetParent(IUIElement* newParent) {
    // Without the detach both parents would list the element, then update and delete it twice. The
    // local position is kept, so the absolute one shifts with the new parent's. The new parent
    // must not be null.
    if (parent != nullptr) {
        parent->DetachChild(this);
    }
    newParent->AddChild(this);
}

void IUIElement::EndCapture() {}
