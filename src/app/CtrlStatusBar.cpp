// Status-bar panes and the controls placed in them.
#include "app/CtrlStatusBar.h"

#include "app/LanguageLibrary.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>

namespace {

// A pane's label; a stretching pane's (the prompt) ends a text too long for
// it in "…", shows the whole text as its tip, and asks for no more width than
// the pane was given. The fixed panes are as wide as their texts.
class CPaneLabel : public QLabel {
public:
    using QLabel::QLabel;
    void SetElides(bool elides) { m_bElides = elides; }
    // Measured at each call against the present width, so the result follows a resize with nothing
    // to refresh.
    QString ShownText() const {
        if (!m_bElides) return text();
        return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    }
    bool IsElided() const { return m_bElides && ShownText() != text(); }
    QSize minimumSizeHint() const override {
        // The hint leaves out the text's width. With QLabel's own hint a long prompt would widen
        // the whole bar.
        return m_bElides ? QSize(minimumWidth(), QLabel::minimumSizeHint().height()) : QLabel::minimumSizeHint();
    }
    QSize sizeHint() const override {
        return m_bElides ? QSize(minimumWidth(), QLabel::sizeHint().height()) : QLabel::sizeHint();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!IsElided()) {
            QLabel::paintEvent(event);
            return;
        }
        // Calls QFrame's painting, not QLabel's, to draw the border without the full text; the
        // shortened text is then drawn by hand.
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        painter.drawText(contentsRect(), int(alignment()), ShownText());
    }
    bool event(QEvent* event) override {
        if (m_bElides && event->type() == QEvent::ToolTip) {
            // The tip appears only while the text is cut off. Otherwise any tip still showing is
            // taken down, and the event counts as handled either way.
            if (IsElided()) QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            else QToolTip::hideText();
            return true;
        }
        return QLabel::event(event);
    }

private:
    bool m_bElides = false;
};

}  // namespace

// The labels live in a host widget with its own layout, while pane controls are children of the
// bar itself, laid over the host by RepositionControls.
CCtrlStatusBar::CCtrlStatusBar(QWidget* parent) : QStatusBar(parent) {
    m_pHost = new QWidget(this);
    m_pLayout = new QHBoxLayout(m_pHost);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(kEdge);
    addWidget(m_pHost, 1);
}

CCtrlStatusBar::~CCtrlStatusBar() {
    for (CPaneControl& control : m_controls) {
        // The pointer is null when the window was already deleted elsewhere, which avoids a second
        // delete.
        if (!control.hWnd) continue;
        control.hWnd->hide();
        if (control.bAutoDestroy) delete control.hWnd.data();
    }
    m_controls.clear();
}

// A count of 0 is accepted and removes every pane; bad arguments return false before anything has
// changed.
bool CCtrlStatusBar::SetIndicators(const UINT* ids, int count) {
    if (count < 0 || (count > 0 && !ids)) return false;
    std::vector<CPane> panes(static_cast<std::size_t>(count));
    QFontMetrics metrics(font());
    for (int i = 0; i < count; ++i) {
        CStatusPaneInfo& info = panes[std::size_t(i)].info;
        info.nID = ids[i];
        if (ids[i] == ID_SEPARATOR) {
            // A separator has no text, so its cxText stays 0 and its width comes from stretching.
            info.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        } else {
            info.strText = LoadResString(ids[i]);
            info.cxText = metrics.horizontalAdvance(QString::fromStdString(info.strText));
        }
    }
    // The panes hold plain pointers, so the old labels must be deleted before the list is
    // replaced. Deleting a label also takes it out of the layout.
    for (CPane& pane : m_panes) delete pane.label;
    m_panes = std::move(panes);
    RebuildLabels();
    return true;
}

void CCtrlStatusBar::RetranslatePanes(const CStringSource& previous) {
    QFontMetrics metrics(font());
    for (CPane& pane : m_panes) {
        if (pane.info.nID == ID_SEPARATOR) continue;
        const std::string* old = previous.FindString(pane.info.nID);
        // Equal text means the pane still shows what its id gave it in the previous language. Text
        // set by the program differs and is kept, as is a pane whose id has no previous text.
        if (!old || *old != pane.info.strText) continue;
        const std::string text = LoadResString(pane.info.nID);
        if (text == pane.info.strText) continue;
        pane.info.strText = text;
        pane.info.cxText = metrics.horizontalAdvance(QString::fromStdString(text));
        ApplyPane(pane);
    }
    // New widths move the panes, so the controls must be placed again.
    RepositionControls();
}

void CCtrlStatusBar::RebuildLabels() {
    for (CPane& pane : m_panes) {
        if (!pane.label) pane.label = new CPaneLabel(m_pHost);
        // All labels leave the layout before any is added back, so that the layout's order ends up
        // the same as that of m_panes.
        m_pLayout->removeWidget(pane.label);
    }
    for (CPane& pane : m_panes) {
        ApplyPane(pane);
        m_pLayout->addWidget(pane.label, (pane.info.nStyle & SBPS_STRETCH) ? 1 : 0);
        // Shown now, not when the layout's queued show runs: the controls
        // placed next take the panes' places from the layout, which leaves
        // a hidden label out.
        pane.label->show();
    }
}

