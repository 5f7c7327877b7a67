#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Types.h"
#include "engine/DrawableObject.h"

// Kind codes of the controls, set by each constructor.
constexpr std::int32_t kKindButton = 0;
constexpr std::int32_t kKindNumbers = 4;
constexpr std::int32_t kKindImage = 5;
constexpr std::int32_t kKindStatusBar = 9;
constexpr std::int32_t kKindText = 12;
constexpr std::int32_t kKindTextbox = 13;
constexpr std::int32_t kKindListViewer = 14;
constexpr std::int32_t kKindScrollBar = 15;

// A drawable that also lives in the one tree of UI elements under UIRoot. The tree gives a
// parent-relative position, a per-frame update that runs children before their parent, and
// recursive show, hide and deletion. Every element attaches itself to UIRoot when built; owners
// delete elements with UIRoot::Get().DeleteChild(element).
class IUIElement : public DrawableObject {
public:
    // An element with a sprite of that texture in that layer at local position (x, y).
    IUIElement(const std::u16string& textureName, std::uint32_t layer, float x, float y);
    // An element without a sprite at local position (0, 0); it draws through children of its own.
    IUIElement();

    // Destroys every child (last first), then the sprite. Does not unlink from the parent: owners
    // delete through DeleteChild, which unlinks first.
    ~IUIElement() override;

    // Store the local position and place the sprite at the absolute position.
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    // The absolute position: local position + offset + the parent's absolute position.
    Vector2 GetPosition() const override;
    // Add to the local position and place the sprite.
    void Move(Vector2 d) override;
    void Move(float dx, float dy) override;
    // Show or hide the own sprite (when it has one), then every child.
    void Show() override;
    void Hide() override;

    // The stored local position, relative to the parent.
    virtual Vector2 GetLocalPosition() const;
    // Updates every child in order, then re-places the own sprite so that it follows any movement
    // of its ancestors. Returns true.
    virtual bool Update(float dt);
    // Appends the child and makes this element its parent (the previous parent keeps it listed).
    virtual void AddChild(IUIElement* child);
    // Depth-first search of the subtree; unlinks the target (not destroyed). False if not found.
    virtual bool DetachChild(IUIElement* target);
    // Depth-first search of the subtree; destroys the target and unlinks it. False if not found.
    virtual bool DeleteChild(IUIElement* target);
    // Destroys every child, last first. Returns true.
    virtual bool DeleteAllChildren();
    // Extra displacement added to the local position; the sprite follows at the next update.
    virtual void SetOffset(Vector2 value);
    virtual Vector2 GetOffset() const;
    // Detaches from the current parent and appends to the new one.
    virtual void SetParent(IUIElement* newParent);
    // Called by UpdateUI when the element holds the pointer capture (capturedElement) and no
    // press is left; a scroll bar ends its handle drag here. The base does nothing.
    virtual void EndCapture();

    std::int32_t GetKind() const { return kind; }
    IUIElement* GetParent() const { return parent; }
    const std::vector<IUIElement*>& GetChildren() const { return children; }

protected:
    // The tree root: no sprite, no parent, not attached anywhere.
    struct RootTag {};
    explicit IUIElement(RootTag);

    // Places the sprite at the absolute position (when there is a sprite).
    void PlaceSprite();

    std::int32_t kind = 0;
    IUIElement* parent = nullptr;
    std::vector<IUIElement*> children;  // owned, in insertion order
    Vector2 offset;
};
