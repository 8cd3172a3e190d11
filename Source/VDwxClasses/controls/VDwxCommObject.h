// The message endpoint that belongs to a window. Besides the endpoint's own
// traffic it keeps the window's geometry in the library's preferences under
// the window's name ("GUI/<name>"), with names made unique so that two open
// windows of one kind keep separate rectangles.
#pragma once

#include <cstdint>

#include "VDCommObject.h"
#include "VDString.h"

class wxWindow;

class VDwxCommObject : public VDCommObject
{
public:
    // Registered from construction until the window starts to go: the window bases take
    // the endpoint out of the registry as soon as their window is destroyed (LeaveRegistry),
    // so no message reaches a window whose destruction has begun; the endpoint's own
    // destructor is the last resort. Derived windows need no call of their own.
    explicit VDwxCommObject(int64_t id);
    ~VDwxCommObject() override;

    // Takes MsgSetWindowValue (name and geometry); ignores every other code.
    void HandleMessage(const VDCommMessage& message) override;

    // Writes the window's outer rectangle under "GUI/<name>": its size, and the place it has (see
    // SaveMovedGeometry); once the display server shows the window, the place last kept.
    virtual void SaveGeometry();
    // After a move event: a move of the program's own is kept as it is. A move the display server
    // reports is kept only where the server shows the window, and only once the place has held a
    // moment with no further report (the window manager frames and places a window in steps, and
    // a close before the last step keeps the place kept before): then the frame's real place.
    void SaveMovedGeometry();
    // Makes the name unique (name, or the window's own name when empty), places
    // the window at its stored rectangle (centred when none is stored) and
    // switches geometry saving on. Never raises for a stored rectangle that
    // lies on no display: the window then goes to display 0.
    virtual void RestoreGeometry(const VDString& name);
    // Places the window at the rectangle when name is the window's own.
    virtual void ApplyGeometry(const VDString& name, const VDString& geometry);
    // name with blanks as "-", or the first free of name-2 ... name-998
    // (name-999 when all are taken).
    virtual void MakeUniqueName(const VDString& name);
    // The control shows the string-database text whose key is its current text.
    virtual void RefreshControlText(int controlId);
    // The window of this endpoint; null makes every geometry operation do nothing.
    virtual wxWindow* GetWindow() = 0;

    bool IsGeometrySaving() const { return GeometrySaving; }

protected:
    // Takes the endpoint out of the registry; messages no longer reach it. Repeatable.
    void LeaveRegistry();

    bool GeometrySaving;

private:
    void WriteGeometry(int left, int top);
    // The display server's last report has held: the frame's place is kept.
    void KeepHeldPlace();
    static int OnPlaceHeld(void* self);

    // The place (left, top) last written or restored, while HasKeptPlace.
    bool HasKeptPlace = false;
    int KeptLeft = 0;
    int KeptTop = 0;
    // The toolkit's one-shot timer that waits for a reported place to hold; 0 when none waits.
    unsigned PlaceHoldTimer = 0;
};

// The rectangle of a stored geometry text: the first four tokens, 0 for each missing one.
struct VDwxGeometryRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
VDwxGeometryRect VDwxParseGeometry(const VDString& text);
// Fits the rectangle into a display of displayWidth by displayHeight (the
// one-display rule of restoring): the size is cut to the display, then the
// rectangle is moved back by what still sticks out on the right or bottom.
VDwxGeometryRect VDwxFitToDisplay(const VDwxGeometryRect& rect, int displayWidth, int displayHeight);
// Fits the rectangle into a display's work area (the part that panels and task bars leave
// free, in desktop coordinates): the size is cut to the area, then the rectangle is moved
// inside it, so that no edge of the window lies off the screen or under a panel.
VDwxGeometryRect VDwxFitToWorkArea(const VDwxGeometryRect& rect, int left, int top, int right, int bottom);
