#pragma once

class IUIButton;
class IUIImage;

// What a paused round shows: the round dimmed behind a "Paused" plate with two buttons, Resume
// and Quit to menu. Built hidden; its buttons report clicks (through their own flags, polled by
// the UI tree) only while it is shown. The play screen owns it and acts on the clicks.
class PausePlate {
public:
    PausePlate();
    // Deletes its elements through the UI tree.
    ~PausePlate();
    PausePlate(const PausePlate&) = delete;
    PausePlate& operator=(const PausePlate&) = delete;

    void Show();
    void Hide();
    bool IsShown() const { return shown; }

    // A click on the button came in this frame.
    bool ResumeClicked() const;
    bool QuitClicked() const;

    const IUIButton* GetResumeButton() const { return resumeButton; }
    const IUIButton* GetQuitButton() const { return quitButton; }

private:
    IUIImage* dim;
    IUIImage* plate;
    IUIButton* resumeButton;
    IUIButton* quitButton;
    bool shown = false;
};
