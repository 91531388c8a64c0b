/*
 * Builds the About box: a product line plus three host facts, read once at open time through
 * HostAboutFacts unless a caller passes its own. The constructor places the program icon beside a
 * column holding the bold product line, a black rule, the mode line and a grid of labelled memory
 * and resource texts, with one OK button below. RunAboutBox shows it modally.
 */
#include "editor/about_dialog.h"

#include "editor/program_icon.h"
#include "util/sysinfo.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qs {

namespace {

constexpr int kAboutResource = 900;
constexpr int kProductLineLimit = 128;
// The program's icon at the size of a dialog icon.
constexpr int kAboutIconSize = 32;

// Tags the label with a control number through EditorDialog::SetControlId; the grid's caption
// labels are plain QLabels and get none.
QLabel* MakeStatic(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent); // parent-owned
    EditorDialog::SetControlId(label, id);
    return label;
}

} // namespace

AboutFacts HostAboutFacts() {
    return {QString::fromStdString(HostModeLine()),
            QString::fromStdString(FreeMemoryText(HostFreeMemory())),
            QString::fromStdString(FreeResourcesText(FreeResourcesPercent()))};
}

AboutDialog::AboutDialog(QWidget* parent, const QString& caption, const QString& productLine,
                         const AboutFacts& facts)
    : EditorDialog(parent, kAboutResource, caption) {
    setWindowTitle(caption);

    auto* icon = new QLabel(this);                      // parent-owned
    icon->setObjectName(QStringLiteral("programIcon")); // the template's icon has no control number
    icon->setPixmap(ProgramIcon().pixmap(kAboutIconSize, kAboutIconSize));
    icon->setAlignment(Qt::AlignTop);

    // A 200-character product line keeps its first 128 characters; a shorter one is shown whole.
    QLabel* product = MakeStatic(this, 100, productLine.left(kProductLineLimit));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);

    auto* line = new QFrame(this); // parent-owned
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    // A plain horizontal frame is drawn in the WindowText colour, so setting that role makes the
    // rule black whatever the style's text colour is.
    QPalette black = line->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(black);

    QLabel* mode = MakeStatic(this, 110, facts.modeLine);
    auto* factsGrid = new QGridLayout; // owned by the layout below
    factsGrid->addWidget(new QLabel(QStringLiteral("Memory:"), this), 0, 0);
    factsGrid->addWidget(MakeStatic(this, 120, facts.memoryText), 0, 1);
    factsGrid->addWidget(new QLabel(QStringLiteral("System Resources:"), this), 1, 0);
    factsGrid->addWidget(MakeStatic(this, 130, facts.resourcesText), 1, 1);
    factsGrid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this); // parent-owned
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // OK carries control number 1, and as the default button it is also pressed by Enter.
    SetControlId(ok, 1);
    ok->setDefault(true);
    // Escape and the window's close button end the box too; nothing depends on how.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout; // owned by the layout below
    text->addWidget(product);
    text->addWidget(line);
    text->addWidget(mode);
    text->addLayout(factsGrid);

    auto* top = new QHBoxLayout; // owned by the layout below
    top->addWidget(icon);
    top->addLayout(text, 1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void RunAboutBox(QWidget* parent) {
    // No facts are passed, so HostAboutFacts reads the host at this moment; the box lives only
    // until exec returns.
    AboutDialog box(parent, QStringLiteral("About Quillset"), QStringLiteral("Quillset - v3.00"));
    box.exec();
}

} // namespace qs
