/*
 * Makes the controls of the line settings: drop-downs whose items a CSettingComboBox paints, and a
 * number edit for the equal parts. In a drop-down the Qt index and the box's own selection are
 * kept equal; a user's choice goes on to OnSelChange, while SelectEntry changes both silently. The
 * edit reports its changes and its Enter key to the top-level window, if that window is a
 * CDivisionCountTarget.
 */
#include "widgets/LineSettingBoxView.h"

#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"
#include "widgets/OwnerDrawListView.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QValidator>

#include <string>

namespace {

// The closed box: one item and the frame around it.
constexpr int kBoxHeight = kSettingBoxItemHeight + 4;

std::unique_ptr<CSettingComboBox> MakeBox(UINT id) {
    switch (id) {
    case ID_LINE_COLOR_BOX: return std::make_unique<CLineColorComboBox>();
    case ID_LINE_TYPE_BOX: return std::make_unique<CLineTypeComboBox>();
    case ID_CURVE_SHAPE_BOX: return std::make_unique<CCurveShapeComboBox>();
    case ID_OUTPUT_TYPE_BOX: return std::make_unique<COutputTypeComboBox>();
    default: return nullptr;
    }
}

// The control fills the place's width, centred in its height.
void FitInto(QWidget* control, QWidget* place) {
    // In a place lower than the box the top turns negative, and the box is cut off above and below
    // alike.
    control->setGeometry(0, (place->height() - kBoxHeight) / 2, place->width(), kBoxHeight);
}

}  // namespace

CSettingComboView::CSettingComboView(std::unique_ptr<CSettingComboBox> box, QWidget* parent)
    : QComboBox(parent), m_pBox(std::move(box)) {
    setItemDelegate(MakeOwnerDrawDelegate(*m_pBox, this));
    for (int i = 0; i < m_pBox->GetCount(); ++i) {
        // The Qt item stays empty because the delegate paints it from the box; it only adds the
        // row and carries the tip.
        addItem(QString());
        const std::string tip = m_pBox->ItemTip(i);
        if (!tip.empty()) setItemData(i, QString::fromStdString(tip), Qt::ToolTipRole);
    }
    // Qt selects the first item by itself when it is added to an empty combo box, so the selection
    // is taken back here.
    SelectEntry(-1);
    // activated comes only from the user, and also when the current item is chosen again, so
    // OnSelChange runs then too.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_pBox->SetCurSel(index);
        m_pBox->OnSelChange();
        update();
    });
}

void CSettingComboView::SelectEntry(int index) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    // Reads the index back from Qt, which turns one out of range into -1, so the box never holds a
    // selection that the control does not show.
    m_pBox->SetCurSel(currentIndex());
    update();
}

QImage CSettingComboView::ClosedPicture() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The closed box shows its item as selected while it has the focus.
    return PaintOwnerDrawItem(*m_pBox, currentIndex(), field.size(), hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0);
}

void CSettingComboView::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and the arrow; the item's picture then fills the field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.drawImage(field.topLeft(), ClosedPicture());
}

// ---- the equal-parts box ------------------------------------------------------------

namespace {

// Pasted or dropped text gets in only as digits, as typed text does.
class CDigitsOnlyValidator : public QValidator {
public:
    // The edit becomes the validator's parent and deletes it. The const_cast is needed only
    // because a QObject parent cannot be const.
    CDigitsOnlyValidator(const CDivisionCountEdit* edit) : QValidator(const_cast<CDivisionCountEdit*>(edit)), m_edit(edit) {}
    State validate(QString& text, int&) const override {
        if (m_edit->m_bFreeInput) return Acceptable;
        // Invalid makes QLineEdit refuse the insertion as a whole, so a pasted "12a" is not cut
        // down to 12. An empty text passes.
        for (const QChar c : text)
            if (c < u'0' || c > u'9') return Invalid;
        return Acceptable;
    }

private:
    const CDivisionCountEdit* m_edit;
};

}  // namespace

CDivisionCountEdit::CDivisionCountEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new CDigitsOnlyValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        // textChanged also fires for setText, so a text set before the command id is assigned is
        // not reported.
        if (m_nCommandId != ID_EQUAL_PARTS_BOX) return;
        if (CDivisionCountTarget* target = Target(); target && target->HasDesignView())
            target->SendToDesignView(ID_EQUAL_PARTS_CHANGED);
    });
}

// Null when the top-level window is of another kind; callers must test it.
CDivisionCountTarget* CDivisionCountEdit::Target() const { return dynamic_cast<CDivisionCountTarget*>(window()); }

void CDivisionCountEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_nCommandId == ID_EQUAL_PARTS_BOX) {
            // The Enter belongs to the view's tool, as if pressed there.
            event->accept();
            if (CDivisionCountTarget* target = Target()) target->EnterInDesignView();
            return;
        }
    } else if (!m_bFreeInput) {
        // Of the characters only the digits and Backspace get in: Ctrl+V,
        // Ctrl+A and the other control characters are dropped too. Keys
        // without a character (the arrows, Home, End), Delete and Esc pass.
        const QString text = event->text();
        // Matched as a key sequence because Shift+Insert, where it means paste, carries no
        // character for the test below to catch.
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            return;
        }
        if (!text.isEmpty()) {
            const char16_t c = text.at(0).unicode();
            // 0x7f and 0x1b are the characters that Delete and Esc carry.
            if (!(c >= u'0' && c <= u'9') && c != u'\b' && c != 0x7f && c != 0x1b) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CDivisionCountEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The view would take the focus back as soon as the mouse moves over it.
    if (CDivisionCountTarget* target = Target()) target->SetFocusOnHover(FALSE);
}

// ---- the factory --------------------------------------------------------------------

QWidget* MakeLineSettingControl(UINT id, QWidget* place) {
    if (id == ID_EQUAL_PARTS_BOX) {
        auto* edit = new CDivisionCountEdit(place);
        edit->setText(QString::number(g_EqualParts));
        // Set after the text, so that filling in the current number sends no change to the design
        // view.
        edit->m_nCommandId = id;
        edit->setFrame(true);  // the sunken edge
        FitInto(edit, place);
        return edit;
    }
    std::unique_ptr<CSettingComboBox> box = MakeBox(id);
    if (!box) return nullptr;
    // Read before the box is moved into the view, after which this pointer is null.
    const int choice = box->SettingChoice();
    auto* combo = new CSettingComboView(std::move(box), place);
    // Shows the current setting without running OnSelChange, so building the control does not
    // count as a choice.
    combo->SelectEntry(choice);
    FitInto(combo, place);
    return combo;
}

void ShowLineSettings(QWidget* control) {
    // A null control or one of another kind is left alone, so an equal-parts edit keeps its text.
    if (auto* combo = dynamic_cast<CSettingComboView*>(control)) combo->SelectEntry(combo->Box().SettingChoice());
}
