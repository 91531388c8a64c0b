// The About box: product, version and the state of the machine, taken once when it opens.
#pragma once

#include "editor/widgets/editor_dialog.h"

namespace qs {

// The texts the box shows; built from the host at open time, or given by tests.
struct AboutFacts {
    QString modeLine;      // processor and mode
    QString memoryText;    // "<n> Kb Free"
    QString resourcesText; // "<n>% Free"
};

AboutFacts HostAboutFacts();

class AboutDialog : public EditorDialog {
    Q_OBJECT
public:
    // The product line is cut to 128 characters.
    AboutDialog(QWidget* parent, const QString& caption, const QString& productLine,
                const AboutFacts& facts = HostAboutFacts());
};

// Help menu 999: the About box, captioned "About Quillset".
void RunAboutBox(QWidget* parent);

} // namespace qs
