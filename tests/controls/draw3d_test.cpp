// The drawing routines, pixel by pixel: each test paints on a blank image and compares it with
// an image built pixel by pixel from the expected rows and columns.
#include "controls/draw3d.h"
#include "fake_ui_helpers.h"

#include <QPainter>
#include <QTest>
#include <functional>

using namespace qs;

namespace {

// The colour every test image starts as. It differs from kBackground, so a pixel a routine paints
// in the painter's background colour shows up as changed.
const QColor kBlank(1, 2, 3);
const QColor kBackground(40, 50, 60);

// Both the painted image and the expected one start from this 16 x 16 image, so a difference can
// only come from pixels the routine touched.
QImage Blank() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(kBlank);
    return image;
}

// Paints with the routine under test on a blank image whose painter has kBackground set.
QImage Paint(const std::function<void(QPainter&)>& draw, QColor* backgroundAfter = nullptr) {
    QImage image = Blank();
    QPainter painter(&image);
    // The line routines are expected to paint in this colour. The later check of the background
    // also shows whether a routine leaves the painter's background as it found it.
    painter.setBackground(kBackground);
    draw(painter);
    // The background is read here, while the painter is still alive; it is destroyed when this
    // function returns.
    if (backgroundAfter != nullptr) {
        *backgroundAfter = painter.background().color();
    }
    return image;
}

// Inclusive spans, set one pixel at a time.
void Row(QImage& image, int y, int x1, int x2, const QColor& color) {
    // Both ends are included: Row(image, 3, 2, 9) sets the eight pixels x = 2..9 on y = 3. With x1
    // > x2 it sets nothing.
    for (int x = x1; x <= x2; ++x) {
        image.setPixelColor(x, y, color);
    }
}
void Col(QImage& image, int x, int y1, int y2, const QColor& color) {
    for (int y = y1; y <= y2; ++y) {
        image.setPixelColor(x, y, color);
    }
}

} // namespace

class Draw3dTest : public QObject {
    Q_OBJECT
private:
    // Members are initialised in declaration order, so pal_ must stay above the colours read from
    // it.
    const QPalette pal_ = test::DistinctPalette();
    const QColor face_ = pal_.color(QPalette::Button);
    const QColor shadow_ = pal_.color(QPalette::Dark);
    const QColor light_ = pal_.color(QPalette::Light);
    const QColor text_ = pal_.color(QPalette::ButtonText);

private slots:
    void lines_data() {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The at column is the fixed coordinate, and from and to are the ends. The reversed rows
        // must give the same pixels as the forward ones.
        QTest::newRow("row left to right") << true << 3 << 2 << 9;
        QTest::newRow("row right to left") << true << 3 << 9 << 2;
        QTest::newRow("row of one pixel") << true << 0 << 5 << 5;
        QTest::newRow("column top to bottom") << false << 7 << 1 << 12;
        QTest::newRow("column bottom to top") << false << 7 << 12 << 1;
        QTest::newRow("column of one pixel") << false << 15 << 15 << 15;
    }

    // Both ends included, either order, in the painter's background colour.
    void lines() {
        QFETCH(bool, horizontal);
        QFETCH(int, at);
        QFETCH(int, from);
        QFETCH(int, to);
        QColor after;
        const QImage got = Paint(
            [&](QPainter& p) {
                if (horizontal) {
                    DrawHLine(p, at, from, to);
                } else {
                    DrawVLine(p, at, from, to);
                }
            },
            &after);
        QImage want = Blank();
        if (horizontal) {
            // Whatever the order, the expected span runs from the smaller end to the larger. For
            // "row right to left" that is x = 2..9 on y = 3.
            Row(want, at, std::min(from, to), std::max(from, to), kBackground);
        } else {
            Col(want, at, std::min(from, to), std::max(from, to), kBackground);
        }
        QCOMPARE(test::FirstDifference(got, want), QString());
        QCOMPARE(after, kBackground);
    }

    void rectFrame_data() {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("one pixel") << QRect(4, 5, 1, 1);
        QTest::newRow("5 x 4") << QRect(2, 3, 5, 4);
        QTest::newRow("one row") << QRect(1, 1, 6, 1);
        // A width of 0 makes the rect empty, so nothing may be drawn at all.
        QTest::newRow("empty") << QRect(3, 3, 0, 5);
    }

    void rectFrame() {
        QFETCH(QRect, rect);
        const QColor frame(9, 99, 199);
        QColor after;
        const QImage got = Paint([&](QPainter& p) { DrawRectFrame(p, rect, frame); }, &after);
        QImage want = Blank();
        if (!rect.isEmpty()) {
            const int l = rect.x();
            const int t = rect.y();
            // The bevel test's note shows these edges lie one past the last pixel. For the 5 x 4
            // rect at (2, 3): r = 7 and b = 7, so the frame is rows 3 and 6 and columns 2 and 6.
            const int r = RightEdge(rect);
            const int b = BottomEdge(rect);
            Row(want, t, l, r - 1, frame);
            Row(want, b - 1, l, r - 1, frame);
            Col(want, l, t, b - 1, frame);
            Col(want, r - 1, t, b - 1, frame);
        }
        QCOMPARE(test::FirstDifference(got, want), QString());
        QCOMPARE(after, kBackground);
    }

