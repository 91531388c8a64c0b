/*
 * Pure helpers behind the integer spin control, with no widget involved. ParseSpinText reads a
 * text into a signed 32-bit value. TextAfterTyping and TextAfterPaste predict the text an edit
 * would give, so IsSpinCharAllowed and IsSpinTextValid can judge it before it happens. SpinRepeat
 * turns a millisecond clock into the steps of a held arrow, and the caller must call Begin, Poll
 * and End in that order.
 */
#include "controls/spin_logic.h"

#include <algorithm>
#include <limits>

namespace qs {

std::optional<std::int32_t> ParseSpinText(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i] == QLatin1Char(' ')) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    }
    // A text that holds only blanks, a sign or a "$" gives no value.
    if (i >= n) {
        return std::nullopt;
    }
    // Accumulate the magnitude wide enough to see the 32-bit limits.
    std::int64_t magnitude = 0;
    // Stopping once the magnitude passes 2^32 keeps the next multiply and add within 64 bits. The
    // range test below still decides the edge cases: "-2147483648" accumulates 2147483648 and is
    // accepted once negated.
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (base == 16 && c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (base == 16 && c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// std::clamp needs minimum no greater than maximum.
std::int32_t ClampSpinValue(std::int64_t value, std::int32_t minimum, std::int32_t maximum) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, minimum, maximum));
}

namespace {

QString Replace(const SpinEditText& state, const QString& insert) {
    // A selection outside the text is pulled inside it. For "12" with start 5 and length 3, start
    // becomes 2 and length 0, so the insert is appended.
    const int start = std::clamp(state.selectionStart, 0, static_cast<int>(state.text.size()));
    const int length =
        std::clamp(state.selectionLength, 0, static_cast<int>(state.text.size()) - start);
    QString result = state.text;
    result.replace(start, length, insert);
    return result;
}

} // namespace

QString TextAfterTyping(const SpinEditText& state, QChar ch, int maxLength) {
    if (ch == QChar(u'\b')) {
        if (state.selectionLength > 0) {
            return Replace(state, QString());
        }
        if (state.selectionStart <= 0) {
            return state.text;
        }
        QString result = state.text;
        result.remove(state.selectionStart - 1, 1);
        return result;
    }
    // Room is what maxLength allows once the selection is gone. An 11-character text with nothing
    // selected gets 0 and stays unchanged; with 2 characters selected it gets 2.
    const int room = maxLength - static_cast<int>(state.text.size()) + state.selectionLength;
    if (room <= 0) {
        return state.text;
    }
    return Replace(state, QString(ch));
}

QString TextAfterPaste(const SpinEditText& state, const QString& clip, int maxLength) {
    // Only the first line of the clipboard goes into a single-line field.
    QString line = clip.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    // Example: "123" with nothing selected leaves 8 of 11, so pasting "1234567890" inserts
    // "12345678".
    const int room =
        std::max(0, maxLength - static_cast<int>(state.text.size()) + state.selectionLength);
    return Replace(state, line.left(room));
}

bool IsSpinCharAllowed(QChar ch, const QString& resultingText, std::int32_t minimum) {
    if (ch == QChar(u'\b')) {
        return true;
    }
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
        return true;
    }
    if (ch == QLatin1Char('-') && minimum < 0) {
        // lastIndexOf gives -1 when there is no minus, so both no minus and one at position 0
        // pass. "-5" is allowed, "5-" is not.
        const qsizetype last = resultingText.lastIndexOf(QLatin1Char('-'));
        return last <= 0;
    }
    return false;
}

bool IsSpinTextValid(const QString& text, std::int32_t minimum, std::int32_t maximum) {
    const std::optional<std::int32_t> value = ParseSpinText(text);
    return value.has_value() && *value >= minimum && *value <= maximum;
}

QString SpinRangeMessage(std::int32_t minimum, std::int32_t maximum) {
    return QStringLiteral("Entry must be within the range of %1 to %2.")
        .arg(QString::number(minimum), QString::number(maximum));
}

void SpinRepeat::Begin(std::int64_t now) {
    active_ = true;
    shownPressed_ = true;
    ticks_ = 0;
    due_ = now;
}

bool SpinRepeat::Poll(std::int64_t now) {
    if (!active_ || now < due_) {
        return false;
    }
    // The next interval is set when a poll fires. Begin(1000) then Poll(1000) steps and sets 1300;
    // Poll(1300) steps and sets 1350. Polls keep advancing while the arrow is shown released, but
    // they answer false.
    due_ = now + (ticks_ == 0 ? kFirstDelayMs : kRepeatDelayMs);
    ++ticks_;
    return shownPressed_;
}

} // namespace qs