// Brings the label in line with the pane's info. Changing info alone shows nothing until this
// runs.
void CCtrlStatusBar::ApplyPane(CPane& pane) {
    QLabel* label = pane.label;
    label->setText(QString::fromStdString(pane.info.strText));
    label->setFrameStyle((pane.info.nStyle & SBPS_NOBORDERS) ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
    label->setEnabled(!(pane.info.nStyle & SBPS_DISABLED));
    // The frame style is set first because frameWidth depends on it. A text of 40 pixels in a
    // one-pixel frame gives 40 + 4 + 2 = 46; without borders it gives 44.
    int width = pane.info.cxText + 2 * kEdge + 2 * label->frameWidth();
    // The cast relies on RebuildLabels making every label as a CPaneLabel.
    static_cast<CPaneLabel*>(label)->SetElides((pane.info.nStyle & SBPS_STRETCH) != 0);
    if (pane.info.nStyle & SBPS_STRETCH) {
        label->setMinimumWidth(width);
        // Lifts the limit that setFixedWidth leaves behind when a fixed pane is turned into a
        // stretching one.
        label->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        label->setFixedWidth(width);
    }
    // Matters for a label already in the layout. During RebuildLabels the label is not in it yet
    // and gets its stretch from addWidget.
    m_pLayout->setStretchFactor(label, (pane.info.nStyle & SBPS_STRETCH) ? 1 : 0);
}

// Finds the first pane with the id, so with several separators only the first can be found this
// way.
int CCtrlStatusBar::CommandToIndex(UINT id) const {
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].info.nID == id) return int(i);
    return -1;
}

// A bad index gives 0, which is also ID_SEPARATOR, so the result alone does not tell the two
// apart.
UINT CCtrlStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[std::size_t(index)].info.nID : 0;
}

// Keeps the pane's text and does not move the controls; a caller that changes a width follows up
// with RepositionControls.
void CCtrlStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    CPane& pane = m_panes[std::size_t(index)];
    pane.info.nID = id;
    pane.info.nStyle = style;
    pane.info.cxText = width;
    ApplyPane(pane);
}

void CCtrlStatusBar::GetPaneInfo(int index, UINT* id, UINT* style, int* width) const {
    // A bad index leaves the three outputs untouched, so callers should set them beforehand.
    if (index < 0 || index >= GetCount()) return;
    const CStatusPaneInfo& info = m_panes[std::size_t(index)].info;
    *id = info.nID;
    *style = info.nStyle;
    *width = info.cxText;
}

std::string CCtrlStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[std::size_t(index)].info.strText : std::string();
}

// Changes the text but not the width: a longer text does not widen a fixed pane, whose width comes
// from SetPaneInfo or its string-table text.
bool CCtrlStatusBar::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    CPane& pane = m_panes[std::size_t(index)];
    pane.info.strText = text;
    pane.label->setText(QString::fromStdString(text));
    return true;
}

QString CCtrlStatusBar::ShownPaneText(int index) const {
    if (index < 0 || index >= GetCount()) return QString();
    return static_cast<const CPaneLabel*>(m_panes[std::size_t(index)].label)->ShownText();
}

