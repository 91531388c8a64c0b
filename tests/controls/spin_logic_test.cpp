// The spin control's text rules and repeat timing, without any widget.
#include "controls/spin_logic.h"

#include <QTest>
#include <limits>

using namespace qs;

// Qt runs each private slot as a test function. A slot named X_data adds rows for slot X, and
// QFETCH pulls each row's columns by name and type, so every newRow below is one run of the
// matching slot.
class SpinLogicTest : public QObject {
    Q_OBJECT
private slots:
    // The rows pin down ParseSpinText's grammar: optional leading blanks, an optional sign, then
    // either decimal digits or '$' and hex digits of either case. A trailing blank, a stray letter
    // or hex digits without '$' reject the whole text. Rejected rows carry 0 in the value column.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << true << 42;
        QTest::newRow("leading blanks") << "  42" << true << 42;
        QTest::newRow("trailing blank") << "42 " << false << 0;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus") << "-15" << true << -15;
        QTest::newRow("hexadecimal") << "$1F" << true << 31;
        QTest::newRow("negative hexadecimal") << "-$1f" << true << -31;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("lone minus") << "-" << false << 0;
        QTest::newRow("lone dollar") << "$" << false << 0;
        QTest::newRow("letter after digits") << "12a" << false << 0;
        QTest::newRow("hex digit without dollar") << "1f" << false << 0;
        // Accepted values are exactly the int32 range. "2147483648" and "-2147483649" are one past
        // the ends, "$FFFFFFFF" is 4294967295, and the 20-digit text is far above; all of these
        // are rejected rather than wrapped.
        QTest::newRow("largest") << "2147483647" << true << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << "-2147483648" << true << std::numeric_limits<int>::min();
        QTest::newRow("one too large") << "2147483648" << false << 0;
        QTest::newRow("one too small") << "-2147483649" << false << 0;
        QTest::newRow("hex out of range") << "$FFFFFFFF" << false << 0;
        QTest::newRow("many digits") << "99999999999999999999" << false << 0;
    }

    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // A rejected text gives an empty optional, so value_or(0) lets invalid rows compare
        // against the 0 in their value column.
        const std::optional<std::int32_t> got = ParseSpinText(text);
        QCOMPARE(got.has_value(), valid);
        QCOMPARE(got.value_or(0), value);
    }

    // Each row gives a text, a caret start and a selection length, plus a typed character and the
    // minimum. The character is judged against the text as it would read after typing. '+' and '$'
    // are refused as keystrokes even though ParseSpinText accepts them, so such text can only come
    // from a paste.
    void typing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QChar>("ch");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("allowed");
        // Backspace is passed as the '\b' character. It is allowed even in an empty field, while
        // another control character is refused.
        const QChar bs(u'\b');
        QTest::newRow("digit") << "12" << 2 << 0 << QChar(u'3') << 0 << true;
        QTest::newRow("letter") << "12" << 2 << 0 << QChar(u'a') << 0 << false;
        QTest::newRow("blank") << "12" << 2 << 0 << QChar(u' ') << 0 << false;
        QTest::newRow("plus") << "" << 0 << 0 << QChar(u'+') << -10 << false;
        QTest::newRow("dollar") << "" << 0 << 0 << QChar(u'$') << 0 << false;
        QTest::newRow("backspace") << "12" << 2 << 0 << bs << 0 << true;
        QTest::newRow("backspace in empty") << "" << 0 << 0 << bs << 0 << true;
        QTest::newRow("control character") << "12" << 2 << 0 << QChar(u'\x16') << 0 << false;
        // A minus needs a negative minimum, and it must end up as the first and only minus. For
        // "5", a minus at caret 0 gives "-5" (allowed), while caret 1 gives "5-" (refused). For
        // "-5", caret 0 would give "--5" unless the existing minus is selected and so replaced.
        QTest::newRow("minus, minimum 0") << "" << 0 << 0 << QChar(u'-') << 0 << false;
        QTest::newRow("minus first, minimum -10") << "" << 0 << 0 << QChar(u'-') << -10 << true;
        QTest::newRow("minus before digits") << "5" << 0 << 0 << QChar(u'-') << -10 << true;
        QTest::newRow("minus after a digit") << "5" << 1 << 0 << QChar(u'-') << -10 << false;
        QTest::newRow("second minus") << "-5" << 0 << 0 << QChar(u'-') << -10 << false;
        QTest::newRow("minus over selected minus") << "-5" << 0 << 1 << QChar(u'-') << -10 << true;
        // Digits are not judged by where they land: typing "1" before "-5" gives "1-5" and is
        // still allowed.
        QTest::newRow("digit before a minus") << "-5" << 0 << 0 << QChar(u'1') << -10 << true;
    }

    void typing() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QChar, ch);
        QFETCH(int, minimum);
        QFETCH(bool, allowed);
        // The text, selection start and selection length go in as one brace-initialised value. The
        // predicate then sees the would-be text, which is how the position of a minus gets judged.
        const QString result = TextAfterTyping({text, start, length}, ch);
        QCOMPARE(IsSpinCharAllowed(ch, result, minimum), allowed);
    }

    // A typed character replaces the selection or is inserted at the caret. Backspace deletes the
    // selection, or else the character before the caret, and does nothing at position 0 (for "123"
    // with caret 2 it gives "13"). The field holds at most eleven characters, the length of
    // "-2147483648", so an insertion into a full field is dropped, but replacing a selected
    // character still works.
    void textAfterTyping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QChar>("ch");
        QTest::addColumn<QString>("result");
        QTest::newRow("insert at caret") << "13" << 1 << 0 << QChar(u'2') << "123";
        QTest::newRow("replace selection") << "999" << 0 << 3 << QChar(u'4') << "4";
        QTest::newRow("full field") << "12345678901" << 11 << 0 << QChar(u'1') << "12345678901";
        QTest::newRow("full field, selection")
            << "12345678901" << 0 << 1 << QChar(u'9') << "92345678901";
        QTest::newRow("backspace") << "123" << 2 << 0 << QChar(u'\b') << "13";
        QTest::newRow("backspace at start") << "123" << 0 << 0 << QChar(u'\b') << "123";
        QTest::newRow("backspace selection") << "123" << 1 << 2 << QChar(u'\b') << "1";
    }

    void textAfterTyping() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QChar, ch);
        QFETCH(QString, result);
        QCOMPARE(TextAfterTyping({text, start, length}, ch), result);
    }

    // A paste keeps only the first line of the clip ("7\r\n8" gives "7") and cuts it to eleven
    // characters. Validity then needs both a clean parse and a value within minimum..maximum
    // inclusive. For example, "999" plus a pasted "99" gives 99999, which is above 9999 and so
    // invalid.
    void paste_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("valid");
        QTest::newRow("12 into empty") << "" << 0 << 0 << "12" << 0 << 9999 << "12" << true;
        QTest::newRow("12a into empty") << "" << 0 << 0 << "12a" << 0 << 9999 << "12a" << false;
        QTest::newRow("over the maximum")
            << "999" << 3 << 0 << "99" << 0 << 9999 << "99999" << false;
        QTest::newRow("negative over selection")
            << "5" << 0 << 1 << "-3" << -10 << 10 << "-3" << true;
        QTest::newRow("below the minimum") << "" << 0 << 0 << "-3" << 0 << 10 << "-3" << false;
        QTest::newRow("hexadecimal") << "" << 0 << 0 << "$10" << 0 << 100 << "$10" << true;
        // The ends of the range belong to it; one step past either end does not.
        QTest::newRow("the minimum") << "" << 0 << 0 << "5" << 5 << 9 << "5" << true;
        QTest::newRow("one below the minimum") << "" << 0 << 0 << "4" << 5 << 9 << "4" << false;
        QTest::newRow("the maximum") << "" << 0 << 0 << "9" << 5 << 9 << "9" << true;
        QTest::newRow("one above the maximum") << "" << 0 << 0 << "10" << 5 << 9 << "10" << false;
        QTest::newRow("negative minimum") << "" << 0 << 0 << "-10" << -10 << -2 << "-10" << true;
        QTest::newRow("one below a negative minimum")
            << "" << 0 << 0 << "-11" << -10 << -2 << "-11" << false;
        QTest::newRow("negative maximum") << "" << 0 << 0 << "-2" << -10 << -2 << "-2" << true;
        QTest::newRow("one above a negative maximum")
            << "" << 0 << 0 << "-1" << -10 << -2 << "-1" << false;
        QTest::newRow("a range of one value") << "" << 0 << 0 << "7" << 7 << 7 << "7" << true;
        QTest::newRow("the 32-bit ends")
            << "" << 0 << 0 << "-2147483648" << std::numeric_limits<int>::min()
            << std::numeric_limits<int>::max() << "-2147483648" << true;
        QTest::newRow("first line only") << "" << 0 << 0 << "7\r\n8" << 0 << 100 << "7" << true;
        QTest::newRow("cut to eleven characters")
            << "" << 0 << 0 << "123456789012345" << 0 << std::numeric_limits<int>::max()
            << "12345678901" << false;
    }

    void paste() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, clip);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, result);
        QFETCH(bool, valid);
        // Unlike typing, a paste is not filtered character by character. Text such as "12a" still
        // lands in the field, and only IsSpinTextValid rejects it.
        const QString got = TextAfterPaste({text, start, length}, clip);
        QCOMPARE(got, result);
        QCOMPARE(IsSpinTextValid(got, minimum, maximum), valid);
    }

    // ClampSpinValue takes a 64-bit value, so a step that overshoots an int32 end is clamped
    // instead of wrapping. Max plus 1000 gives max, and min minus 1000 gives min.
    void clampDoesNotWrap() {
        constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
        constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
        QCOMPARE(ClampSpinValue(std::int64_t{kMax} + 1000, kMin, kMax), kMax);
        QCOMPARE(ClampSpinValue(std::int64_t{kMin} - 1000, kMin, kMax), kMin);
        QCOMPARE(ClampSpinValue(-5, 0, 10), 0);
        QCOMPARE(ClampSpinValue(250, 0, 100), 100);
    }

    // Both ends of the range are printed in plain decimal, including a negative minimum and values
    // of eight digits.
    void rangeMessage() {
        QCOMPARE(SpinRangeMessage(0, 9999),
                 QStringLiteral("Entry must be within the range of 0 to 9999."));
        QCOMPARE(SpinRangeMessage(-10, 99999999),
                 QStringLiteral("Entry must be within the range of -10 to 99999999."));
    }

    // Once at once, 300 ms after the first step, then every 50 ms; released: the timer runs
    // on without steps.
    void repeatTiming() {
        // For each pass, the shown pressed state is changed first when pressed is 0 or 1, and then
        // Poll at time 'at' must report a step exactly when step is true.
        struct Pass {
            std::int64_t at;
            int pressed; // -1 unchanged, 0 shown released, 1 shown pressed
            bool step;
        };
        // Trace: Begin(1000) steps at once at 1000, then waits for 1300, then steps at 1350 and
        // 1400. The button is shown released from 1450, so 1450 to 1500 give no step. It is shown
        // pressed again at 1510, and steps resume at 1550 and 1600. These stay on the same 50 ms
        // grid rather than restarting from 1510.
        const Pass passes[] = {
            {1000, -1, true},  {1001, -1, false}, {1299, -1, false}, {1300, -1, true},
            {1340, -1, false}, {1350, -1, true},  {1399, -1, false}, {1400, -1, true},
            {1450, 0, false},  {1460, 0, false},  {1500, 0, false},  {1510, 1, false},
            {1550, 1, true},   {1600, 1, true},
        };
        SpinRepeat repeat;
        // Before Begin, Poll never reports a step.
        QVERIFY(!repeat.Poll(0));
        repeat.Begin(1000);
        for (const Pass& pass : passes) {
            if (pass.pressed >= 0) {
                repeat.SetShownPressed(pass.pressed == 1);
            }
            QVERIFY2(repeat.Poll(pass.at) == pass.step, qPrintable(QString::number(pass.at)));
        }
        // After End, even a much later poll gives no step, and Active reports false.
        repeat.End();
        QVERIFY(!repeat.Poll(5000));
        QVERIFY(!repeat.Active());
    }

    // A slow pass does not bunch the next steps up: the next is due after the late step.
    void latePassDelaysTheNext() {
        // Trace: Begin(0) steps at 0, making the next step due at 300. The poll at 420 is late but
        // still steps. The next step is then due at 420 + 50 = 470, so 469 gives nothing and 470
        // steps.
        SpinRepeat repeat;
        repeat.Begin(0);
        QVERIFY(repeat.Poll(0));
        QVERIFY(repeat.Poll(420));
        QVERIFY(!repeat.Poll(469));
        QVERIFY(repeat.Poll(470));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because a Q_OBJECT class is declared inside this .cpp file.
QTEST_MAIN(SpinLogicTest)
#include "spin_logic_test.moc"
