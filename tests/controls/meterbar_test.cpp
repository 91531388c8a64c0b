// MeterBar: the painted bar at 0, 50 and 100 percent and out of range, with and without the
// 3-D look, checked on the pixels of a rendered image.
#include "controls/draw3d.h"
#include "controls/look3d.h"
#include "controls/meterbar.h"
#include "fake_ui_helpers.h"

#include <QPainter>
#include <QTest>
#include <memory>

using namespace qs;

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

struct Bar {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    MeterBar* meter = nullptr; // owned by window
    QPalette pal = test::DistinctPalette();

    Bar() {
        meter = new MeterBar(window.get(), 104);
        meter->setPalette(pal);
        meter->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        meter->setGeometry(0, 0, 120, 40);
    }

    QImage Render() const {
        QImage image(meter->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        meter->render(&image);
        return image;
    }

    QColor Caption() const { return pal.color(QPalette::Highlight); }
    QColor CaptionText() const { return pal.color(QPalette::HighlightedText); }
};

// Pixels of colour within the columns [from, to) of the bar.
int Count(const QImage& image, const QRect& bar, int from, int to, const QColor& color) {
    int n = 0;
    for (int y = bar.y(); y < BottomEdge(bar); ++y) {
        for (int x = from; x < to; ++x) {
            n += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return n;
}

} // namespace

class MeterBarTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        Unload3dLook();
        Set3dLookLibrary(QString());
    }

    void identity() {
        Bar b;
        QCOMPARE(b.meter->objectName(), QStringLiteral("ORV_METERBAR"));
        QCOMPARE(b.meter->property("controlId").toInt(), 104);
        QCOMPARE(b.meter->GetPercent(), 0);
    }

    void clamps_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("-5") << -5 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("37") << 37 << 37;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("250") << 250 << 100;
    }

    void clamps() {
        QFETCH(int, value);
        QFETCH(int, stored);
        Bar b;
        b.meter->SetPercent(value);
        QCOMPARE(b.meter->GetPercent(), stored);
        // Shown as the clamped value.
        const QImage shown = b.Render();
        b.meter->SetPercent(stored);
        QCOMPARE(test::FirstDifference(shown, b.Render()), QString());
    }

    // The whole bar in one colour with the text in the other at 0 and 100 percent; at 50 the
    // fill ends in the middle and the text changes colour where it crosses.
    void fill_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("0") << 0;
        QTest::newRow("50") << 50;
        QTest::newRow("100") << 100;
    }

    void fill() {
        QFETCH(int, percent);
        Bar b;
        b.meter->SetPercent(percent);
        const QImage image = b.Render();
        const QRect bar = b.meter->BarRect();
        QCOMPARE(bar, QRect(1, 1, 118, 38));
        const int boundary = bar.x() + (bar.width() * percent + 50) / 100;
        // Every pixel of the bar is one of the two colours.
        const int both = Count(image, bar, bar.x(), RightEdge(bar), b.Caption()) +
                         Count(image, bar, bar.x(), RightEdge(bar), b.CaptionText());
        QCOMPARE(both, bar.width() * bar.height());
        // The top row lies above the text: the fill shows on its own.
        for (int x = bar.x(); x < RightEdge(bar); ++x) {
            QCOMPARE(image.pixelColor(x, bar.y()), x < boundary ? b.Caption() : b.CaptionText());
        }
        // The text, around the middle, in the colour of the other part.
        const int mid = bar.x() + bar.width() / 2;
        const int textInDone = Count(image, bar, std::max(bar.x(), mid - 20),
                                     std::min(boundary, mid + 20), b.CaptionText());
        const int textInRest =
            Count(image, bar, std::max(boundary, mid - 20), mid + 20, b.Caption());
        QCOMPARE(textInDone > 0, percent > 0);
        QCOMPARE(textInRest > 0, percent < 100);
    }

    void plainLookKeepsTheBorder() {
        Bar b;
        b.meter->SetPercent(100);
        const QImage image = b.Render();
        const QColor frame = b.pal.color(QPalette::WindowText);
        QCOMPARE(image.pixelColor(0, 0), frame);
        QCOMPARE(image.pixelColor(119, 39), frame);
        QCOMPARE(image.pixelColor(1, 1), b.Caption());
        QCOMPARE(image.pixelColor(118, 38), b.Caption());
    }

    void threeDLookDrawsTheSunkenFrame() {
        Set3dLookLibrary(QStringLiteral(FAKE_LOOK_DIR "/fake_look_accept/libORV3D.so"));
        QVERIFY(Load3dLook());
        Bar b;
        b.meter->SetPercent(100);
        const QImage image = b.Render();
        QCOMPARE(b.meter->BarRect(), QRect(2, 2, 116, 36));
        QCOMPARE(image.pixelColor(0, 0), b.pal.color(QPalette::Dark));
        QCOMPARE(image.pixelColor(119, 39), b.pal.color(QPalette::Light));
        QCOMPARE(image.pixelColor(1, 1), b.pal.color(QPalette::ButtonText));
        QCOMPARE(image.pixelColor(118, 38), b.pal.color(QPalette::Button));
        QCOMPARE(image.pixelColor(2, 2), b.Caption());
        QCOMPARE(image.pixelColor(117, 37), b.Caption());
    }

    void setPercentRepaintsAtOnce() {
        Bar b;
        b.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.window.get()));
        PaintCounter counter;
        b.meter->installEventFilter(&counter);
        b.meter->SetPercent(10);
        QCOMPARE(counter.paints, 1);
        b.meter->SetPercent(11);
        QCOMPARE(counter.paints, 2);
        QVERIFY(b.meter->testAttribute(Qt::WA_OpaquePaintEvent));
    }
};

QTEST_MAIN(MeterBarTest)
#include "meterbar_test.moc"
