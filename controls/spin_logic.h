// What the integer spin control does with text, keys and time, without any widget: the parse of
// its text, the typing and paste checks, clamping, the closing message and the auto-repeat
// timing of the arrows. IntSpin calls these; tests drive them directly.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace qs {

// The most characters the spin text holds ("-2147483648" fits).
inline constexpr int kSpinMaxChars = 11;

// Reads a spin text: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits; nothing after them. Empty, malformed or outside the signed 32-bit range:
// no value.
std::optional<std::int32_t> ParseSpinText(const QString& text);

// Clamps a value (wide, so that a step past the ends of the 32-bit range cannot wrap).
std::int32_t ClampSpinValue(std::int64_t value, std::int32_t minimum, std::int32_t maximum);

// The text and selection of a single-line edit.
struct SpinEditText {
    QString text;
    int selectionStart = 0; // the caret when nothing is selected
    int selectionLength = 0;
};

// The text after typing ch (replaces the selection; a text already at maxLength stays as is).
QString TextAfterTyping(const SpinEditText& state, QChar ch, int maxLength = kSpinMaxChars);
// The text after pasting clip (replaces the selection; cut so the result holds maxLength).
QString TextAfterPaste(const SpinEditText& state, const QString& clip,
                       int maxLength = kSpinMaxChars);

// Backspace (U+0008), a digit, or a minus while the minimum is negative and the resulting text
// holds no minus except one in its first position.
bool IsSpinCharAllowed(QChar ch, const QString& resultingText, std::int32_t minimum);

// Parses and tests the range.
bool IsSpinTextValid(const QString& text, std::int32_t minimum, std::int32_t maximum);

// "Entry must be within the range of <minimum> to <maximum>."
QString SpinRangeMessage(std::int32_t minimum, std::int32_t maximum);

// Auto-repeat of a held arrow: one step at once, the next 300 ms after it, then every 50 ms.
// While the arrow is shown released the timer runs on but no step is made.
class SpinRepeat {
public:
    static constexpr std::int64_t kFirstDelayMs = 300;
    static constexpr std::int64_t kRepeatDelayMs = 50;

    // Starts tracking at `now` with the arrow shown pressed.
    void Begin(std::int64_t now);
    // Advances the timer; true when a step is to be made now.
    bool Poll(std::int64_t now);
    // The pointer is over the tracked arrow (shown pressed) or not (shown released).
    void SetShownPressed(bool pressed) { shownPressed_ = pressed; }
    bool ShownPressed() const { return shownPressed_; }
    void End() {
        active_ = false;
        shownPressed_ = false;
    }
    bool Active() const { return active_; }
    // When the timer is next due.
    std::int64_t NextDue() const { return due_; }

private:
    bool active_ = false;
    bool shownPressed_ = false;
    int ticks_ = 0;
    std::int64_t due_ = 0;
};

} // namespace qs