    // In a 1 x 1 frame all four sides fall on the same pixel. Counting the changed pixels shows
    // that exactly one was painted.
    void oneByOneFrameColoursOnePixel() {
        const QImage got = Paint([](QPainter& p) { DrawRectFrame(p, QRect(4, 5, 1, 1), Qt::red); });
        int coloured = 0;
        for (int y = 0; y < got.height(); ++y) {
            for (int x = 0; x < got.width(); ++x) {
                coloured += got.pixelColor(x, y) != kBlank ? 1 : 0;
            }
        }
        QCOMPARE(coloured, 1);
        QCOMPARE(got.pixelColor(4, 5), QColor(Qt::red));
    }

    void bevel() {
        const QRect rect(2, 3, 8, 6); // l 2, t 3, r 10, b 9
        QColor after;
        const QImage got = Paint([&](QPainter& p) { DrawBevel(p, rect, pal_); }, &after);
        QImage want = Blank();
        // One light pixel on the top and left, stopping short of the far corners. Two shadow
        // pixels deep on the bottom and right. The inside keeps kBlank, so the bevel must not
        // fill.
        Row(want, 3, 2, 8, light_);
        Col(want, 2, 3, 7, light_);
        Row(want, 8, 2, 9, shadow_);
        Col(want, 9, 3, 8, shadow_);
        Row(want, 7, 3, 9, shadow_);
        Col(want, 8, 4, 8, shadow_);
        QCOMPARE(test::FirstDifference(got, want), QString());
        QCOMPARE(after, kBackground);
    }

    void buttonFace_data() {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("raised") << false;
        QTest::newRow("pressed") << true;
    }

    void buttonFace() {
        QFETCH(bool, pressed);
        const QRect rect(1, 1, 7, 5); // l 1, t 1, r 8, b 6
        const QImage got = Paint([&](QPainter& p) { DrawButtonFace(p, rect, pressed, pal_); });
        QImage want = Blank();
        // The face fills the whole rect (x 1..7, y 1..5) first; the edge spans below then
        // overwrite it.
        for (int y = 1; y < 6; ++y) {
            Row(want, y, 1, 7, face_);
        }
        // Pressed has only a one-pixel shadow on the top and left. Raised has light on the top and
        // left, and a two-pixel shadow on the bottom and right, as in the bevel.
        if (pressed) {
            Row(want, 1, 1, 7, shadow_);
            Col(want, 1, 1, 5, shadow_);
        } else {
            Row(want, 1, 1, 6, light_);
            Col(want, 1, 1, 4, light_);
            Row(want, 5, 1, 7, shadow_);
            Col(want, 7, 1, 5, shadow_);
            Row(want, 4, 2, 7, shadow_);
            Col(want, 6, 2, 5, shadow_);
        }
        QCOMPARE(test::FirstDifference(got, want), QString());
    }

    void sunkenFrame() {
        const QRect rect(0, 0, 9, 7); // r 9, b 7
        QColor after;
        const QImage got = Paint([&](QPainter& p) { DrawSunkenFrame(p, rect, pal_); }, &after);
        QImage want = Blank();
        // The outer ring is shadow on the top and left and light on the bottom and right. The
        // inner ring is ButtonText on the top and left and the face colour on the bottom and
        // right. The inside, x 2..6 and y 2..4, is left unpainted.
        Row(want, 0, 0, 7, shadow_);
        Col(want, 0, 0, 5, shadow_);
        Row(want, 6, 0, 8, light_);
        Col(want, 8, 0, 6, light_);
        Row(want, 1, 1, 6, text_);
        Col(want, 1, 1, 4, text_);
        Row(want, 5, 1, 7, face_);
        Col(want, 7, 1, 5, face_);
        QCOMPARE(test::FirstDifference(got, want), QString());
        QCOMPARE(after, kBackground);
    }

    // The routines read the colours on every call: a changed palette shows at once.
    void coloursAreReadEachTime() {
        // The copy differs only in Light, so a colour kept from the first call would show as the
        // wrong pixel at (8, 8).
        QPalette changed = pal_;
        changed.setColor(QPalette::Light, QColor(7, 7, 7));
        const QImage got = Paint([&](QPainter& p) {
            DrawBevel(p, QRect(0, 0, 4, 4), pal_);
            DrawBevel(p, QRect(8, 8, 4, 4), changed);
        });
        // Each bevel's top-left pixel lies on its light edge, as the bevel test shows.
        QCOMPARE(got.pixelColor(0, 0), light_);
        QCOMPARE(got.pixelColor(8, 8), QColor(7, 7, 7));
    }
};

QTEST_MAIN(Draw3dTest)
#include "draw3d_test.moc"
