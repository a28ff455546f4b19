// Captions a shown window cuts: each label, button, group title, tab, table
// header section and the window's own title whose text (measured with the
// widget's font) is wider than the place its layout gave it. Header-only, for
// the widget test programs of the design program and the plot queue alike.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace captionfit {

// The text as shown: a single "&" marks the access key and takes no room.
inline QString Shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int LongestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : Shown(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline std::string Report(const char* kind, const QString& text, int needed, int has) {
    return std::string(kind) + " \"" + text.toStdString() + "\": needs " + std::to_string(needed) + " px, has " +
           std::to_string(has);
}

}  // namespace captionfit

// The whole title bar's width a title needs (the text in bold, the icon and
// the buttons beside it): the design program's runner gives it through
// WindowTitleWidth; the plot queue has its own.
using CTitleWidth = std::function<int(const QWidget& window, const QString& title)>;

inline std::vector<std::string> CutCaptions(QWidget& window, const CTitleWidth& titleWidth) {
    using namespace captionfit;
    std::vector<std::string> cut;
    // Allowance for rounding between measuring and laying out.
    constexpr int kSlack = 1;
    const auto check = [&](const char* kind, const QString& text, int needed, int has) {
        if (needed > has + kSlack) cut.push_back(Report(kind, text, needed, has));
    };
    if (!window.windowTitle().isEmpty())
        check("title", window.windowTitle(), titleWidth(window, window.windowTitle()), window.width());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->width() <= 0) continue;
        const QFontMetrics metrics = w->fontMetrics();
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Wrapped and rich texts find their own lines.
            if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text())) continue;
            const int needed =
                LongestLine(metrics, label->text()) + 2 * std::max(0, label->margin()) + std::max(0, label->indent());
            check("label", label->text(), needed, label->contentsRect().width());
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().isEmpty()) continue;
            int needed = metrics.horizontalAdvance(Shown(box->title())) + 2 * metrics.averageCharWidth();
            if (box->isCheckable()) needed += style->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
            check("group", box->title(), needed, box->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty()) continue;
            // A tool bar's picture button shows its text as the tip only.
            if (auto* tool = qobject_cast<QToolButton*>(button);
                tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                continue;
            int needed = LongestLine(metrics, button->text());
            if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
            if (qobject_cast<QCheckBox*>(button))
                needed +=
                    style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            else if (qobject_cast<QRadioButton*>(button))
                needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            else
                needed += 2 * (style->pixelMetric(QStyle::PM_ButtonMargin) / 2 +
                               style->pixelMetric(QStyle::PM_DefaultFrameWidth));
            check("button", button->text(), needed, button->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                check("tab", tabs->tabText(i), metrics.horizontalAdvance(Shown(tabs->tabText(i))),
                      tabs->tabRect(i).width() - style->pixelMetric(QStyle::PM_TabBarTabHSpace) / 2);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model()) continue;
            const int margin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin);
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i)) continue;
                const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
                if (text.isEmpty()) continue;
                check("header", text, metrics.horizontalAdvance(text) + margin, header->sectionSize(i));
            }
        }
    }
    return cut;
}

// An English menu text with its access key in brackets after the words
// ("Delete texts(&T)", "Open(&O)...\tCtrl+O", "Exit (X)"), the Chinese
// convention; English texts underline a letter of their own words instead.
inline bool EndsInBracketedKey(const QString& text) {
    static const QRegularExpression bracketed(QStringLiteral("\\(&?[A-Za-z0-9]\\)\\s*(\\.\\.\\.)?\\s*(\\t.*)?$"));
    return bracketed.match(text).hasMatch();
}

// Every item text of a menu and its submenus, depth first.
inline void CollectMenuTexts(const QMenu& menu, std::vector<QString>* texts) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        texts->push_back(action->text());
        if (QMenu* sub = action->menu()) CollectMenuTexts(*sub, texts);
    }
}
