/*
 * Fills a popup window with a grid of command buttons and shows it at a screen point. Build
 * replaces the former buttons and sets the column count; ShowAt does nothing until a Build with a
 * non-empty list has set it. A click hides the panel and passes the command id to the runner given
 * to the constructor.
 */
#include "widgets/ToolPanel.h"

#include <QToolButton>

#include <cmath>

namespace {
constexpr int kPanelButtonWidth = 35, kPanelButtonHeight = 30, kPanelMargin = 6;
}

CToolPanel::CToolPanel(CommandFilter allowed, CommandText text, CommandRunner run, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_fnAllowed(std::move(allowed)), m_fnText(std::move(text)), m_fnRun(std::move(run)) {
    setObjectName(QStringLiteral("ToolPanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

bool CToolPanel::Build(const std::vector<UINT>& commands) {
    for (QToolButton* button : m_buttons) delete button;
    m_buttons.clear();
    // Cleared before the empty test, so an empty list leaves the panel unbuilt even after an
    // earlier successful Build.
    m_nColumns = 0;
    const int n = static_cast<int>(commands.size());
    if (n == 0) return false;
    // Ten commands give lround(3.16) = 3 columns and 4 rows, hence a window of 117 x 132.
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(n)))));
    const int rows = (n + columns - 1) / columns;
    setFixedSize(kPanelButtonWidth * columns + 2 * kPanelMargin, kPanelButtonHeight * rows + 2 * kPanelMargin);
    for (UINT id : commands) {
        // A refused command takes no cell, because k counts the buttons made so far; the window
        // size still allows for it, which leaves room at the end.
        if (!m_fnAllowed(id)) continue;
        // The buttons wrap after every c-th one, so they form rows of c.
        const int k = static_cast<int>(m_buttons.size());
        auto* button = new QToolButton(this);
        const QString text = QString::fromStdString(m_fnText(id));
        button->setText(text);
        button->setToolTip(text);
        button->setObjectName(QStringLiteral("c%1").arg(id));
        button->setGeometry(kPanelMargin + (k % columns) * kPanelButtonWidth, kPanelMargin + (k / columns) * kPanelButtonHeight,
                            kPanelButtonWidth, kPanelButtonHeight);
        connect(button, &QToolButton::clicked, this, [this, id] {
            // Hiding comes first, so the popup no longer holds the mouse when the command starts.
            hide();
            if (m_fnRun) m_fnRun(id);
        });
        m_buttons.push_back(button);
    }
    m_nColumns = columns;
    return true;
}

void CToolPanel::ShowAt(const QPoint& screen) {
    if (!IsBuilt()) return;
    move(screen);
    show();
    raise();
}