CRect CCtrlStatusBar::GetItemRect(int index) const {
    if (index < 0 || index >= GetCount()) return CRect();
    QLabel* label = m_panes[std::size_t(index)].label;
    // The label sits inside the host widget, so its position has to be mapped to the bar.
    QRect r(label->mapTo(this, QPoint(0, 0)), label->size());
    // Right and bottom lie one past the last pixel: left 10 and width 46 give right 56, where
    // QRect::right() would say 55.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

BOOL CCtrlStatusBar::GetPaneInfoEx(int index, CStatusPaneInfo* info) const {
    if (index < 0 || index >= GetCount()) return FALSE;
    *info = m_panes[std::size_t(index)].info;
    return TRUE;
}

BOOL CCtrlStatusBar::SetPaneInfoEx(int index, const CStatusPaneInfo& info) {
    if (index < 0 || index >= GetCount()) return FALSE;
    // Goes first because it may change the pane's id, by which EnablePaneControl then finds the
    // controls.
    SetPaneInfo(index, info.nID, info.nStyle, info.cxText);
    EnablePaneControl(index, !(info.nStyle & SBPS_DISABLED));
    SetPaneText(index, info.strText);
    return TRUE;
}

BOOL CCtrlStatusBar::AddPane(UINT id, int index) {
    // An index equal to the count appends. An id already present is refused, since panes and their
    // controls are matched by id.
    if (index < 0 || index > GetCount() || CommandToIndex(id) >= 0) return FALSE;
    std::vector<CStatusPaneInfo> old;
    for (const CPane& pane : m_panes) old.push_back(pane.info);
    std::vector<UINT> ids;
    for (const CStatusPaneInfo& info : old) ids.push_back(info.nID);
    ids.insert(ids.begin() + index, id);
    // Setting the indicators resets every pane; the old ones get their own back.
    SetIndicators(ids.data(), int(ids.size()));
    for (int j = 0; j < GetCount(); ++j) {
        if (j == index) continue;
        // Panes after the new one take their info from one place earlier: adding at 1 to three
        // panes gives new panes 0, 2 and 3 the old infos 0, 1 and 2.
        SetPaneInfoEx(j, old[std::size_t(j > index ? j - 1 : j)]);
    }
    RepositionControls();
    return TRUE;
}

BOOL CCtrlStatusBar::RemovePane(UINT id) {
    int index = CommandToIndex(id);
    // The last remaining pane cannot be removed.
    if (index < 0 || GetCount() <= 1) return FALSE;
    std::vector<CStatusPaneInfo> kept;
    for (int j = 0; j < GetCount(); ++j)
        if (j != index) kept.push_back(m_panes[std::size_t(j)].info);
    std::vector<UINT> ids;
    for (const CStatusPaneInfo& info : kept) ids.push_back(info.nID);
    SetIndicators(ids.data(), int(ids.size()));
    // The new panes were made in the order of kept, so the indices match one to one.
    for (int j = 0; j < GetCount(); ++j) SetPaneInfoEx(j, kept[std::size_t(j)]);
    // Only the first control of the pane goes; others stay registered.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if (it->nID != id) continue;
        if (it->hWnd) {
            it->hWnd->hide();
            if (it->bAutoDestroy) delete it->hWnd.data();
        }
        m_controls.erase(it);
        // The erase has made the iterator invalid, so the loop must end here.
        break;
    }
    RepositionControls();
    return TRUE;
}

BOOL CCtrlStatusBar::AddPaneControl(QWidget* wnd, UINT id, bool autoDestroy) {
    if (CommandToIndex(id) < 0) return FALSE;
    // setParent hides a widget; RepositionControls shows it again once it has its place.
    if (wnd && wnd->parentWidget() != this) wnd->setParent(this);
    m_controls.push_back(CPaneControl{wnd, id, autoDestroy});
    RepositionControls();
    return TRUE;
}

void CCtrlStatusBar::EnablePaneControl(int index, bool enable) {
    UINT id = GetItemID(index);
    // Checked because GetItemID returns 0 for a bad index, and that could match controls
    // registered for a separator.
    if (index < 0 || index >= GetCount()) return;
    for (CPaneControl& control : m_controls)
        if (control.nID == id && control.hWnd) control.hWnd->setEnabled(enable);
}

// Lays each control over its pane. It must run after any change to the panes or the bar's size,
// because controls are not part of the layout.
void CCtrlStatusBar::RepositionControls() {
    // The panes' places are known only after the layout has run.
    m_pLayout->activate();
    if (layout()) layout()->activate();
    QRect client = rect();
    const int e = kEdge;
    for (CPaneControl& control : m_controls) {
        int i = CommandToIndex(control.nID);
        // A control whose id has no pane keeps its last position.
        if (i < 0) continue;
        CRect r = GetItemRect(i);
        const CStatusPaneInfo& info = m_panes[std::size_t(i)].info;
        if (i == GetCount() - 1) {
            if (info.nStyle & SBPS_STRETCH) {
                // QRect::right() is the last pixel, hence the 1. In a bar 800 wide the pane ends
                // at 799 + 1 = 800, or at 782 when 16 + 2 are kept for the size grip.
                r.right = client.right() + 1;
                if (isSizeGripEnabled()) r.right -= kSmallIcon + e;
            } else {
                // A text width of 40 gives a pane 46 wide, the same as ApplyPane's sum with a
                // one-pixel frame.
                r.right = r.left + info.cxText + 3 * e;
            }
        }
        // Without borders the control is inset by 2 at the sides and 1 above and below; with
        // borders, by 2 all round to clear the frame.
        if (info.nStyle & SBPS_NOBORDERS) {
            r.left += e;
            r.right -= e;
            r.top += 1;
            r.bottom -= 1;
        } else {
            r.DeflateRect(e, e);
        }
        if (control.hWnd) {
            control.hWnd->setGeometry(r.left, r.top, r.Width(), r.Height());
            control.hWnd->show();
            // The host widget is a sibling that covers the same area, so the control has to be
            // brought to the front.
            control.hWnd->raise();
            control.hWnd->update();
        }
    }
}

void CCtrlStatusBar::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that the bar has handled its new size before the panes are
    // measured.
    QStatusBar::resizeEvent(event);
    RepositionControls();
}

void CCtrlStatusBar::showEvent(QShowEvent* event) {
    QStatusBar::showEvent(event);
    // Controls may have been placed before the bar had its final size, so they are placed again
    // when it appears.
    RepositionControls();
}
